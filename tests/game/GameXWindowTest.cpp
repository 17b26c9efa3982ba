// The real program in a virtual X display, watched and driven from outside
// as a player's window system would: its window's size, its picture, a
// close from the window's frame and a click on "End Game".

#include "harness/GameHarness.h"
#include "kite/KtG.h"
#include "kite/util/KtDynamic.h"
#include "kite/util/_KtSave/KtSolFormat.h"
#include "support/Artefacts.h"
#include "support/ChildProcess.h"
#include "support/OffscreenGame.h"
#include "support/TempDir.h"
#include "support/XClient.h"
#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

using testing_support::ChildProcess;
using testing_support::XClient;

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The program started in the display with a save folder of its own.
class ProgramInX {
public:
    // seed: an engine save from an earlier run lies there first, so the exit
    // has something to write.
    ProgramInX(const testing_support::XDisplay& x, const std::vector<std::string>& args, bool seed = false)
        : seeded_(seed && seedEngineSave(home_)),
          program_(testing_support::gameProgram(), args,
                   {{"DISPLAY", x.name()}, {"SDL_VIDEODRIVER", "x11"}, {"XDG_DATA_HOME", home_.str()}}) {}

    ChildProcess& process() { return program_; }
    fs::path savesFolder() const { return home_ / "Velmora" / "QuorletBrindory"; }
    fs::path engineSave() const { return enginePath(home_); }

    // Past the loading screen: the hub has read the saves' folder.
    bool waitForTheHub() {
        for (int i = 0; i < 300 && !fs::is_directory(savesFolder() / "quorlets"); ++i) {
            if (!program_.running()) return false;
            sleepMs(100);
        }
        // Its fade in.
        sleepMs(800);
        return fs::is_directory(savesFolder() / "quorlets");
    }

private:
    static fs::path enginePath(const testing_support::TempDir& home) {
        return home / "Velmora" / "QuorletBrindory.sol";
    }
    static bool seedEngineSave(const testing_support::TempDir& home) {
        auto record = kite::KtRecord::make();
        record->set("musicVolume", 0.5);
        record->set("probe", 7);
        fs::create_directories(enginePath(home).parent_path());
        std::ofstream(enginePath(home)) << kite::KtSolFormat::write(kite::KtDynamic(record));
        return true;
    }

    testing_support::TempDir home_;
    bool seeded_;
    ChildProcess program_;
};

ino_t inodeOf(const fs::path& path) {
    struct stat s {};
    return ::stat(path.c_str(), &s) == 0 ? s.st_ino : 0;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

#define REQUIRE_X(x)                                                        \
    testing_support::XDisplay x;                                            \
    if (!x.available()) GTEST_SKIP() << x.whyUnavailable();

// Mean difference per channel of two frames of one size, over every pixel.
double meanDifference(const platform::BitmapData& a, const platform::BitmapData& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const std::uint32_t p = a.getPixel32(x, y), q = b.getPixel32(x, y);
            for (int shift = 0; shift < 24; shift += 8)
                sum += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
        }
    return sum / (3.0 * a.width() * a.height());
}

TEST(GameXWindowTest, TheCommandLinesSizeOpensThatWindowWithTheCanvasScaledIntoIt) {
    REQUIRE_X(x);
    ProgramInX game(x, {"--width", "1600", "--height", "900"});
    XClient client(x.name());
    ASSERT_TRUE(client.connected());
    const unsigned long window = client.waitForWindow("Quorlet Brindory", 20000);
    ASSERT_NE(window, 0u) << game.process().err();
    XClient::Geometry g;
    ASSERT_TRUE(client.geometry(window, g));
    EXPECT_EQ(g.width, 1600);
    EXPECT_EQ(g.height, 900);
    ASSERT_TRUE(game.waitForTheHub()) << game.process().err();
    const int left = g.x, top = g.y;
    platform::BitmapDataPtr shown = client.image(window);
    ASSERT_TRUE(shown);
    testing_support::saveFrame(*shown, testing_support::artefactPath("program-1600x900-x11.png").string());

    // The same game offscreen in a window of that size, the mouse where the
    // display's pointer is (its middle), gives the same picture: the whole
    // 1920 x 1080 canvas scaled by 5/6, no bars.
    const auto [pointerX, pointerY] = client.pointer();
    harness::GameHarness::Options options;
    options.config["width"] = 1600;
    options.config["height"] = 900;
    harness::GameHarness offscreen(options);
    ASSERT_TRUE(offscreen.runUntilStarted());
    offscreen.step(30);
    offscreen.mouseMove((pointerX - left) * 1.2, (pointerY - top) * 1.2);
    offscreen.step(120);
    platform::BitmapDataPtr expected = offscreen.frame();
    ASSERT_TRUE(expected);
    ASSERT_EQ(expected->width(), 1600);
    ASSERT_EQ(expected->height(), 900);
    testing_support::saveFrame(*expected, testing_support::artefactPath("program-1600x900-offscreen.png").string());
    EXPECT_LT(meanDifference(*shown, *expected), 6.0);
}

// The exit ends the process with the loop's code after the exit listeners
// have written the engine save (a new file renamed over the old one).
void expectEndedWithZeroAndSaved(ProgramInX& game, ino_t before) {
    ChildProcess& process = game.process();
    EXPECT_EQ(process.wait(20000), 0) << "signal " << process.signal() << "\n" << process.err();
    const ino_t after = inodeOf(game.engineSave());
    EXPECT_NE(after, 0u);
    EXPECT_NE(after, before) << "the engine save was not written at the exit";
    const std::string sol = readFile(game.engineSave());
    EXPECT_NE(sol.find("probe"), std::string::npos) << sol;
    EXPECT_NE(sol.find("musicVolume"), std::string::npos) << sol;
}

TEST(GameXWindowTest, ClosingTheWindowEndsWithZeroAfterTheEngineSaveIsWritten) {
    REQUIRE_X(x);
    auto game = std::make_unique<ProgramInX>(x, std::vector<std::string>{}, true);
    XClient client(x.name());
    ASSERT_TRUE(client.connected());
    const unsigned long window = client.waitForWindow("Quorlet Brindory", 20000);
    ASSERT_NE(window, 0u) << game->process().err();
    ASSERT_TRUE(game->waitForTheHub()) << game->process().err();
    const ino_t before = inodeOf(game->engineSave());
    ASSERT_NE(before, 0u);
    client.requestClose(window);
    expectEndedWithZeroAndSaved(*game, before);
}

// "End Game" clicked with the real pointer: where the harness finds the
// buttons in the same game, scaled into the 1280 x 720 window.
TEST(GameXWindowTest, EndGameEndsWithZeroAfterTheEngineSaveIsWritten) {
    REQUIRE_X(x);
    std::optional<harness::TextHit> menu, endGame;
    {
        harness::GameHarness offscreen;
        ASSERT_TRUE(offscreen.runUntilStarted());
        offscreen.step(60);
        menu = offscreen.findText("Menu");
        ASSERT_TRUE(menu);
        ASSERT_TRUE(offscreen.clickText("Menu"));
        offscreen.step(30);
        endGame = offscreen.findText("End Game");
        ASSERT_TRUE(endGame);
    }
    ProgramInX game(x, {}, true);
    XClient client(x.name());
    ASSERT_TRUE(client.connected());
    if (!client.canMovePointer()) GTEST_SKIP() << "the display has no XTEST extension";
    const unsigned long window = client.waitForWindow("Quorlet Brindory", 20000);
    ASSERT_NE(window, 0u) << game.process().err();
    XClient::Geometry g;
    ASSERT_TRUE(client.geometry(window, g));
    ASSERT_EQ(g.width, 1280);
    ASSERT_TRUE(game.waitForTheHub()) << game.process().err();
    const double scale = 1280.0 / 1920.0;
    auto click = [&](const harness::TextHit& hit) {
        client.pointerClick(window, static_cast<int>(std::lround(hit.centerX() * scale)),
                            static_cast<int>(std::lround(hit.centerY() * scale)));
    };
    const ino_t before = inodeOf(game.engineSave());
    ASSERT_NE(before, 0u);
    click(*menu);
    sleepMs(700);
    ASSERT_TRUE(game.process().running()) << "ended before End Game";
    click(*endGame);
    expectEndedWithZeroAndSaved(game, before);
}

}  // namespace
