/*
 * Sets up the engine and game statics for tests that save and load quorlets without running the
 * whole game. A test makes records with patterned pictures or puts files into its own storage
 * folder, runs a save object on them, and checks the result by pixels, bytes, inodes or log lines.
 * Loading goes through a future whose main-thread steps the fixture runs itself, so no application
 * loop is needed. Statics are shared by the whole process, which is why they are set anew before
 * each test and cleared after it. The free functions at the end look into PNG files chunk by
 * chunk.
 */
#pragma once

#include "game/Data.h"
#include "game/QuorletGame.h"
#include "game/QuorletRecord.h"
#include "game/save/AbstractSave.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/KtStatics.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "platform/app/Assets.h"
#include "platform/app/MainThread.h"
#include "platform/app/PlatformStatics.h"
#include "platform/display/BitmapData.h"
#include "platform/util/FileSystem.h"
#include "platform/util/PngChunks.h"
#include "support/Statics.h"
#include "support/StorageSandbox.h"
#include "support/TimeScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace game_test {

// Fresh engine and game statics, the built-in database, a storage folder of
// the test's own and a log whose lines are kept.
class GameTest : public ::testing::Test {
protected:
    // The reset comes first, so that the render flags, the log sink and the database set after it
    // are the ones the test runs with.
    void SetUp() override {
        testing_support::resetStatics();
        kite::KtG::renderTile = false;
        kite::KtG::renderBlit = true;
        // The sink holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        kite::KtG::log->setSink([this](const std::string& message, const kite::LogStyle&) { logged.push_back(message); });
        game::QuorletGame::initStatics();
        game::Data::load(game::Data::builtInText());
    }
    // Work still queued on the main thread runs first, while the statics it may use are in place;
    // only then are they cleared.
    void TearDown() override {
        platform::MainThread::runUntilIdle(testing_support::scaledMs(testing_support::kGenerousMs));
        game::QuorletGame::initStatics();
        kite::KtG::bitmap->reset();
        kite::KtG::log->setSink(nullptr);
        platform::resetStatics();
    }

    // Opaque pixels whose red and green give the position and blue the seed,
    // with a transparent first column.
    static uint32_t patternPixel(int x, int y, int seed) {
        // Fully transparent, so a comparison also notices when alpha is lost.
        if (x == 0) return 0;
        // For example x 3, y 5 and seed 1 give 0xFF030501. Each part keeps only its low 8 bits, so
        // positions or seeds 256 apart look the same.
        return 0xFF000000u | (uint32_t(x & 0xFF) << 16) | (uint32_t(y & 0xFF) << 8) | uint32_t(seed & 0xFF);
    }
    static platform::BitmapDataPtr patternBitmap(int w, int h, int seed) {
        auto bitmap = platform::BitmapData::create(w, h, true, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) bitmap->setPixel32(x, y, patternPixel(x, y, seed));
        return bitmap;
    }
    // To recognise the picture later, hasPattern needs the same width, height and seed as given
    // here.
    static game::QuorletPtr makeQuorlet(const std::string& id, game::QuorletLocation location,
                                        game::QuorletStats stats, int seed = 1, int w = 24, int h = 16) {
        auto q = std::make_shared<game::QuorletRecord>();
        q->id = id;
        q->location = location;
        q->stats = stats;
        q->sprite = kite::make<kite::KtSprite>(0.0, 0.0, patternBitmap(w, h, seed));
        return q;
    }
    // Null when the quorlet, its sprite or the sprite's graphic is missing, so callers can pass on
    // a failed lookup.
    static platform::BitmapDataPtr bitmapOf(const game::QuorletPtr& q) {
        if (!q || !q->sprite || !q->sprite->get_graphic()) return nullptr;
        return q->sprite->get_graphic()->get_bitmap();
    }
    // False for a missing picture or another size; otherwise every pixel must match exactly, the
    // transparent column included.
    static bool hasPattern(const game::QuorletPtr& q, int w, int h, int seed) {
        auto bitmap = bitmapOf(q);
        if (!bitmap || bitmap->width() != w || bitmap->height() != h) return false;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (bitmap->getPixel32(x, y) != patternPixel(x, y, seed)) return false;
        return true;
    }

    // Runs the load to its end, main-thread steps and decoding included.
    static platform::Future<game::SavedGame> runLoad(save::AbstractSave& save) {
        auto future = save.loadGame();
        // Returns when no work is left or the time is up. The future may therefore be unfinished
        // or hold an error, and the caller has to look.
        platform::MainThread::runUntilIdle(testing_support::scaledMs(testing_support::kGenerousMs));
        return future;
    }
    // A failed load is recorded as a test failure, but the test goes on with an empty game. Tests
    // that expect an error call runLoad instead.
    static game::SavedGame loadAll(save::AbstractSave& save) {
        auto future = runLoad(save);
        EXPECT_TRUE(future.isComplete()) << (future.isError() ? future.error() : "not done");
        return future.isComplete() ? future.value() : game::SavedGame{};
    }

    std::string at(const std::string& relative) const { return storage / relative; }
    void writeFile(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        // The parent folders are made first, so a relative path may name folders that don't exist
        // yet.
        platform::FileSystem::createDirectory(std::filesystem::path(at(relative)).parent_path().string());
        platform::FileSystem::writeBytes(at(relative), bytes);
    }
    void writeText(const std::string& relative, const std::string& text) const {
        writeFile(relative, std::vector<uint8_t>(text.begin(), text.end()));
    }
    std::vector<uint8_t> bytesOf(const std::string& relative) const { return platform::FileSystem::readBytes(at(relative)); }
    std::string textOf(const std::string& relative) const { return platform::FileSystem::readText(at(relative)); }
    bool exists(const std::string& relative) const { return platform::FileSystem::exists(at(relative)); }
    // Tells a replaced file from one left alone or rewritten in place: a new file renamed over the
    // old one brings its own inode. lstat looks at a link itself, not its target, and 0 means
    // there is nothing at that path.
    ino_t inodeOf(const std::string& relative) const {
        struct stat st {};
        return ::lstat(at(relative).c_str(), &st) == 0 ? st.st_ino : 0;
    }

    // Every file under the storage folder, by relative path, with its bytes.
    std::map<std::string, std::vector<uint8_t>> snapshot() const {
        std::map<std::string, std::vector<uint8_t>> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(storage.path())) {
            // Folders are left out, so an empty one doesn't show in the snapshot.
            if (!entry.is_regular_file()) continue;
            std::string relative = std::filesystem::relative(entry.path(), storage.path()).string();
            files[relative] = platform::FileSystem::readBytes(entry.path().string());
        }
        return files;
    }
    // The names come out sorted, because the snapshot is a map; the order in which the disk lists
    // them doesn't matter.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : snapshot()) names.push_back(name);
        return names;
    }

    bool logHas(const std::string& text) const {
        return std::any_of(logged.begin(), logged.end(),
                           [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    // A quorlet file made by the game's own codec.
    static std::vector<uint8_t> quorletFile(game::QuorletStats stats, int seed = 1, int w = 24, int h = 16) {
        // Encodes a record from makeQuorlet, so the file's picture carries the pattern for the
        // given seed and size.
        save::AbstractSave codec;
        std::vector<uint8_t> bytes;
        codec.writePngData(*makeQuorlet("x", game::QuorletLocation::NONE, stats, seed, w, h), bytes);
        return bytes;
    }

    // Made with the fixture, before SetUp, and destroyed after TearDown, so work finished during
    // TearDown still finds the folder.
    testing_support::StorageSandbox storage;
    // Filled by the sink from SetUp, one entry per message, oldest first.
    std::vector<std::string> logged;
};

// Keeps the order and the repeats that the reader gives, so a test can check the layout as well as
// the presence of chunks.
inline std::vector<std::string> chunkTypes(const std::vector<uint8_t>& png) {
    std::vector<std::string> types;
    for (const auto& chunk : platform::PngChunks::read(png)) types.push_back(chunk.type);
    return types;
}

// Gives the first chunk of that type with its data bytes unchanged. "(none)" sets a missing chunk
// apart from an empty one, which gives an empty string.
inline std::string chunkText(const std::vector<uint8_t>& png, const std::string& type) {
    for (const auto& chunk : platform::PngChunks::read(png))
        if (chunk.type == type) return std::string(chunk.data.begin(), chunk.data.end());
    return "(none)";
}

} // namespace game_test
