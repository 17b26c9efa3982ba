// The game's save: loading 200 stored quorlets of 400 x 400 pixels (goal: at
// most 1 s) and a save that writes one new quorlet among them (goal: at most
// 50 ms). The pictures are drawn like the creator's: a tinted body with
// slight texture, eyes, a mouth and a gem on a transparent ground.
//
// BM_Load200 drives the main thread as fast as completions arrive;
// BM_Load200AtFrames runs the main-thread queue once per 60 Hz frame, as
// the game's event loop does. Each prints milliseconds per run and the goal,
// beside a reference measured in the same process: the 200 files read and
// decoded one after another (serial_decode_ms), and for the save the encoding
// of the new picture alone (encode_ms), with the ratios. On a busy machine,
// compare the ratios; the pictures' fresh memory (128 MB) is part of the load.

#include "game/QuorletGame.h"
#include "game/QuorletRecord.h"
#include "game/save/FileSystemSave.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/KtStatics.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "platform/app/GUID.h"
#include "platform/app/MainThread.h"
#include "platform/app/System.h"
#include "platform/display/BitmapData.h"
#include "platform/util/FileSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

namespace {

constexpr int kSide = 400;
constexpr int kCount = 200;

uint32_t argb(int a, int r, int g, int b) {
    auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

platform::BitmapDataPtr quorletPicture(int seed) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    std::uniform_int_distribution<int> hue(40, 215), noise(-4, 4);
    int r = hue(rng), g = hue(rng), b = hue(rng);
    auto bitmap = platform::BitmapData::create(kSide, kSide, true, 0);
    const double cx = kSide / 2.0, cy = kSide * 0.55, rx = kSide * 0.38, ry = kSide * 0.36;
    auto inCircle = [](double x, double y, double ox, double oy, double rad) {
        return (x - ox) * (x - ox) + (y - oy) * (y - oy) <= rad * rad;
    };
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            double dx = (x - cx) / rx, dy = (y - cy) / ry, d = dx * dx + dy * dy;
            uint32_t p = 0;
            if (d <= 1) {
                int shade = static_cast<int>(40 * (1 - d)) + noise(rng);
                p = argb(255, r + shade, g + shade, b + shade);
                if (d > 0.94) p = argb(255, r / 3, g / 3, b / 3); // outline
            }
            if (inCircle(x, y, cx - 60, cy - 40, 28) || inCircle(x, y, cx + 60, cy - 40, 28)) p = argb(255, 250, 250, 250);
            if (inCircle(x, y, cx - 55, cy - 38, 12) || inCircle(x, y, cx + 65, cy - 38, 12)) p = argb(255, 20, 20, 30);
            if (std::abs(y - (cy + 40 + 0.004 * (x - cx) * (x - cx))) < 5 && std::abs(x - cx) < 50) p = argb(255, 90, 20, 40);
            if (std::abs(x - cx) + std::abs(y - (cy - 150)) < 34)
                p = argb(255, 120 + (x & 31) * 3, 200 - (y & 15) * 4, 240);
            if (p) bitmap->setPixel32(x, y, p);
        }
    }
    return bitmap;
}

game::QuorletPtr quorlet(int seed, game::QuorletLocation location) {
    auto q = std::make_shared<game::QuorletRecord>();
    q->id = platform::GUID::uuid();
    q->location = location;
    q->stats = {seed % 4, seed % 3, seed % 5};
    q->sprite = kite::make<kite::KtSprite>(0.0, 0.0, quorletPicture(seed));
    return q;
}

// A storage folder of its own holding 200 saved quorlets, made once.
struct Store {
    std::string dir;
    std::vector<game::QuorletPtr> saved;

    Store() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qb-bench-storage-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        dir = tmpl + "/";
        platform::System::setStorageDirectoryOverride(dir);
        kite::resetStatics();
        game::QuorletGame::initStatics();
        const game::QuorletLocation where[] = {game::QuorletLocation::NONE, game::QuorletLocation::MINE,
                                               game::QuorletLocation::KITCHEN, game::QuorletLocation::OFFICE};
        for (int i = 0; i < kCount; ++i) saved.push_back(quorlet(i, where[i % 4]));
        save::FileSystemSave().saveGame(game::SavedGame{{3, 4, 5}, saved});
    }
    ~Store() {
        platform::System::setStorageDirectoryOverride(std::nullopt);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Store& store() {
    static Store s;
    return s;
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The reference on this machine at this moment: every stored file read and
// decoded one after another on one thread, nothing else.
double serialDecodeMs(double* kbPerFile) {
    std::vector<std::string> paths;
    for (const auto& e : std::filesystem::recursive_directory_iterator(store().dir + "quorlets"))
        if (e.is_regular_file()) paths.push_back(e.path().string());
    std::size_t bytes = 0;
    // Kept, as the load keeps them: fresh memory for every picture.
    std::vector<platform::BitmapDataPtr> kept;
    auto start = std::chrono::steady_clock::now();
    for (const auto& path : paths) {
        auto data = platform::FileSystem::readBytes(path);
        bytes += data.size();
        kept.push_back(platform::BitmapData::decodePng(data));
    }
    double ms = msSince(start);
    *kbPerFile = paths.empty() ? 0 : static_cast<double>(bytes) / 1024.0 / static_cast<double>(paths.size());
    return ms;
}

void load(benchmark::State& state, bool atFrames) {
    store();
    double totalMs = 0, worstMs = 0;
    std::size_t loaded = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        save::FileSystemSave save;
        auto future = save.loadGame();
        while (!future.isDone()) {
            if (atFrames) {
                platform::MainThread::runPending();
                std::this_thread::sleep_for(std::chrono::microseconds(16667));
            } else {
                platform::MainThread::runUntilIdle();
            }
        }
        double ms = msSince(start);
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000);
        if (future.isError()) state.SkipWithError(future.error().c_str());
        else loaded = future.value().quorlets.size();
        state.PauseTiming();
        future = {};
        kite::KtG::bitmap->reset();
        state.ResumeTiming();
    }
    double kb = 0;
    double reference = serialDecodeMs(&kb);
    double mean = totalMs / static_cast<double>(state.iterations());
    state.counters["quorlets"] = static_cast<double>(loaded);
    state.counters["kB/file"] = kb;
    state.counters["ms/load"] = mean;
    state.counters["serial_decode_ms"] = reference;
    state.counters["load/serial"] = mean / reference;
    state.counters["worst_ms"] = worstMs;
    state.counters["goal_ms"] = 1000;
}

void BM_Load200(benchmark::State& state) { load(state, false); }
void BM_Load200AtFrames(benchmark::State& state) { load(state, true); }

void BM_SaveWithOneNew(benchmark::State& state) {
    Store& s = store();
    save::FileSystemSave save;
    game::SavedGame game{{3, 4, 5}, s.saved};
    save.saveGame(game); // every stored file is known to this save
    double totalMs = 0, worstMs = 0, encodeMs = 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = quorlet(1000 + n++, game::QuorletLocation::NONE);
        game.quorlets.push_back(fresh);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        save.saveGame(game);
        double ms = msSince(start);
        state.SetIterationTime(ms / 1000);
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
        state.PauseTiming();
        // The reference: encoding that picture alone, which the save must do.
        auto encodeStart = std::chrono::steady_clock::now();
        auto bitmap = fresh->sprite->get_graphic()->get_bitmap();
        benchmark::DoNotOptimize(bitmap->encode(bitmap->rect()));
        encodeMs += msSince(encodeStart);
        game.quorlets.pop_back();
        std::filesystem::remove(s.dir + "quorlets/" + fresh->id + ".png");
        state.ResumeTiming();
    }
    double runs = static_cast<double>(state.iterations());
    state.counters["ms/save"] = totalMs / runs;
    state.counters["encode_ms"] = encodeMs / runs;
    state.counters["save/encode"] = totalMs / encodeMs;
    state.counters["worst_ms"] = worstMs;
    state.counters["goal_ms"] = 50;
}

BENCHMARK(BM_Load200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_Load200AtFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveWithOneNew)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
