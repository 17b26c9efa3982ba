// The engine's CPU cost per bunny, without a window or GL driver: 100,000
// quad-method sprites moved by the bunnymark's world, updated, drawn into
// the camera's draw stack and rendered by the camera into its canvas's
// Graphics commands. Prints ns per sprite for the whole frame, on average
// and for the fastest frame (steadier on a busy machine), and the fastest
// update, draw and render of any frame, per sprite.
//
// Beside it, the same work as a plain loop over one contiguous array (move,
// keep the last position, cull against the view, build the placement matrix
// and write the quad's region, matrix and alpha), timed in the same process
// in alternation with the engine's frames: `x_loop` is the engine's fastest
// frame as a multiple of the loop's, a figure that holds on a noisy machine.
//
// What bounds the engine's figure is memory: `sprite_bytes` is the size of
// one KtSprite object, `heap_bytes/sprite` the heap in use per sprite made
// (the object, its animation controller and the pooled scratch point and
// rectangle of its object model, with the allocator's own overhead).

#include "peers/bunnies.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/KtStatics.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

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
        resetStatics();
        KtG::renderTile = true;
        KtG::renderBlit = false;
        auto camera = KtG::cameras->add(make<KtCamera>(0, 0, bunnies::kWidth, bunnies::kHeight));
        KtG::camera = camera;
        world.add(count);
        sprites.reserve(size_t(count));
        const std::size_t heapBefore = mallinfo2().uordblks;
        for (int i = 0; i < count; ++i) {
            auto s = make<KtSprite>(0.0, 0.0);
            // One shared graphic of the bunny's size, so every draw batches.
            s->makeGraphic(int(bunnies::kBunnyW), int(bunnies::kBunnyH), 0xFFFFFFFF, false, "bunny");
            s->set_moves(false);
            sprites.push_back(s);
        }
        heapPerSprite = double(mallinfo2().uordblks - heapBefore) / count;
    }
    ~Scene() {
        for (auto& s : sprites) s->destroy();
        KtG::cameras->reset();
        resetStatics();
    }

    // Heap bytes in use per sprite made.
    double heapPerSprite = 0;

    // The fastest of each phase so far, in ns.
    double bestUpdate = std::numeric_limits<double>::infinity();
    double bestDraw = bestUpdate, bestRender = bestUpdate;

    [[gnu::noinline]] void frame() {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        world.step();
        for (size_t i = 0; i < sprites.size(); ++i) {
            sprites[i]->set_x(world.bunnies[i].x);
            sprites[i]->set_y(world.bunnies[i].y);
            sprites[i]->update(1.0 / 60);
        }
        const auto updated = Clock::now();
        KtG::cameras->lock();
        for (auto& s : sprites) s->draw();
        const auto drawn = Clock::now();
        KtG::cameras->render();
        KtG::cameras->unlock();
        const auto rendered = Clock::now();
        auto ns = [](Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); };
        bestUpdate = std::min(bestUpdate, ns(updated - start));
        bestDraw = std::min(bestDraw, ns(drawn - updated));
        bestRender = std::min(bestRender, ns(rendered - drawn));
    }
};

// The reference: what one frame of the bunnymark has to do per sprite, with
// every value in one array and one output batch, no engine in between.
struct Contiguous {
    struct Sprite {
        double x, y, lastX, lastY;
        double originX, originY, offsetX, offsetY, scaleX, scaleY, scrollX, scrollY;
        double alpha;
        double frameX, frameY, frameW, frameH;
    };
    bunnies::World world;
    std::vector<Sprite> sprites;
    std::vector<double> rects, transforms, alphas;
    double scrollX = 0, scrollY = 0;

    explicit Contiguous(int count) {
        world.add(count);
        const double w = bunnies::kBunnyW, h = bunnies::kBunnyH;
        sprites.assign(size_t(count), Sprite{0, 0, 0, 0, w / 2, h / 2, 0, 0, 1, 1, 1, 1, 1, 0, 0, w, h});
    }

    [[gnu::noinline]] void frame() {
        world.step();
        for (size_t i = 0; i < sprites.size(); ++i) {
            Sprite& s = sprites[i];
            s.lastX = s.x;
            s.lastY = s.y;
            s.x = world.bunnies[i].x;
            s.y = world.bunnies[i].y;
        }
        // Room for every sprite once; the count that passed the cull is kept.
        rects.resize(4 * sprites.size());
        transforms.resize(6 * sprites.size());
        alphas.resize(4 * sprites.size());
        double* r = rects.data();
        double* t = transforms.data();
        double* a = alphas.data();
        for (const Sprite& s : sprites) {
            const double sx = s.x - scrollX * s.scrollX - s.offsetX, sy = s.y - scrollY * s.scrollY - s.offsetY;
            const double w = s.frameW * s.scaleX, h = s.frameH * s.scaleY;
            if (sx + w <= 0 || sx >= bunnies::kWidth || sy + h <= 0 || sy >= bunnies::kHeight || s.alpha == 0)
                continue;
            r[0] = s.frameX, r[1] = s.frameY, r[2] = s.frameW, r[3] = s.frameH;
            t[0] = s.scaleX, t[1] = 0, t[2] = 0, t[3] = s.scaleY;
            t[4] = -s.originX * s.scaleX + sx + s.originX;
            t[5] = -s.originY * s.scaleY + sy + s.originY;
            a[0] = a[1] = a[2] = a[3] = s.alpha;
            r += 4, t += 6, a += 4;
        }
        rects.resize(size_t(r - rects.data()));
        transforms.resize(size_t(t - transforms.data()));
        alphas.resize(size_t(a - alphas.data()));
        benchmark::DoNotOptimize(rects.data());
        benchmark::DoNotOptimize(transforms.data());
        benchmark::DoNotOptimize(alphas.data());
    }
};

void BM_Bunnymark(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Scene scene(count);
    Contiguous loop(count);
    scene.frame();
    loop.frame();
    double best = std::numeric_limits<double>::infinity(), loopBest = best;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        scene.frame();
        best = std::min(best, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
        // Outside the measured time of the benchmark's own counters.
        state.PauseTiming();
        start = std::chrono::steady_clock::now();
        loop.frame();
        loopBest = std::min(loopBest,
                            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
        state.ResumeTiming();
    }
    state.counters["best_ns/sprite"] = best / count;
    state.counters["loop_best_ns/sprite"] = loopBest / count;
    state.counters["x_loop"] = best / loopBest;
    state.counters["update_ns/sprite"] = scene.bestUpdate / count;
    state.counters["draw_ns/sprite"] = scene.bestDraw / count;
    state.counters["render_ns/sprite"] = scene.bestRender / count;
    state.counters["sprite_bytes"] = double(sizeof(KtSprite));
    state.counters["heap_bytes/sprite"] = scene.heapPerSprite;
    state.counters["ns/sprite"] = benchmark::Counter(static_cast<double>(count),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

BENCHMARK(BM_Bunnymark)->ArgName("sprites")->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
