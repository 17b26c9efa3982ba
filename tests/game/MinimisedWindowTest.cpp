// The game's window minimised (by a window manager) or taken off the screen
// (by another client, without one) in a real X display: the loop goes on
// stepping but draws nothing, and draws again at once when the window is
// back.

#include "harness/GameHarness.h"
#include "kite/KtG.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "platform/app/Window.h"
#include "support/Artefacts.h"
#include "support/TimeScale.h"
#include "support/XClient.h"
#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

namespace {

using testing_support::XClient;
using testing_support::XDisplay;

void writePng(const platform::BitmapDataPtr& img, const std::string& name) {
    if (!img) return;
    const auto bytes = img->encode(img->rect());
    std::ofstream(testing_support::artefactPath(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct AwayCase {
    const char* name;
    XDisplay::WindowManager wm;
    // How the other client takes the window away: a minimise through the
    // window manager, or an unmap where there is none to minimise it.
    bool iconify;
};

void PrintTo(const AwayCase& c, std::ostream* os) { *os << c.name; }

class MinimisedWindowTest : public ::testing::TestWithParam<AwayCase> {
protected:
    std::unique_ptr<XDisplay> x;
    std::unique_ptr<harness::GameHarness> game;
    std::unique_ptr<XClient> other;
    unsigned long window = 0;
    int steps = 0, draws = 0;

    void SetUp() override {
        x = std::make_unique<XDisplay>(GetParam().wm);
        if (!x->available()) GTEST_SKIP() << x->whyUnavailable();
        x->use();
        game = std::make_unique<harness::GameHarness>();
        ASSERT_TRUE(game->runUntilStarted());
        ASSERT_TRUE(game->runUntilText("Menu"));
        other = std::make_unique<XClient>(x->name());
        ASSERT_TRUE(other->connected());
        window = XClient::windowOf(game->window().sdlWindow());
        ASSERT_NE(window, 0u);
        kite::KtG::signals->postUpdate->add([this] { ++steps; });
        kite::KtG::signals->postDraw->add([this] { ++draws; });
    }

    void TearDown() override {
        other.reset();
        game.reset();
        x.reset();
    }

    // Frames, a short pause between them so the X server answers meanwhile,
    // until done holds; bounded on the suite's time scale from the start of
    // this wait, as the server's answer takes wall-clock time.
    bool framesUntil(const std::function<bool()>& done) {
        const auto deadline = testing_support::deadlineIn(std::chrono::seconds(10));
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            game->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

TEST_P(MinimisedWindowTest, NothingIsDrawnWhileAwayTheLoopStepsOnAndDrawsAtOnceWhenBack) {
    platform::Window& w = game->window();
    ASSERT_TRUE(w.shown());
    frames(5);
    ASSERT_GT(draws, 0);

    if (GetParam().iconify) other->iconify(window);
    else other->unmap(window);
    ASSERT_TRUE(framesUntil([&] { return !w.shown(); })) << "the window never went away";

    const std::uint64_t drawnBefore = w.drawnFrames();
    const int stepsBefore = steps, drawsBefore = draws;
    frames(60);
    EXPECT_EQ(w.drawnFrames(), drawnBefore) << "frames drawn while the window is away";
    EXPECT_EQ(draws, drawsBefore) << "engine draws while the window is away";
    EXPECT_GE(steps - stepsBefore, 60) << "the game paused";
    EXPECT_FALSE(kite::KtG::autoPause);

    other->map(window);
    ASSERT_TRUE(framesUntil([&] { return w.shown(); })) << "the window never came back";
    game->step();
    EXPECT_GT(w.drawnFrames(), drawnBefore) << "no frame drawn at once after the restore";
    EXPECT_GT(draws, drawsBefore);
    frames(5);
    // The hub shows again in the window: its sky blue at the top middle.
    EXPECT_TRUE(framesUntil([&] {
        platform::BitmapDataPtr image = other->image(window);
        if (!image || image->width() < 100 || image->height() < 100) return false;
        const std::uint32_t p = image->getPixel32(image->width() / 2, image->height() / 8);
        return ((p >> 16) & 0xFF) > 100 && ((p >> 8) & 0xFF) > 150 && (p & 0xFF) > 200;
    })) << "the window does not show the hub after the restore";
    writePng(other->image(window), std::string("minimised-") + GetParam().name + "-restored.png");
}

INSTANTIATE_TEST_SUITE_P(Away, MinimisedWindowTest,
                         ::testing::Values(AwayCase{"MinimisedUnderOpenbox", XDisplay::WithWindowManager, true},
                                           AwayCase{"UnmappedWithoutWindowManager", XDisplay::NoWindowManager, false}),
                         [](const ::testing::TestParamInfo<AwayCase>& info) { return std::string(info.param.name); });

} // namespace
