// A click whose press and release arrive together (a touchpad's tap, a remote
// desktop, XTest) works as a slow one does: in the game offscreen with both
// SDL events in one batch, and in the real program on a real X server with
// and without a window manager.

#include "harness/GameHarness.h"
#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "support/Artefacts.h"
#include "support/OffscreenGame.h"
#include "support/ChildProcess.h"
#include "support/ProcessReport.h"
#include "support/SdlEvents.h"
#include "support/TempDir.h"
#include "support/TimeScale.h"
#include "support/XClient.h"
#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <thread>


namespace {

using testing_support::ChildProcess;
using testing_support::XClient;
using testing_support::XDisplay;

// Motion, press and release onto the text's middle, pushed in one batch, then
// a turn of the loop that runs no engine step.
bool tapText(harness::GameHarness& game, const std::string& text) {
    const std::optional<harness::TextHit> hit = game.findText(text);
    if (!hit) return false;
    int x = 0, y = 0;
    game.toWindow(hit->centerX(), hit->centerY(), x, y);
    const Uint32 id = SDL_GetWindowID(game.window().sdlWindow());
    sdl_events::push(sdl_events::motion(id, x, y));
    sdl_events::push(sdl_events::button(id, true, SDL_BUTTON_LEFT, x, y));
    sdl_events::push(sdl_events::button(id, false, SDL_BUTTON_LEFT, x, y));
    game.app().step();
    return true;
}

TEST(QuickClickTest, APressAndReleaseInOneBatchClickMenuCreateQuorletAndCancel) {
    harness::GameHarness game;
    ASSERT_TRUE(game.runUntilStarted());
    game.step(60);
    ASSERT_TRUE(tapText(game, "Menu"));
    EXPECT_TRUE(game.runUntilText("End Game", 60)) << "the menu did not open";
    ASSERT_TRUE(tapText(game, "Close"));
    ASSERT_TRUE(game.runUntil([&] { return !game.findText("End Game"); }, 60)) << "the menu did not close";
    game.step(30);
    ASSERT_TRUE(tapText(game, "Create Quorlet"));
    EXPECT_TRUE(game.runUntilText("Cancel", 120)) << "the creator did not open";
    game.step(30);
    ASSERT_TRUE(tapText(game, "Cancel"));
    EXPECT_TRUE(game.runUntil([&] { return !game.findText("Cancel") && game.findText("Create Quorlet"); }, 120))
        << "the creator did not close";
}

// Mean difference per channel of two frames of one size, over every pixel.
double quickMeanDifference(const platform::BitmapData& a, const platform::BitmapData& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const std::uint32_t p = a.getPixel32(x, y), q = b.getPixel32(x, y);
            for (int shift = 0; shift < 24; shift += 8)
                sum += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
        }
    return sum / (3.0 * a.width() * a.height());
}

struct WindowSystemCase {
    const char* name;
    XDisplay::WindowManager wm;
};

class QuickClickInX : public testing::TestWithParam<WindowSystemCase> {};

TEST_P(QuickClickInX, AnXTestPressAndReleaseSentBackToBackOpenTheMenu) {
    // The hub as the same game draws it offscreen with the pointer on
    // "Menu", with the menu closed and open.
    platform::BitmapDataPtr closed, open;
    harness::TextHit menu;
    {
        harness::GameHarness offscreen;
        ASSERT_TRUE(offscreen.runUntilStarted());
        offscreen.step(60);
        const auto hit = offscreen.findText("Menu");
        ASSERT_TRUE(hit);
        menu = *hit;
        offscreen.mouseMove(menu.centerX(), menu.centerY());
        offscreen.step(60);
        closed = offscreen.frame();
        offscreen.mouseDown(menu.centerX(), menu.centerY());
        offscreen.mouseUp(menu.centerX(), menu.centerY());
        ASSERT_TRUE(offscreen.runUntilText("End Game", 60));
        offscreen.step(60);
        open = offscreen.frame();
        ASSERT_TRUE(closed && open);
        ASSERT_GT(quickMeanDifference(*closed, *open), 5.0) << "the open menu should change the picture";
    }

    XDisplay x(GetParam().wm);
    if (!x.available()) GTEST_SKIP() << x.whyUnavailable();
    testing_support::TempDir home;
    ChildProcess program(testing_support::gameProgram(), {},
                         {{"DISPLAY", x.name()}, {"SDL_VIDEODRIVER", "x11"}, {"XDG_DATA_HOME", home.str()}});
    XClient client(x.name());
    ASSERT_TRUE(client.connected());
    if (!client.canMovePointer()) GTEST_SKIP() << "the display has no XTEST extension";
    const unsigned long window = client.waitForWindow("Quorlet Brindory", testing_support::kGenerousMs);
    ASSERT_NE(window, 0u) << program.err() << testing_support::processReport(program.pid(), x.name());
    XClient::Geometry g;
    ASSERT_TRUE(client.geometry(window, g));
    ASSERT_EQ(g.width, closed->width());
    ASSERT_EQ(g.height, closed->height());

    // Which of the two pictures the window shows, once it shows one of them.
    enum class Shows { NEITHER, CLOSED, OPEN };
    auto shows = [&] {
        platform::BitmapDataPtr shown = client.image(window);
        if (!shown || shown->width() != open->width() || shown->height() != open->height()) return Shows::NEITHER;
        const double toClosed = quickMeanDifference(*shown, *closed), toOpen = quickMeanDifference(*shown, *open);
        if (std::min(toClosed, toOpen) > 6.0) return Shows::NEITHER;
        return toOpen < toClosed ? Shows::OPEN : Shows::CLOSED;
    };
    auto waitFor = [&](Shows what, int baseMs) {
        bool seen = false;
        testing_support::waitUntil([&] { return (seen = shows() == what) || !program.running(); },
                                   std::chrono::milliseconds(baseMs), std::chrono::milliseconds(50));
        return seen;
    };
    const double scale = static_cast<double>(g.width) / 1920.0;
    client.movePointer(window, static_cast<int>(std::lround(menu.centerX() * scale)),
                       static_cast<int>(std::lround(menu.centerY() * scale)));
    // Past the loading screen, the pointer on "Menu". A menu that does not
    // open stays closed for ever, so that wait is generous too.
    ASSERT_TRUE(waitFor(Shows::CLOSED, testing_support::kGenerousMs)) << program.err();
    client.pointerTap();
    const bool opened = waitFor(Shows::OPEN, testing_support::kGenerousMs);
    if (platform::BitmapDataPtr shown = client.image(window))
        testing_support::saveFrame(
            *shown, testing_support::artefactPath(std::string("quick-click-") + GetParam().name + ".png").string());
    EXPECT_TRUE(opened) << "the menu did not open\n" << program.err();
    EXPECT_TRUE(program.running()) << program.err();
}

INSTANTIATE_TEST_SUITE_P(, QuickClickInX,
                         testing::Values(WindowSystemCase{"WithoutWindowManager", XDisplay::NoWindowManager},
                                         WindowSystemCase{"WithOpenbox", XDisplay::WithWindowManager}),
                         [](const testing::TestParamInfo<WindowSystemCase>& info) { return info.param.name; });

} // namespace
