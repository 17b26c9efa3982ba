// One draw pass of 10,000 sprites of 16 x 16 each into a camera without a
// window: the sprite's own work (on-screen test, matrix or copy point, frame
// pixels) and the camera's batching or blitting, no GL. Three
// cases: quads with every sprite turning each pass (sine and cosine
// recomputed), quads unturned, and blitting with pixel-perfect copies.
// Prints the time per pass and the heap allocations per warm pass (goal: 0).

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/KtStatics.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"

#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>


namespace {

using namespace kite;

enum Mode { QUADS_TURNING = 0, QUADS_STILL = 1, BLIT_SIMPLE = 2 };

struct Scene {
    std::vector<std::shared_ptr<KtSprite>> sprites;

    Scene(int count, Mode mode) {
        resetStatics();
        KtG::renderTile = mode != BLIT_SIMPLE;
        KtG::renderBlit = mode == BLIT_SIMPLE;
        auto camera = KtG::cameras->add(make<KtCamera>(0, 0, 1920, 1080));
        camera->pixelPerfectRender = mode == BLIT_SIMPLE;
        KtG::camera = camera;
        std::mt19937 rng(99);
        std::uniform_real_distribution<double> px(0, 1900), py(0, 1060);
        for (int i = 0; i < count; ++i) {
            auto s = make<KtSprite>(px(rng), py(rng));
            s->makeGraphic(16, 16, 0xFF000000u | static_cast<uint32_t>(i % 8) * 0x202020u);
            sprites.push_back(s);
        }
    }
    ~Scene() {
        for (auto& s : sprites) s->destroy();
        resetStatics();
    }

    void pass(Mode mode, int step) {
        // As at each frame's lock pass, the items go back to the free lists.
        KtG::camera->clearDrawStack();
        for (auto& s : sprites) {
            if (mode == QUADS_TURNING) s->set_angle(step % 360);
            s->draw();
        }
    }
};

void BM_SpriteDraw(benchmark::State& state) {
    Mode mode = static_cast<Mode>(state.range(1));
    Scene scene(static_cast<int>(state.range(0)), mode);
    int step = 0;
    scene.pass(mode, step++);
    long allocations = 0;
    long passes = 0;
    for (auto _ : state) {
        long before = bench_support::allocations.load(std::memory_order_relaxed);
        scene.pass(mode, step++);
        allocations += bench_support::allocations.load(std::memory_order_relaxed) - before;
        ++passes;
    }
    state.counters["allocs/pass"] = static_cast<double>(allocations) / static_cast<double>(passes);
    state.counters["sprites/s"] = benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(passes),
                                                     benchmark::Counter::kIsRate);
}

BENCHMARK(BM_SpriteDraw)
    ->ArgNames({"sprites", "mode"})
    ->Args({10000, QUADS_TURNING})
    ->Args({10000, QUADS_STILL})
    ->Args({10000, BLIT_SIMPLE})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
