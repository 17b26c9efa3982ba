// How long after its start a SIGTERM or SIGINT still ends the program as it
// ends any program (exit by the signal, 143 or 130) rather than as a close:
// from the exec until the game's handler is in. The program's very first
// code installs it (main.cpp's preinit hook); what runs before is the
// dynamic loader, mapping and relocating the shared libraries.
//
//   bench_signalwindow [runs]      (default 20)
//
// Each run starts the real program (QuorletBrindory beside this one),
// headless, on a save folder of its own, and reads its /proc/PID/status over
// and over until SIGTERM shows among its caught signals (SigCgt): the time
// from the exec (posix_spawn returns once the child has exec'd) to then (a
// reading at most one poll late, or later when this process waits for a
// core), and how many shared libraries it has mapped at that moment (stopped
// while they are counted; the fewest of the runs is printed), and how much
// of that time it spent on a core and waiting for one (/proc/PID/schedstat;
// the rest is waiting for the disk or page cache). Then it sends
// SIGTERM, which must end it with 0. Printed: min, median, 90th percentile
// and max of the window, the times on and waiting for a core, and the load
// average before and after.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

std::string readAll(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return out;
}

// The caught-signals mask of the process; false once it is gone.
bool caughtSignals(pid_t pid, unsigned long long& mask) {
    const std::string status = readAll("/proc/" + std::to_string(pid) + "/status");
    const auto at = status.find("SigCgt:");
    if (at == std::string::npos) return false;
    mask = std::strtoull(status.c_str() + at + 7, nullptr, 16);
    return true;
}

int sharedLibraries(pid_t pid) {
    std::istringstream maps(readAll("/proc/" + std::to_string(pid) + "/maps"));
    std::set<std::string> files;
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos) files.insert(line.substr(slash));
    }
    return static_cast<int>(files.size());
}

std::string loadAverage() {
    std::string load = readAll("/proc/loadavg");
    return load.substr(0, load.find(' ', load.find(' ', load.find(' ') + 1) + 1));
}

// Time on a core and time waiting for one, so far (ms; /proc/PID/schedstat).
bool schedulerTimes(pid_t pid, double& running, double& waiting) {
    unsigned long long run = 0, wait = 0;
    if (std::sscanf(readAll("/proc/" + std::to_string(pid) + "/schedstat").c_str(), "%llu %llu", &run, &wait) != 2)
        return false;
    running = static_cast<double>(run) / 1e6;
    waiting = static_cast<double>(wait) / 1e6;
    return true;
}

struct Run {
    double ms = 0, running = 0, waiting = 0;
    int libraries = 0;
    bool endedAsAClose = false;
};

bool runOnce(const std::string& program, Run& run) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    const auto exec = Clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    const unsigned long long term = 1ull << (SIGTERM - 1);
    unsigned long long mask = 0;
    bool seen = false;
    while (Clock::now() - exec < std::chrono::seconds(30)) {
        if (!caughtSignals(pid, mask)) break;
        if (mask & term) {
            run.ms = std::chrono::duration<double, std::milli>(Clock::now() - exec).count();
            seen = true;
            break;
        }
    }
    int status = 0;
    if (seen) {
        // Held still while its maps are read: past the handler it goes on
        // to load more (the GL driver's).
        ::kill(pid, SIGSTOP);
        ::waitpid(pid, &status, WUNTRACED);
        run.libraries = sharedLibraries(pid);
        schedulerTimes(pid, run.running, run.waiting);
    }
    ::kill(pid, SIGTERM);
    ::kill(pid, SIGCONT);
    ::waitpid(pid, &status, 0);
    run.endedAsAClose = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return seen;
}

double at(const std::vector<double>& sorted, double q) {
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5))];
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const std::string program = fs::path(fs::read_symlink("/proc/self/exe")).parent_path() / "QuorletBrindory";
    char folder[] = "/tmp/qb-signalwindow-XXXXXX";
    if (!::mkdtemp(folder)) return 1;
    ::setenv("XDG_DATA_HOME", folder, 1);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("QUORLET_NO_MESSAGE_BOX", "1", 1);
    const std::string loadBefore = loadAverage();
    std::vector<double> ms, running, waiting;
    int libraries = 1 << 30, closes = 0;
    for (int i = 0; i < runs; ++i) {
        Run run;
        if (!runOnce(program, run)) {
            std::fprintf(stderr, "bench_signalwindow: run %d never took SIGTERM\n", i + 1);
            fs::remove_all(folder);
            return 1;
        }
        ms.push_back(run.ms);
        running.push_back(run.running);
        waiting.push_back(run.waiting);
        // The fewest: a run whose stop came late has loaded more by then.
        libraries = std::min(libraries, run.libraries);
        closes += run.endedAsAClose;
    }
    fs::remove_all(folder);
    for (auto* v : {&ms, &running, &waiting}) std::sort(v->begin(), v->end());
    std::printf("signal window over %d runs: exec to the handler in (ms)\n", runs);
    std::printf("  min %.1f  median %.1f  p90 %.1f  max %.1f\n", ms.front(), at(ms, 0.5), at(ms, 0.9), ms.back());
    std::printf("  of it on a core: min %.1f  median %.1f  max %.1f\n", running.front(), at(running, 0.5),
                running.back());
    std::printf("  waiting for a core: min %.1f  median %.1f  max %.1f\n", waiting.front(), at(waiting, 0.5),
                waiting.back());
    std::printf("  shared libraries mapped then: %d\n", libraries);
    std::printf("  SIGTERM after it ended the game with 0: %d of %d\n", closes, runs);
    std::printf("  load average before: %s, after: %s\n", loadBefore.c_str(), loadAverage().c_str());
    return 0;
}
