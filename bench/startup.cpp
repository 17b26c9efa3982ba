// How fast the game shows itself: from process start to the first frame of
// the loading screen (goal: within 0.3 s), and to the first frame of the
// state after it, the loading screen's minimum second included.
//
//   bench_startup [runs]        (default 10; SDL_VIDEODRIVER=offscreen headless)
//
// Each run starts this program again as a fresh process (--child), which
// boots the real game through the scripted-play harness on the platform's
// own clock, with frames paced to 60 per second as the event loop paces
// them, and reports each frame as it is finished (glFinish). The parent
// times those reports from the moment it started the process, so dynamic
// loading, static initialisation, the window and the GL context are all
// counted. Also printed: the child's own time from main() to each frame and
// to the end of the boot (window, GL context, loading screen made), and the
// one-second floor the loading screen keeps, for comparison.

#include "harness/GameHarness.h"
#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/display/GLHeaders.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

void finishFrame(harness::GameHarness& game) {
    if (game.window().contextType() == "opengl") glFinish();
}

int child(Clock::time_point mainStart) {
    harness::GameHarness::Options options;
    options.realTime = true;
    harness::GameHarness game(options);
    std::printf("booted %.3f\n", msSince(mainStart));
    // The first turn of the loop draws the loading screen.
    if (!game.app().step()) return 1;
    finishFrame(game);
    std::printf("preloader %.3f\n", msSince(mainStart));
    std::fflush(stdout);
    // Frames paced as the event loop paces them; the frame in which the
    // loading screen leaves draws the hub.
    for (int i = 0; !game.started(); ++i) {
        if (i == 600) return 1;
        const auto start = Clock::now();
        if (!game.app().step()) return 1;
        finishFrame(game);
        if (game.started()) break;
        std::this_thread::sleep_until(start + std::chrono::nanoseconds(static_cast<long long>(1e9 / 60)));
    }
    std::printf("state %.3f\n", msSince(mainStart));
    std::fflush(stdout);
    return 0;
}

struct Run {
    double preloader = 0, state = 0;          // from process start, in the parent
    double childPreloader = 0, childState = 0; // from the child's main()
    double childBooted = 0;                    // window, context, preloader made
};

bool runChild(const char* self, Run& run) {
    int out[2];
    if (::pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char childFlag[] = "--child";
    char* argv[] = {const_cast<char*>(self), childFlag, nullptr};
    pid_t pid = 0;
    const auto start = Clock::now();
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return false;
    }
    FILE* in = ::fdopen(out[0], "r");
    char line[128];
    int seen = 0;
    while (in && std::fgets(line, sizeof line, in)) {
        const double now = msSince(start);
        double inChild = 0;
        if (std::sscanf(line, "booted %lf", &inChild) == 1) {
            run.childBooted = inChild;
        } else if (std::sscanf(line, "preloader %lf", &inChild) == 1) {
            run.preloader = now;
            run.childPreloader = inChild;
            ++seen;
        } else if (std::sscanf(line, "state %lf", &inChild) == 1) {
            run.state = now;
            run.childState = inChild;
            ++seen;
        }
    }
    if (in) std::fclose(in);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return seen == 2 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Figures {
    double min = 0, median = 0;
};

Figures figures(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return {v.front(), n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2};
}

} // namespace

int main(int argc, char** argv) {
    const auto mainStart = Clock::now();
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return child(mainStart);

    int runs = 10;
    if (argc > 1) runs = std::max(1, std::atoi(argv[1]));
    std::vector<double> preloader, state, childPreloader, childState, childBooted;
    for (int i = 0; i < runs; ++i) {
        Run run;
        if (!runChild("/proc/self/exe", run)) {
            std::fprintf(stderr, "bench_startup: run %d failed\n", i + 1);
            return 1;
        }
        preloader.push_back(run.preloader);
        state.push_back(run.state);
        childPreloader.push_back(run.childPreloader);
        childState.push_back(run.childState);
        childBooted.push_back(run.childBooted);
    }
    const Figures p = figures(preloader), s = figures(state), cp = figures(childPreloader), cs = figures(childState),
                  cb = figures(childBooted);
    std::printf("startup over %d runs (ms, min / median)\n", runs);
    std::printf("  process start -> first preloader frame : %8.1f / %8.1f   (goal <= 300)\n", p.min, p.median);
    std::printf("  process start -> first hub frame       : %8.1f / %8.1f   (the preloader keeps >= 1000)\n", s.min,
                s.median);
    std::printf("  main() -> window and preloader made    : %8.1f / %8.1f\n", cb.min, cb.median);
    std::printf("  main() -> first preloader frame        : %8.1f / %8.1f\n", cp.min, cp.median);
    std::printf("  main() -> first hub frame              : %8.1f / %8.1f\n", cs.min, cs.median);
    std::printf("  first preloader frame goal: %s\n", p.median <= 300 ? "met" : "missed");
    return 0;
}
