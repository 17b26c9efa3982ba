// The real game on a copy of its assets in which one file is missing, cut
// short, no file at all (a named pipe), far too large (a sparse file of
// 2 GiB) or not of its kind: it goes on as for a missing asset,
// never waits on the pipe, and says what is wrong with each file once in the
// run, however often its screens ask for it.

#include "game/AssetKeys.h"
#include "harness/GameHarness.h"
#include "support/AssetCopy.h"
#include "support/FifoGuard.h"
#include "support/Files.h"
#include "support/TempDir.h"
#include "support/TimeScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testing_support::AssetCopy;

enum class Trouble { Missing, CutInHalf, NamedPipe, Huge, NotItsKind };

struct TroubleCase {
    const char* name;
    const char* key;
    Trouble trouble;
    const char* says;  // what the one line says of the file
    const char* file = nullptr;  // the asset's file, where it is not named as its key
};

void PrintTo(const TroubleCase& c, std::ostream* os) { *os << c.name; }

class AssetTroubleTest : public ::testing::TestWithParam<TroubleCase> {
protected:
    AssetCopy assets;
    std::unique_ptr<harness::GameHarness> game;

    void SetUp() override {
        const TroubleCase& c = GetParam();
        const std::string file = assets.path(c.file ? c.file : c.key);
        const auto shipped = assets.bytes(c.file ? c.file : c.key);
        ASSERT_FALSE(shipped.empty()) << c.key;
        fs::remove(file);
        if (c.trouble == Trouble::CutInHalf)
            std::ofstream(file, std::ios::binary).write(shipped.data(), static_cast<std::streamsize>(shipped.size() / 2));
        if (c.trouble == Trouble::NamedPipe) {
            ASSERT_TRUE(testing_support::FifoGuard::make(file));
        }
        if (c.trouble == Trouble::Huge) {
            // Sparse: no disk, and no memory unless it is read.
            std::ofstream(file, std::ios::binary).write(shipped.data(), static_cast<std::streamsize>(shipped.size()));
            fs::resize_file(file, std::uintmax_t(2) << 30);
        }
        if (c.trouble == Trouble::NotItsKind) std::ofstream(file, std::ios::binary) << "no asset of this kind";
    }
    void TearDown() override { game.reset(); }

    // A step that may read the file: were it to wait on the pipe, the guard
    // frees it after a generous while, and the step fails.
    void bounded(const char* what, const std::function<void()>& step) {
        std::vector<std::string> pipes;
        if (GetParam().trouble == Trouble::NamedPipe) pipes.push_back(assets.path(GetParam().key));
        testing_support::FifoGuard guard(pipes, std::chrono::milliseconds(testing_support::kGenerousMs));
        step();
        EXPECT_FALSE(guard.hung()) << what << " waited on the named pipe";
    }

    bool clickText(const std::string& text) {
        if (!game->runUntilText(text, 120)) return false;
        game->step(20);  // past a fade in
        return game->clickText(text);
    }

    std::size_t linesNaming(const std::string& text) const {
        const auto& lines = game->logLines();
        return static_cast<std::size_t>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
};

// Two hub visits with the menu opened in each (a button's sound each click):
// every asset is asked for again and again.
TEST_P(AssetTroubleTest, TheGameGoesOnAndSaysItOnce) {
    const TroubleCase& c = GetParam();
    harness::GameHarness::Options options;
    options.config["rootPath"] = assets.root();
    bounded("the start", [&] {
        game = std::make_unique<harness::GameHarness>(options);
        ASSERT_TRUE(game->runUntilStarted());
        ASSERT_TRUE(game->runUntilText("Menu"));
    });
    for (int visit = 0; visit < 2; ++visit) {
        bounded("the menu", [&] {
            ASSERT_TRUE(clickText("Menu")) << "visit " << visit;
            ASSERT_TRUE(clickText("Close")) << "visit " << visit;
        });
        bounded("the release area and back", [&] {
            ASSERT_TRUE(clickText("Release")) << "visit " << visit;
            ASSERT_TRUE(clickText("Back")) << "visit " << visit;
            ASSERT_TRUE(game->runUntilText("Menu")) << "visit " << visit;
            game->step(60);
        });
    }
    const std::string file = assets.path(c.file ? c.file : c.key);
    std::string all;
    for (const auto& line : game->logLines()) all += line + "\n";
    // A line names the file (which ends in the key, or in its own name) or
    // the asset's key.
    EXPECT_EQ(linesNaming(c.file ? c.file : c.key), 1u) << all;
    // And nothing else speaks of the asset (a font name that names no font).
    EXPECT_LE(linesNaming(c.key), 1u) << all;
    EXPECT_EQ(linesNaming(c.says), 1u) << all;
    // And nothing else is said twice (a decoder's own line, say).
    for (const auto& line : game->logLines()) EXPECT_EQ(linesNaming(line), 1u) << line << "\n" << all;
    if (c.trouble == Trouble::NamedPipe) {
        EXPECT_TRUE(testing_support::FifoGuard::isFifo(file)) << "left in place";
    }
    if (c.trouble == Trouble::Huge) EXPECT_EQ(fs::file_size(file), std::uintmax_t(2) << 30) << "left in place";
}

using game::AssetKeys::FONT;
using game::AssetKeys::MAIN_BG_FAR;
using game::AssetKeys::MUSIC_HUB;
using game::AssetKeys::SOUND_BUTTON;
// The file of the game's font, which the manifest names otherwise than its key.
constexpr const char* kFontFile = "assets/fonts/ComicNeue-Regular.otf";

INSTANTIATE_TEST_SUITE_P(
    Files, AssetTroubleTest,
    ::testing::Values(
        TroubleCase{"MusicAPipe", MUSIC_HUB, Trouble::NamedPipe, "it is a named pipe (FIFO), not a regular file"},
        TroubleCase{"ImageAPipe", MAIN_BG_FAR, Trouble::NamedPipe, "it is a named pipe (FIFO), not a regular file"},
        TroubleCase{"SoundAPipe", SOUND_BUTTON, Trouble::NamedPipe, "it is a named pipe (FIFO), not a regular file"},
        TroubleCase{"MusicMissing", MUSIC_HUB, Trouble::Missing, "there is no such file"},
        TroubleCase{"ImageMissing", MAIN_BG_FAR, Trouble::Missing, "there is no such file"},
        TroubleCase{"SoundMissing", SOUND_BUTTON, Trouble::Missing, "there is no such file"},
        TroubleCase{"MusicCutInHalf", MUSIC_HUB, Trouble::CutInHalf, "is cut short"},
        TroubleCase{"ImageCutInHalf", MAIN_BG_FAR, Trouble::CutInHalf, "is not a readable PNG"},
        TroubleCase{"MusicHuge", MUSIC_HUB, Trouble::Huge, "it is 2147483648 bytes, more than the"},
        TroubleCase{"ImageHuge", MAIN_BG_FAR, Trouble::Huge, "it is 2147483648 bytes, more than the"},
        TroubleCase{"FontHuge", FONT, Trouble::Huge, "it is 2147483648 bytes, more than the", kFontFile},
        TroubleCase{"FontNotAFont", FONT, Trouble::NotItsKind, "is not a font this system reads", kFontFile}),
    [](const ::testing::TestParamInfo<TroubleCase>& info) { return std::string(info.param.name); });

} // namespace
