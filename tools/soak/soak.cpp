// Scripted random play of the real game through the harness, for as long as
// asked: clicks (on texts on screen and anywhere), drags, screen switches,
// overlays, the volume keys, Escape (which nothing handles: a key the game
// must ignore) and restarts on the same saves. Prints the resident memory as
// it goes and how it grew after the warm-up. Built under the sanitizers by
// scripts/soak, which fails on any report.
//
//   soak SECONDS [SEED]
#include "game/Screens.h"
#include "harness/GameHarness.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtState.h"
#include "kite/KtSubState.h"

#include <SDL_keycode.h>
#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

std::string stateName(const harness::GameHarness& game) {
    auto state = game.state();
    if (!state) return "(none)";
    const auto& current = *state;
    const char* mangled = typeid(current).name();
    int status = 0;
    char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : mangled;
    std::free(name);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: soak SECONDS [SEED]\n");
        return 2;
    }
    const double seconds = std::atof(argv[1]);
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1;
    std::mt19937 rng(seed);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    harness::GameHarness game;
    if (!game.runUntilStarted()) {
        std::fprintf(stderr, "soak: the game did not start\n");
        return 1;
    }

    const std::vector<std::function<std::shared_ptr<kite::KtState>()>> screens{
        [] { return game::newMainState(false); }, [] { return game::newMainState(true); },
        [] { return game::newQuorletCreatorState(); }, [] { return game::newKitchenAreaState(); },
        [] { return game::newMineAreaState(); }, [] { return game::newOfficeAreaState(); },
        [] { return game::newReleaseAreaState(); },
    };
    const SDL_Keycode volumeKeys[] = {SDLK_EQUALS, SDLK_PLUS, SDLK_KP_PLUS, SDLK_MINUS, SDLK_KP_MINUS, SDLK_0, SDLK_KP_0};

    const auto start = Clock::now();
    auto elapsed = [&start] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    // Memory settles once every screen has been seen and the caches are
    // full: a tenth of the run, at least a minute when the run is long.
    const double warmUp = std::min(std::max(seconds / 10, std::min(60.0, seconds / 3)), seconds / 2);
    const double reportEvery = std::max(1.0, std::min(30.0, seconds / 20));
    // Resident memory swings with the screen shown; its trend is the median
    // of the later half of the samples after the warm-up against the earlier.
    std::vector<long> samples;
    long lastKb = 0;
    double nextReport = 0;
    long actions = 0, switches = 0, overlays = 0, restarts = 0;
    long framesBefore = 0; // of the runs before the last restart
    auto frames = [&] { return framesBefore + game.frames(); };

    std::printf("soak: %.0f s, seed %u\n", seconds, seed);
    std::printf("%8s %10s %8s %8s  %s\n", "seconds", "rss_kb", "frames", "actions", "state");
    while (elapsed() < seconds) {
        int roll = pick(0, 99);
        if (roll < 30) {
            auto texts = game.texts();
            if (!texts.empty()) {
                const auto& t = texts[pick(0, static_cast<int>(texts.size()) - 1)];
                game.click(t.centerX(), t.centerY());
            } else {
                game.click(pick(0, 1919), pick(0, 1079));
            }
        } else if (roll < 45) {
            game.click(pick(0, 1919), pick(0, 1079));
        } else if (roll < 55) {
            game.drag(pick(0, 1919), pick(0, 1079), pick(0, 1919), pick(0, 1079), pick(2, 20));
        } else if (roll < 63) {
            game.mouseMove(pick(0, 1919), pick(0, 1079));
        } else if (roll < 72) {
            game.key(volumeKeys[pick(0, 6)]);
        } else if (roll < 76) {
            game.key(SDLK_ESCAPE);
        } else if (roll < 82) {
            kite::KtG::switchState(screens[pick(0, static_cast<int>(screens.size()) - 1)]());
            ++switches;
        } else if (roll < 87) {
            // An overlay over whatever runs (it takes the place of one that
            // is open): half the time it closes itself a little later,
            // otherwise it stays until the next overlay, switch or restart.
            if (auto state = game.state()) {
                auto overlay = kite::make<kite::KtSubState>(static_cast<uint32_t>(0x80000000u | pick(0, 0xFFFFFF)));
                state->openSubState(overlay);
                game.step(pick(1, 30));
                if (pick(0, 1)) overlay->close();
                ++overlays;
            }
        } else if (roll < 88) {
            framesBefore += game.frames();
            game.restart();
            game.runUntilStarted();
            ++restarts;
        } else {
            game.step(pick(1, 60));
        }
        ++actions;

        double t = elapsed();
        if (t >= nextReport) {
            lastKb = residentKb();
            if (t >= warmUp) samples.push_back(lastKb);
            std::printf("%8.0f %10ld %8ld %8ld  %s\n", t, lastKb, frames(), actions, stateName(game).c_str());
            std::fflush(stdout);
            nextReport = t + reportEvery;
        }
    }
    lastKb = residentKb();
    samples.push_back(lastKb);
    auto median = [](std::vector<long> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0L : v[v.size() / 2];
    };
    std::size_t half = samples.size() / 2;
    long earlier = median(std::vector<long>(samples.begin(), samples.begin() + std::max<std::size_t>(half, 1)));
    long later = median(std::vector<long>(samples.begin() + half, samples.end()));
    auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    double growth = earlier ? 100.0 * (static_cast<double>(later) - earlier) / earlier : 0;
    std::printf("soak: %ld actions (%ld screen switches, %ld overlays, %ld restarts), %ld frames\n", actions, switches,
                overlays, restarts, frames());
    std::printf("soak: resident after the warm-up (%.0f s): %ld to %ld KB; median %ld KB in the earlier half, %ld KB in "
                "the later half: growth %.1f%%\n",
                warmUp, *low, *high, earlier, later, growth);
    return 0;
}
