// The creator on the real game through the harness, in a 1280 x 720 window:
// frames while a placed part is dragged (goal: 60 frames per second, so at
// most 16.7 ms a frame), beside frames with the mouse still and frames of an
// empty state in the same process; and "Finish" (goal: at most 100 ms): the flatten of body and parts
// into one picture, the new record and the save that encodes and writes it.
//
// Each benchmark prints the min and median milliseconds of its frames or
// runs: the whole frame (engine and the platform's render with software
// OpenGL) and the engine's part alone. The machine is shared: compare with
// the empty state's frames measured in the same process.
//
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build/dev/bin/bench_creator

#include "game/QuorletGame.h"
#include "game/QuorletRecord.h"
#include "game/Screens.h"
#include "game/creator/QuorletComponent.h"
#include "game/creator/QuorletCreatorState.h"
#include "harness/GameHarness.h"
#include "platform/app/Window.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/KtState.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/util/KtListener.h"
#include "kite/util/KtSignal.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The gem menu's "dimond" and the first part of the eye menu.
constexpr double kGemItemX = 1424 + 64, kGemItemY = 150 + 64;
constexpr double kPartItemX = 1376 + 64, kPartItemY = 150 + 64;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void report(benchmark::State& state, const char* name, std::vector<double> samples, double goalMs,
            const std::string& prefix = "") {
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    double median = samples[samples.size() / 2];
    double p90 = samples[samples.size() * 9 / 10];
    state.counters[prefix + "min_ms"] = samples.front();
    state.counters[prefix + "median_ms"] = median;
    state.counters[prefix + "p90_ms"] = p90;
    if (prefix.empty()) state.counters["goal_ms"] = goalMs;
    std::printf("  %s: min %.2f ms, median %.2f ms, 90%% within %.2f ms over %zu (goal %.1f ms)\n", name,
                samples.front(), median, p90, samples.size(), goalMs);
}

// Engine milliseconds of the latest frame: its step and its draw, from the
// preUpdate signal to the postDraw signal (the rest of a frame is the
// platform's render, with software OpenGL here).
struct EngineTimer {
    Clock::time_point start;
    double lastMs = 0;

    void listen() {
        kite::KtG::signals->preUpdate->add(kite::Listener<void()>([this] { start = Clock::now(); }));
        kite::KtG::signals->postDraw->add(kite::Listener<void()>([this] { lastMs = ms(Clock::now() - start); }));
    }
};

// One game for the whole run: first an empty state, then the creator with a
// body, a gem and an eye.
struct Scene {
    std::unique_ptr<harness::GameHarness> game;
    std::shared_ptr<creator::QuorletCreatorState> creator;
    EngineTimer engine;

    Scene() {
        harness::GameHarness::Options options;
        options.config["width"] = 1280;
        options.config["height"] = 720;
        game = std::make_unique<harness::GameHarness>(options);
        game->runUntilStarted();
        kite::KtG::switchState(kite::make<kite::KtState>());
        game->step(20);
        engine.listen();
    }
    void openCreator() {
        if (creator) return;
        kite::KtG::switchState(game::newQuorletCreatorState());
        game->runUntil([this] {
            creator = std::dynamic_pointer_cast<creator::QuorletCreatorState>(game->state());
            return creator != nullptr;
        });
        game->step(20);
        game->drag(kGemItemX, kGemItemY, 560, 450);
        creator->onMenuForward();
        game->step();
        game->drag(kPartItemX, kPartItemY, 672, 420);
    }
    static std::unique_ptr<Scene>& instance() {
        static std::unique_ptr<Scene> scene;
        return scene;
    }
    static Scene& get() {
        if (!instance()) instance() = std::make_unique<Scene>();
        return *instance();
    }
};

// A frame's wall milliseconds and its parts: the engine's, the platform
// renderer's (display list, vertex data, GL commands) and the present's
// (where the software GL finishes drawing).
struct FrameTimes {
    std::vector<double> wall, engine, render, present;

    template <class Frame>
    void time(Scene& scene, Frame frame) {
        auto t0 = Clock::now();
        frame();
        wall.push_back(ms(Clock::now() - t0));
        engine.push_back(scene.engine.lastMs);
        render.push_back(scene.game->window().lastRenderSeconds() * 1000);
        present.push_back(scene.game->window().lastPresentSeconds() * 1000);
    }
    void report(benchmark::State& state, const std::string& name) const {
        ::report(state, (name + ", frame").c_str(), wall, 1000.0 / 60);
        ::report(state, (name + ", engine").c_str(), engine, 1000.0 / 60, "engine_");
        ::report(state, (name + ", renderer").c_str(), render, 1000.0 / 60, "render_");
        ::report(state, (name + ", present").c_str(), present, 1000.0 / 60, "present_");
    }
};

void BM_EmptyStateFrame(benchmark::State& state) {
    Scene& scene = Scene::get();
    FrameTimes times;
    for (auto _ : state) times.time(scene, [&] { scene.game->step(); });
    times.report(state, "empty state");
}

void BM_CreatorStillFrame(benchmark::State& state) {
    Scene& scene = Scene::get();
    scene.openCreator();
    FrameTimes times;
    for (auto _ : state) times.time(scene, [&] { scene.game->step(); });
    times.report(state, "creator still");
}

void BM_CreatorDragFrame(benchmark::State& state) {
    Scene& scene = Scene::get();
    scene.openCreator();
    // Pick the gem up and carry it back and forth across the workspace.
    scene.game->mouseDown(560, 450);
    bool holding = scene.creator->heldComponent == scene.creator->gem;
    FrameTimes times;
    int i = 0;
    for (auto _ : state) {
        double x = 300 + (i % 120) * 5;
        double y = 300 + (i % 60) * 5;
        ++i;
        times.time(scene, [&] { scene.game->mouseMove(x, y); });
    }
    scene.game->mouseUp(560, 450);
    state.counters["held"] = holding ? 1 : 0;
    times.report(state, "creator dragging");
}

void BM_Finish(benchmark::State& state) {
    Scene& scene = Scene::get();
    scene.openCreator();
    auto& creator = *scene.creator;
    std::vector<creator::QuorletComponentPtr> parts;
    for (const auto& p : creator.quorletLayer->members)
        if (p) parts.push_back(p);
    std::vector<double> runs;
    for (auto _ : state) {
        auto t0 = Clock::now();
        // What Finish and the hub's save on entry do for the new quorlet.
        auto quorlet = std::make_shared<game::QuorletRecord>();
        quorlet->id = game::QuorletGame::newQuorletId();
        quorlet->stats = creator.gemStats;
        quorlet->sprite = creator::QuorletCreatorState::flatten(*creator.body, parts);
        game::QuorletGame::quorletList.push_back(quorlet);
        game::QuorletGame::save();
        runs.push_back(ms(Clock::now() - t0));
    }
    state.counters["picture_px"] = creator.body->get_width() * creator.body->get_height();
    report(state, "Finish (flatten, encode, write)", runs, 100);
}

BENCHMARK(BM_EmptyStateFrame)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CreatorStillFrame)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CreatorDragFrame)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Finish)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The game goes down before the program's exit: at exit the sound mixer may
// already be gone.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    Scene::instance().reset();
    benchmark::Shutdown();
    return 0;
}
