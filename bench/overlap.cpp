// One collision pass (KtG::overlap over a group) with 1,000 and 10,000
// moving boxes of 16-32 units on a 1920 x 1080 world. Prints the time per
// pass and the heap allocations per warm pass (goal: 0).
//
// Arguments: object count, KtG::worldDivisions. The default 6 gives leaves of
// 242 x 137 units: about 16 objects each at 1,000 objects but 200 at 10,000,
// where each node finds its pairs by a sweep along x; 24 keeps ~15 per leaf
// there but lists most boxes in several nodes.

#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtObject.h"
#include "kite/KtStatics.h"
#include "kite/group/KtTypedGroup.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/KtQuadTree.h"

#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>


namespace {

using namespace kite;
using ObjectGroup = KtTypedGroup<KtObject>;

struct World {
    std::shared_ptr<ObjectGroup> group = make<ObjectGroup>();

    explicit World(int count) {
        std::mt19937 rng(1234);
        std::uniform_real_distribution<double> px(0, 1900), py(0, 1060), size(16, 32), speed(-120, 120);
        for (int i = 0; i < count; ++i) {
            auto o = make<KtObject>(px(rng), py(rng), size(rng), size(rng));
            o->velocity->set(speed(rng), speed(rng));
            group->add(o);
        }
    }

    // One step of motion, bouncing off the world's edges.
    void step() {
        for (auto& o : group->members) {
            if (o->get_x() < 0 || o->get_x() > 1900) o->velocity->set_x(-o->velocity->get_x());
            if (o->get_y() < 0 || o->get_y() > 1060) o->velocity->set_y(-o->velocity->get_y());
            o->update(1.0 / 60.0);
        }
    }
};

void setUp(int32_t divisions) {
    static bool done = false;
    if (!done) initStatics();
    done = true;
    KtG::worldBounds->x = -10;
    KtG::worldBounds->y = -10;
    KtG::worldBounds->width = 1940;
    KtG::worldBounds->height = 1100;
    KtG::worldDivisions = divisions;
}

void BM_Overlap(benchmark::State& state) {
    setUp(static_cast<int32_t>(state.range(1)));
    World world(static_cast<int>(state.range(0)));
    long pairs = 0;
    std::function<void(KtObject&, KtObject&)> notify = [&pairs](KtObject&, KtObject&) { ++pairs; };
    std::shared_ptr<KtBasic> group = world.group;
    world.step();
    KtG::overlap(group, nullptr, notify);  // warms the caches
    long allocations = 0;
    long passes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.step();
        long before = bench_support::allocations.load(std::memory_order_relaxed);
        state.ResumeTiming();
        benchmark::DoNotOptimize(KtG::overlap(group, nullptr, notify));
        state.PauseTiming();
        allocations += bench_support::allocations.load(std::memory_order_relaxed) - before;
        ++passes;
        state.ResumeTiming();
    }
    state.counters["pairs/pass"] = static_cast<double>(pairs) / static_cast<double>(passes + 1);
    state.counters["allocs/pass"] = static_cast<double>(allocations) / static_cast<double>(passes);
    state.counters["leaf"] = KtQuadTree::lastStats().minSize;
}

void BM_OverlapSeparate(benchmark::State& state) {
    setUp(static_cast<int32_t>(state.range(1)));
    World world(static_cast<int>(state.range(0)));
    std::shared_ptr<KtBasic> group = world.group;
    std::function<bool(KtObject&, KtObject&)> process = &KtObject::separate;
    world.step();
    KtG::overlap(group, nullptr, nullptr, process);
    for (auto _ : state) {
        state.PauseTiming();
        world.step();
        state.ResumeTiming();
        benchmark::DoNotOptimize(KtG::overlap(group, nullptr, nullptr, process));
    }
}

BENCHMARK(BM_Overlap)->Args({1000, 6})->Args({10000, 6})->Args({10000, 24})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverlapSeparate)->Args({1000, 6})->Args({10000, 6})->Args({10000, 24})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
