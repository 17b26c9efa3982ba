// The hub's frame time in the real game at 1280 x 720 (goal: 60 frames per
// second, so at most 16.7 ms a frame, worst frame included).
//
//   bench_hub [rounds] [frames]   (default 5 rounds of 240 frames;
//                                  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy)
//
// The game boots through the scripted-play harness with two stored quorlets.
// Each hub frame moves the mouse along the location pictures, so the layers
// shift every frame and the outlines come and go. Each frame is one turn of
// the loop (one engine step, one draw, finished with glFinish) timed on the
// wall clock. Rounds alternate with a reference: the same loop over an empty
// state, the cost of a frame with nothing on it. Printed: per round the
// median, 99th percentile and worst frame; over all rounds the min and median of the round
// medians, the worst frame, and the ratio of hub to reference.

#include "game/MainState.h"
#include "game/QuorletGame.h"
#include "game/QuorletRecord.h"
#include "game/Screens.h"
#include "harness/GameHarness.h"
#include "support/FrameFigures.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/KtState.h"
#include "kite/addons/effects/chainable/KtOutlineEffect.h"
#include "platform/app/Assets.h"
#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/display/BitmapData.h"
#include "platform/display/GLHeaders.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kGoalMs = 1000.0 / 60.0;

using Figures = FrameFigures;

Figures figuresOf(std::vector<double> v) { return frameFigures(std::move(v), 99); }

double median(std::vector<double> v) { return medianOf(std::move(v)); }

// One frame of the loop after moving the mouse to (x, y), in milliseconds.
double timedFrame(harness::GameHarness& game, double x, double y, bool gl) {
    const auto start = Clock::now();
    game.mouseMove(x, y);
    if (gl) glFinish();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The mouse sweeps left and right along the pictures' middle, then over the sky.
void mouseAt(int frame, double& x, double& y) {
    const int period = 240;
    const double t = static_cast<double>(frame % period) / period;
    x = 1920 * (t < 0.5 ? t * 2 : 2 - t * 2);
    y = (frame / period) % 2 ? 300 : 720;
}

std::vector<double> round(harness::GameHarness& game, int frames, bool gl) {
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        double x = 0, y = 0;
        mouseAt(i, x, y);
        times.push_back(timedFrame(game, x, y, gl));
    }
    return times;
}

bool switchTo(harness::GameHarness& game, const std::shared_ptr<kite::KtState>& next) {
    kite::KtG::switchState(next);
    return game.runUntil([&] { return game.state() == next; }, 120);
}

void addQuorlet(game::QuorletLocation location, uint32_t colour) {
    auto q = std::make_shared<game::QuorletRecord>();
    q->id = game::QuorletGame::newQuorletId();
    q->location = location;
    q->sprite = kite::make<kite::KtSprite>(0.0, 0.0, platform::BitmapData::create(300, 300, true, colour));
    game::QuorletGame::quorletList.push_back(q);
}

// The cost of a picture's first outline (its first hover), built alone.
double outlineBuildMs() {
    auto picture = platform::Assets::getBitmapData("assets/images/cafe.png");
    if (!picture) return 0;
    kite::KtOutlineEffect outline(kite::KtOutlineMode::NORMAL, 0xFFFFFFFF, 20);
    const auto start = Clock::now();
    outline.apply(picture->clone());
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int frames = argc > 2 ? std::max(10, std::atoi(argv[2])) : 240;

    harness::GameHarness game;
    if (!game.runUntilStarted()) {
        std::fprintf(stderr, "bench_hub: the game did not start\n");
        return 1;
    }
    const bool gl = game.window().contextType() == "opengl";
    auto loaded = [&] {
        auto hub = std::dynamic_pointer_cast<game::MainState>(game.state());
        return hub && hub->quorletsLoaded;
    };
    if (!game.runUntil(loaded, 600)) {
        std::fprintf(stderr, "bench_hub: the hub did not load\n");
        return 1;
    }
    // Two quorlets, saved by the next visit, as after a first session.
    addQuorlet(game::QuorletLocation::KITCHEN, 0xFFCC8844);
    addQuorlet(game::QuorletLocation::NONE, 0xFF4488CC);
    if (!switchTo(game, kite::make<kite::KtState>()) || !switchTo(game, game::newMainState(false))) {
        std::fprintf(stderr, "bench_hub: could not switch states\n");
        return 1;
    }
    game.step(120);  // the music's fade in, the first outlines

    int w = 0, h = 0;
    SDL_GetWindowSize(game.window().sdlWindow(), &w, &h);
    std::printf("bench_hub: %d x %d, context \"%s\", %d rounds of %d frames, goal %.1f ms a frame\n", w, h,
                game.window().contextType().c_str(), rounds, frames, kGoalMs);
    std::vector<double> hubMedians, refMedians;
    double hubWorst = 0, refWorst = 0;
    for (int r = 0; r < rounds; ++r) {
        Figures hub = figuresOf(round(game, frames, gl));
        hubMedians.push_back(hub.median);
        hubWorst = std::max(hubWorst, hub.worst);

        auto empty = kite::make<kite::KtState>();
        if (!switchTo(game, empty)) return 1;
        game.step(10);
        Figures ref = figuresOf(round(game, frames, gl));
        refMedians.push_back(ref.median);
        refWorst = std::max(refWorst, ref.worst);
        if (!switchTo(game, game::newMainState(false))) return 1;
        game.step(10);
        std::printf("round %d: hub median %.2f ms, 99th percentile %.2f ms, worst %.2f ms | empty state median %.2f ms, "
                    "worst %.2f ms\n",
                    r + 1, hub.median, hub.percentile, hub.worst, ref.median, ref.worst);
    }
    const double hubMin = *std::min_element(hubMedians.begin(), hubMedians.end());
    const double hubMedian = median(hubMedians), refMedian = median(refMedians);
    std::printf("hub frame: min %.2f ms, median %.2f ms (%.0f fps), worst %.2f ms; goal %.1f ms: %s\n", hubMin,
                hubMedian, 1000 / hubMedian, hubWorst, kGoalMs, hubWorst <= kGoalMs ? "met" : "NOT met");
    std::printf("a picture's first outline, built alone: %.2f ms\n", outlineBuildMs());
    std::printf("empty state frame: median %.2f ms, worst %.2f ms; hub / empty %.2f\n", refMedian, refWorst,
                hubMedian / refMedian);
    return 0;
}
