// The engine's CPU cost per bunny, without a window or GL driver: 100,000
// quad-method sprites moved by the bunnymark's world, updated, drawn into
// the camera's draw stack and rendered by the camera into its canvas's
// Graphics commands. Prints ns per sprite for the whole frame (goal: 30),
// on average and for the fastest frame (steadier on a busy machine).

#include "peers/bunnies.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/KtStatics.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

namespace {

using namespace kite;

struct Scene {
    bunnies::World world;
    std::vector<std::shared_ptr<KtSprite>> sprites;

    explicit Scene(int count) {
        initStatics();
        KtG::renderTile = true;
        KtG::renderBlit = false;
        auto camera = KtG::cameras->add(make<KtCamera>(0, 0, bunnies::kWidth, bunnies::kHeight));
        KtG::camera = camera;
        world.add(count);
        for (int i = 0; i < count; ++i) {
            auto s = make<KtSprite>(0.0, 0.0);
            // One shared graphic of the bunny's size, so every draw batches.
            s->makeGraphic(int(bunnies::kBunnyW), int(bunnies::kBunnyH), 0xFFFFFFFF, false, "bunny");
            s->set_moves(false);
            sprites.push_back(s);
        }
    }
    ~Scene() {
        for (auto& s : sprites) s->destroy();
        KtG::cameras->reset();
        KtG::bitmap->reset();
        KtG::camera = nullptr;
        KtCamera::_defaultCameras = nullptr;
    }

    void frame() {
        world.step();
        for (size_t i = 0; i < sprites.size(); ++i) {
            sprites[i]->set_x(world.bunnies[i].x);
            sprites[i]->set_y(world.bunnies[i].y);
            sprites[i]->update(1.0 / 60);
        }
        KtG::cameras->lock();
        for (auto& s : sprites) s->draw();
        KtG::cameras->render();
        KtG::cameras->unlock();
    }
};

void BM_Bunnymark(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Scene scene(count);
    scene.frame();
    double best = std::numeric_limits<double>::infinity();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.frame();
        best = std::min(best, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["best_ns/sprite"] = best / count;
    state.counters["ns/sprite"] = benchmark::Counter(static_cast<double>(count),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

BENCHMARK(BM_Bunnymark)->ArgName("sprites")->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
