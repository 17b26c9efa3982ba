// The real program in a virtual X display, watched and driven from outside
// as a player's window system would: its window's size, its picture, a
// close from the window's frame and a click on "End Game".

#include "harness/GameHarness.h"
#include "kite/KtG.h"
#include "kite/util/KtDynamic.h"
#include "kite/util/_KtSave/KtSolFormat.h"
#include "support/Artefacts.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/OffscreenGame.h"
#include "support/Pixels.h"
#include "support/ProcessReport.h"
#include "support/TempDir.h"
#include "support/TimeScale.h"
#include "support/XClient.h"
#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

using testing_support::ChildProcess;
using testing_support::XClient;

// Waits (XClient::waitForWindow, ChildProcess::wait) are base times that the
// support classes scale; the pauses here scale too (TimeScale.h). The steps
// before the one a test checks, and the checks for a hang, wait the generous
// time.
using testing_support::kGenerousMs;
void sleepMs(int baseMs) { testing_support::sleepScaled(std::chrono::milliseconds(baseMs)); }

// The program started in the display with a save folder of its own.
class ProgramInX {
public:
    // seed: an engine save from an earlier run lies there first, so the exit
    // has something to write.
    ProgramInX(const testing_support::XDisplay& x, const std::vector<std::string>& args, bool seed = false)
        : seeded_(seed && seedEngineSave(home_)),
          program_(testing_support::gameProgram(), args,
                   {{"DISPLAY", x.name()}, {"SDL_VIDEODRIVER", "x11"}, {"XDG_DATA_HOME", home_.str()}}),
          display_(x.name()) {}

    ChildProcess& process() { return program_; }
    // Its window as the display has it (0 when none came in time), and what
    // to say when none did.
    unsigned long window(XClient& client) { return client.waitForWindow("Quorlet Brindory", kGenerousMs); }
    std::string noWindow() { return program_.err() + testing_support::processReport(program_.pid(), display_); }
    fs::path savesFolder() const { return home_ / "Velmora" / "QuorletBrindory"; }
    fs::path engineSave() const { return enginePath(home_); }

    // Past the loading screen: the hub has read the saves' folder.
    bool waitForTheHub() {
        testing_support::waitUntil(
            [this] { return !program_.running() || fs::is_directory(savesFolder() / "quorlets"); },
            std::chrono::milliseconds(kGenerousMs), std::chrono::milliseconds(100));
        if (!program_.running()) return false;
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
    std::string display_;
};

#define REQUIRE_X(x)                                                        \
    testing_support::XDisplay x;                                            \
    if (!x.available()) GTEST_SKIP() << x.whyUnavailable();

// The game's window shows what the same game offscreen in a window of that
// size shows, the mouse where the display's pointer is: the whole 1920 x 1080
// canvas scaled into it with its shape kept. Both pictures are kept as
// artefacts under the name given.
void expectShowsAsOffscreen(XClient& client, unsigned long window, const std::string& name) {
    XClient::Geometry g;
    ASSERT_TRUE(client.geometry(window, g));
    const auto [left, top] = client.screenPoint(window, 0, 0);
    const auto [pointerX, pointerY] = client.pointer();
    const double toGame = 1920.0 / g.width;
    harness::GameHarness::Options options;
    options.config["width"] = g.width;
    options.config["height"] = g.height;
    harness::GameHarness offscreen(options);
    ASSERT_TRUE(offscreen.runUntilStarted());
    offscreen.step(30);
    offscreen.mouseMove((pointerX - left) * toGame, (pointerY - top) * toGame);
    offscreen.step(120);
    platform::BitmapDataPtr expected = offscreen.frame();
    ASSERT_TRUE(expected);
    ASSERT_EQ(expected->width(), g.width);
    ASSERT_EQ(expected->height(), g.height);
    testing_support::saveFrame(*expected, testing_support::artefactPath(name + "-offscreen.png").string());
    // Looked at until the program has faded its hub in, however long that
    // takes it; the last look is the verdict.
    platform::BitmapDataPtr shown;
    double difference = 0;
    testing_support::waitUntil(
        [&] {
            shown = client.image(window);
            difference = shown && shown->width() == expected->width() && shown->height() == expected->height()
                             ? testing_support::meanDifference(*shown, *expected)
                             : 255;
            return difference < 6.0;
        },
        std::chrono::milliseconds(kGenerousMs), std::chrono::milliseconds(100));
    ASSERT_TRUE(shown);
    testing_support::saveFrame(*shown, testing_support::artefactPath(name + "-x11.png").string());
    EXPECT_LT(difference, 6.0);
}

TEST(GameXWindowTest, TheCommandLinesSizeOpensThatWindowWithTheCanvasScaledIntoIt) {
    REQUIRE_X(x);
    ProgramInX game(x, {"--width", "1600", "--height", "900"});
    XClient client(x.name());
    ASSERT_TRUE(client.connected());
    const unsigned long window = game.window(client);
    ASSERT_NE(window, 0u) << game.noWindow();
    XClient::Geometry g;
    ASSERT_TRUE(client.geometry(window, g));
    EXPECT_EQ(g.width, 1600);
    EXPECT_EQ(g.height, 900);
    ASSERT_TRUE(game.waitForTheHub()) << game.process().err();
    // No bars: the canvas scaled by 5/6.
    expectShowsAsOffscreen(client, window, "program-1600x900");
}

struct FirstWindowCase {
    const char* name;
    int screenWidth, screenHeight;
    testing_support::XDisplay::WindowManager wm;
    // The screen holds 1280 x 720 with the window manager's frame.
    bool holdsTheSize;
};

void PrintTo(const FirstWindowCase& c, std::ostream* os) { *os << c.name; }

class FirstWindowTest : public ::testing::TestWithParam<FirstWindowCase> {};

// The window with its frame lies wholly on the screen: at 1280 x 720 where
// the screen holds that, else at the largest size of that shape that fits,
// the canvas in it as in any window of its size.
TEST_P(FirstWindowTest, LiesWhollyOnTheScreenWithTheCanvasInItsShape) {
    const FirstWindowCase& c = GetParam();
    testing_support::XDisplay x(c.screenWidth, c.screenHeight, c.wm);
    if (!x.available()) GTEST_SKIP() << x.whyUnavailable();
    ProgramInX game(x, {});
    XClient client(x.name());
    ASSERT_TRUE(client.connected());
    const unsigned long window = game.window(client);
    ASSERT_NE(window, 0u) << game.noWindow();
    ASSERT_TRUE(game.waitForTheHub()) << game.process().err();

    XClient::Geometry frame, inside;
    auto onScreen = [&] {
        return client.frame(window, frame) && client.geometry(window, inside) && frame.x >= 0 && frame.y >= 0 &&
               frame.x + frame.width <= c.screenWidth && frame.y + frame.height <= c.screenHeight;
    };
    // The frame is known only once the window manager has framed the shown
    // window, and the game fits to it then. One that never fits would wait
    // for ever: the wait is generous.
    testing_support::waitUntil(onScreen, std::chrono::milliseconds(kGenerousMs), std::chrono::milliseconds(100));
    const std::string name = std::string("first-window-") + c.name;
    if (auto screen = client.image(client.root()))
        testing_support::saveFrame(*screen, testing_support::artefactPath(name + "-screen.png").string());
    const std::string seen = "frame " + std::to_string(frame.width) + " x " + std::to_string(frame.height) + " at (" +
                             std::to_string(frame.x) + ", " + std::to_string(frame.y) + "), window " +
                             std::to_string(inside.width) + " x " + std::to_string(inside.height);
    ASSERT_TRUE(onScreen()) << seen;
    const std::string err = game.process().err();
    const auto said = [&] {
        std::size_t n = 0;
        for (std::size_t at = err.find("cannot hold a window"); at != std::string::npos;
             at = err.find("cannot hold a window", at + 1))
            ++n;
        return n;
    }();
    if (c.holdsTheSize) {
        EXPECT_EQ(inside.width, 1280) << seen;
        EXPECT_EQ(inside.height, 720) << seen;
        EXPECT_EQ(said, 0u) << err;
    } else {
        // The largest: the frame meets two sides of the screen.
        EXPECT_TRUE(frame.width == c.screenWidth || frame.height == c.screenHeight) << seen;
        // Of the same shape, to the pixel.
        EXPECT_LT(std::abs(inside.width * 720 - inside.height * 1280), 1280) << seen;
        EXPECT_EQ(said, 1u) << err;
    }
    expectShowsAsOffscreen(client, window, name);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FirstWindowTest,
    ::testing::Values(
        FirstWindowCase{"SmallScreenUnderOpenbox", 1024, 768, testing_support::XDisplay::WithWindowManager, false},
        FirstWindowCase{"SmallScreenWithoutAWindowManager", 1024, 768, testing_support::XDisplay::NoWindowManager,
                        false},
        FirstWindowCase{"OnlyTheFrameTooWideUnderOpenbox", 1280, 800, testing_support::XDisplay::WithWindowManager,
                        false},
        FirstWindowCase{"LaptopScreenUnderOpenbox", 1366, 768, testing_support::XDisplay::WithWindowManager, true},
        FirstWindowCase{"LargeScreenUnderOpenbox", 1920, 1080, testing_support::XDisplay::WithWindowManager, true}),
    [](const ::testing::TestParamInfo<FirstWindowCase>& info) { return std::string(info.param.name); });

// The exit ends the process with the loop's code after the exit listeners
// have written the engine save (a new file renamed over the old one).
void expectEndedWithZeroAndSaved(ProgramInX& game, ino_t before) {
    ChildProcess& process = game.process();
    EXPECT_EQ(process.wait(kGenerousMs), 0) << "signal " << process.signal() << "\n" << process.err();
    const ino_t after = testing_support::inodeOf(game.engineSave());
    EXPECT_NE(after, 0u);
    EXPECT_NE(after, before) << "the engine save was not written at the exit";
    const std::string sol = testing_support::fileText(game.engineSave());
    EXPECT_NE(sol.find("probe"), std::string::npos) << sol;
    EXPECT_NE(sol.find("musicVolume"), std::string::npos) << sol;
}

TEST(GameXWindowTest, ClosingTheWindowEndsWithZeroAfterTheEngineSaveIsWritten) {
    REQUIRE_X(x);
    auto game = std::make_unique<ProgramInX>(x, std::vector<std::string>{}, true);
    XClient client(x.name());
    ASSERT_TRUE(client.connected());
    const unsigned long window = game->window(client);
    ASSERT_NE(window, 0u) << game->noWindow();
    ASSERT_TRUE(game->waitForTheHub()) << game->process().err();
    const ino_t before = testing_support::inodeOf(game->engineSave());
    ASSERT_NE(before, 0u);
    client.requestClose(window);
    expectEndedWithZeroAndSaved(*game, before);
}

// "End Game" clicked with the real pointer: where the harness finds the
// buttons in the same game, scaled into the 1280 x 720 window.
TEST(GameXWindowTest, EndGameEndsWithZeroAfterTheEngineSaveIsWritten) {
    REQUIRE_X(x);
    std::optional<harness::TextHit> menu, endGame;
    platform::BitmapDataPtr hubFrame, menuFrame;
    {
        harness::GameHarness offscreen;
        ASSERT_TRUE(offscreen.runUntilStarted());
        offscreen.step(60);
        menu = offscreen.findText("Menu");
        ASSERT_TRUE(menu);
        hubFrame = offscreen.frame();
        ASSERT_TRUE(offscreen.clickText("Menu"));
        offscreen.step(30);
        endGame = offscreen.findText("End Game");
        ASSERT_TRUE(endGame);
        menuFrame = offscreen.frame();
    }
    ASSERT_TRUE(hubFrame && menuFrame);
    ProgramInX game(x, {}, true);
    XClient client(x.name());
    ASSERT_TRUE(client.connected());
    if (!client.canMovePointer()) GTEST_SKIP() << "the display has no XTEST extension";
    const unsigned long window = game.window(client);
    ASSERT_NE(window, 0u) << game.noWindow();
    XClient::Geometry g;
    ASSERT_TRUE(client.geometry(window, g));
    ASSERT_EQ(g.width, 1280);
    ASSERT_TRUE(game.waitForTheHub()) << game.process().err();
    const double scale = 1280.0 / 1920.0;
    auto click = [&](const harness::TextHit& hit) {
        client.pointerClick(window, static_cast<int>(std::lround(hit.centerX() * scale)),
                            static_cast<int>(std::lround(hit.centerY() * scale)));
    };
    // Each click once the window shows the button as the offscreen game did,
    // however long the program takes to get there (it is clicked all the
    // same after a while: the verdict is the program's end).
    auto shownAsOffscreen = [&](const harness::TextHit& hit, const platform::BitmapData& frame) {
        testing_support::waitUntil(
            [&] {
                platform::BitmapDataPtr shown = client.image(window);
                return shown && testing_support::differenceAround(*shown, frame, hit, scale) < 6.0;
            },
            std::chrono::milliseconds(kGenerousMs), std::chrono::milliseconds(100));
    };
    const ino_t before = testing_support::inodeOf(game.engineSave());
    ASSERT_NE(before, 0u);
    shownAsOffscreen(*menu, *hubFrame);
    click(*menu);
    shownAsOffscreen(*endGame, *menuFrame);
    ASSERT_TRUE(game.process().running()) << "ended before End Game";
    click(*endGame);
    expectEndedWithZeroAndSaved(game, before);
}

}  // namespace
