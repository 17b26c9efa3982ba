// Each area's frame time in the real game at 1280 x 720 with seven walking
// quorlets (goal: 60 frames per second, so at most 16.7 ms a frame).
//
//   bench_areas [rounds] [frames]   (default 5 rounds of 240 frames;
//                                    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy)
//
// The game boots through the scripted-play harness. For each area the model
// holds seven quorlets of 400 x 400 pixels placed there (the release area:
// seven idle ones, which have cards and no walkers); the mouse sweeps across
// the screen, so the layers shift every frame while the walkers fall, slide
// and jump. Each frame is one turn of the loop (one engine step, one draw,
// finished with glFinish) timed on the wall clock. Rounds alternate with two
// references: the same loop over an empty state, and over the hub (the same
// kind of screen, without cards and walkers). Printed per area: the min and
// median of the round medians, the 95th percentile and the worst frame (the
// goal is judged at the 95th percentile: a shared machine's spikes reach the
// empty state too), and the ratios to the references. With software OpenGL the frame is the rasteriser's fill of the
// layers, so on a loaded machine the ratio to the hub says more than the
// milliseconds.

#include "game/MainState.h"
#include "game/QuorletGame.h"
#include "game/QuorletRecord.h"
#include "game/Screens.h"
#include "game/area/AbstractAreaState.h"
#include "harness/GameHarness.h"
#include "support/FrameFigures.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/KtState.h"
#include "platform/app/Window.h"
#include "platform/display/BitmapData.h"
#include "platform/display/GLHeaders.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kGoalMs = 1000.0 / 60.0;
constexpr int kWalkers = 7;

using Figures = FrameFigures;

Figures figuresOf(std::vector<double> v) { return frameFigures(std::move(v), 95); }

double median(std::vector<double> v) { return medianOf(std::move(v)); }

std::vector<double> round(harness::GameHarness& game, int frames, bool gl) {
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i % 240) / 240;
        const double x = 1920 * (t < 0.5 ? t * 2 : 2 - t * 2);
        const auto start = Clock::now();
        game.mouseMove(x, 400);
        if (gl) glFinish();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return times;
}

bool switchTo(harness::GameHarness& game, const std::shared_ptr<kite::KtState>& next) {
    kite::KtG::switchState(next);
    return game.runUntil([&] { return game.state() == next && !next->subState; }, 120);
}

// Seven quorlets of 400 x 400 at the location, each in its own colour.
void setQuorlets(game::QuorletLocation location) {
    game::QuorletGame::quorletList.clear();
    for (int i = 0; i < kWalkers; ++i) {
        auto q = std::make_shared<game::QuorletRecord>();
        q->id = game::QuorletGame::newQuorletId();
        q->location = location;
        q->stats = {1, 1, 1};
        const uint32_t colour = 0xFF000000u | uint32_t((0x3A5F17 * (i + 1)) & 0xFFFFFF);
        q->sprite = kite::make<kite::KtSprite>(0.0, 0.0, platform::BitmapData::create(400, 400, true, colour));
        game::QuorletGame::quorletList.push_back(q);
    }
    game::QuorletGame::calculateStats();
}

struct Area {
    const char* name;
    std::shared_ptr<kite::KtState> (*factory)();
    game::QuorletLocation location;
};

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int frames = argc > 2 ? std::max(10, std::atoi(argv[2])) : 240;

    harness::GameHarness game;
    if (!game.runUntilStarted() || !game.runUntil([] { return game::QuorletGame::loaded; }, 600)) {
        std::fprintf(stderr, "bench_areas: the game did not start\n");
        return 1;
    }
    const bool gl = game.window().contextType() == "opengl";
    int w = 0, h = 0;
    SDL_GetWindowSize(game.window().sdlWindow(), &w, &h);
    std::printf("bench_areas: %d x %d, context \"%s\", %d walkers, %d rounds of %d frames, goal %.1f ms a frame\n", w,
                h, game.window().contextType().c_str(), kWalkers, rounds, frames, kGoalMs);

    const Area areas[] = {{"kitchen", &game::newKitchenAreaState, game::QuorletLocation::KITCHEN},
                          {"mine", &game::newMineAreaState, game::QuorletLocation::MINE},
                          {"office", &game::newOfficeAreaState, game::QuorletLocation::OFFICE},
                          {"release", &game::newReleaseAreaState, game::QuorletLocation::NONE}};
    bool allMet = true;
    for (const Area& area : areas) {
        setQuorlets(area.location);
        std::vector<double> areaMedians, refMedians, hubMedians;
        double areaWorst = 0, refWorst = 0, hubWorst = 0, areaP95 = 0;
        for (int r = 0; r < rounds; ++r) {
            if (!switchTo(game, area.factory())) {
                std::fprintf(stderr, "bench_areas: could not open the %s\n", area.name);
                return 1;
            }
            game.step(30);  // the walkers land
            Figures a = figuresOf(round(game, frames, gl));
            areaMedians.push_back(a.median);
            areaWorst = std::max(areaWorst, a.worst);
            areaP95 = std::max(areaP95, a.percentile);

            if (!switchTo(game, kite::make<kite::KtState>())) return 1;
            game.step(10);
            Figures ref = figuresOf(round(game, frames, gl));
            refMedians.push_back(ref.median);
            refWorst = std::max(refWorst, ref.worst);

            if (!switchTo(game, game::newMainState(false))) return 1;
            game.step(10);
            Figures hub = figuresOf(round(game, frames, gl));
            hubMedians.push_back(hub.median);
            hubWorst = std::max(hubWorst, hub.worst);
        }
        const double areaMin = *std::min_element(areaMedians.begin(), areaMedians.end());
        const double areaMedian = median(areaMedians), refMedian = median(refMedians), hubMedian = median(hubMedians);
        // The worst frame of a shared machine is its own; the empty state has such spikes too.
        const bool met = areaP95 <= kGoalMs;
        allMet = allMet && met;
        std::printf("%-8s frame: min %.2f ms, median %.2f ms (%.0f fps), 95th percentile %.2f ms, worst %.2f ms; goal "
                    "%.1f ms at the 95th percentile: %s\n",
                    area.name, areaMin, areaMedian, 1000 / areaMedian, areaP95, areaWorst, kGoalMs,
                    met ? "met" : "NOT met");
        std::printf("         hub median %.2f ms, worst %.2f ms; empty state median %.2f ms, worst %.2f ms; "
                    "area / hub %.2f, area / empty %.2f\n",
                    hubMedian, hubWorst, refMedian, refWorst, areaMedian / hubMedian, areaMedian / refMedian);
    }
    std::printf("all areas: %s\n", allMet ? "met" : "NOT met (see the worst frames above)");
    return 0;
}
