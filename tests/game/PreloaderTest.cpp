#include "game/ApplicationMain.h"
#include "game/GemMask.h"
#include "game/Preloader.h"
#include "harness/GameHarness.h"
#include "kite/KtMake.h"
#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/app/Lib.h"
#include "platform/app/Preloader.h"
#include "platform/app/Window.h"
#include "platform/display/Stage.h"
#include "support/Artefacts.h"
#include "support/OffscreenGame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::uint32_t rgb(const platform::BitmapData& frame, int x, int y) { return frame.getPixel32(x, y) & 0xFFFFFF; }

class PreloaderTest : public ::testing::Test {
protected:
    harness::GameHarness game;
    std::shared_ptr<game::Preloader> preloader;

    void SetUp() override {
        game.step();
        preloader = game::ApplicationMain::preloaderDisplay();
        ASSERT_TRUE(preloader);
        ASSERT_TRUE(preloader->buffer);
    }
    platform::Stage& stage() { return *game.window().stage(); }
};

TEST_F(PreloaderTest, LaidOutInTheWindow) {
    const auto& gem = preloader->gemMask;
    ASSERT_TRUE(gem && gem->bitmapData());
    EXPECT_EQ(gem->bitmapData()->width(), game::GemMask::WIDTH);
    EXPECT_EQ(gem->bitmapData()->height(), game::GemMask::HEIGHT);
    EXPECT_DOUBLE_EQ(gem->x(), 523.5);
    EXPECT_DOUBLE_EQ(gem->y(), 221.5);
    EXPECT_DOUBLE_EQ(preloader->barBack->x(), 528.5);
    EXPECT_DOUBLE_EQ(preloader->barBack->y(), 226.5);
    EXPECT_DOUBLE_EQ(preloader->barBack->scaleX(), 223);
    EXPECT_DOUBLE_EQ(preloader->barBack->scaleY(), 267);
    EXPECT_DOUBLE_EQ(preloader->barStartY, 478.5);
    EXPECT_DOUBLE_EQ(preloader->barHeight, 237);
    EXPECT_NEAR(preloader->eyeLeft->lookDist, 1280 / 5.5 * 0.2, 1e-9);
    EXPECT_NEAR(preloader->eyeLeft->x() + preloader->eyeRight->x(), 1280, 1e-9);
    EXPECT_NEAR(preloader->eyeRight->x() - 640, 0.7 * preloader->eyeRight->width(), 1e-9);
    EXPECT_DOUBLE_EQ(preloader->eyeLeft->y(), preloader->eyeRight->y());
    EXPECT_NEAR(preloader->eyeLeft->y(), 720 - 0.2 * preloader->eyeLeft->height(), 1e-9);
    EXPECT_EQ(preloader->text->defaultTextFormat().size, 72);
    EXPECT_DOUBLE_EQ(preloader->text->y(), 36);
    EXPECT_EQ(preloader->text->text(), "Loading...");
    // Back to front.
    const auto& kids = preloader->buffer->children();
    ASSERT_EQ(kids.size(), 8u);
    EXPECT_EQ(kids[2], preloader->barBack);
    EXPECT_EQ(kids[3], preloader->barFront);
    EXPECT_EQ(kids[4], preloader->gemMask);
    EXPECT_EQ(kids[7], preloader->text);
}

TEST_F(PreloaderTest, TheBarFillsFromTheBottomOfTheGem) {
    preloader->update(0);
    EXPECT_DOUBLE_EQ(preloader->barFront->scaleY(), 0);
    EXPECT_DOUBLE_EQ(preloader->barFront->y(), 478.5);
    preloader->update(1);
    EXPECT_DOUBLE_EQ(preloader->barFront->scaleY(), 237);
    EXPECT_DOUBLE_EQ(preloader->barFront->y(), 478.5 - 237);
}

// Loading is done within the first frames; the bar still takes the second.
TEST_F(PreloaderTest, ProgressIsCappedByTheElapsedTime) {
    game.advance(250);
    const double quarter = preloader->barFront->scaleY() / preloader->barHeight;
    EXPECT_GT(quarter, 0.2);
    EXPECT_LT(quarter, 0.3);
    game.advance(500);
    const double threeQuarters = preloader->barFront->scaleY() / preloader->barHeight;
    EXPECT_GT(threeQuarters, 0.7);
    EXPECT_LT(threeQuarters, 0.8);
    EXPECT_TRUE(game.preloaderShowing());
    ASSERT_TRUE(game.runUntil([&] { return !game.preloaderShowing(); }, 120));
    EXPECT_GE(game.elapsedMs(), 1000);
    EXPECT_LT(game.elapsedMs(), 1100);
    // Released with the screen.
    EXPECT_FALSE(preloader->buffer);
    EXPECT_FALSE(preloader->eyeLeft);
}

TEST_F(PreloaderTest, PupilsFollowTheMouse) {
    auto& eye = *preloader->eyeLeft;
    // Straight above the eye: the pupil at the top, lookDist above the centre.
    stage().setMousePosition(eye.x(), 100);
    eye.update();
    EXPECT_NEAR(eye.front->x(), 0, 1e-9);
    EXPECT_NEAR(eye.front->y(), -eye.lookDist, 1e-9);
    // Exactly at the centre: atan2(0, 0) = 0, the pupil to the right.
    stage().setMousePosition(eye.x(), eye.y());
    eye.update();
    EXPECT_NEAR(eye.front->x(), eye.lookDist, 1e-9);
    EXPECT_NEAR(eye.front->y(), 0, 1e-9);
}

// What the screen shows, read back from the frame, with the mouse at the top
// left: both pupils turn up and left.
TEST_F(PreloaderTest, FrameShowsGradientBodyGemBarEyesAndCaption) {
    game.mouseMove(0, 0);
    game.advance(500);
    platform::BitmapDataPtr frame = game.frame();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width(), 1280);
    ASSERT_EQ(frame->height(), 720);
    testing_support::saveFrame(*frame, testing_support::artefactPath("preloader-half.png").string());

    // Gradient: purple at the top right, pink at the bottom left.
    const std::uint32_t topRight = rgb(*frame, 1275, 5), bottomLeft = rgb(*frame, 3, 715);
    EXPECT_GT(topRight & 0xFF, (topRight >> 16) & 0xFF);          // more blue than red
    EXPECT_GT((bottomLeft >> 16) & 0xFF, bottomLeft & 0xFF);      // more red than blue
    EXPECT_EQ(rgb(*frame, 200, 500), 0xCBBFD2u);                  // the body
    EXPECT_EQ(rgb(*frame, 640, 182), 0x000000u);                  // its outline at the top
    // Inside the gem: the filled lower half in the bar's colour, white above.
    EXPECT_EQ(rgb(*frame, 610, 420), 0x7F5EFBu);
    EXPECT_EQ(rgb(*frame, 610, 300), 0xFFFFFFu);
    // The caption in white.
    bool white = false;
    for (int x = 450; x < 830 && !white; ++x)
        for (int y = 40; y < 110 && !white; ++y) white = rgb(*frame, x, y) == 0xFFFFFF;
    EXPECT_TRUE(white);
    // The left pupil looks up and left, so the eyeball's lower right is white.
    auto& eye = *preloader->eyeLeft;
    EXPECT_LT(eye.front->x(), 0);
    EXPECT_LT(eye.front->y(), 0);
    EXPECT_EQ(rgb(*frame, int(eye.x() + eye.width() * 0.3), int(eye.y() + 10)), 0xFFFFFFu);
}

} // namespace

namespace {

// The screen on a window of the game's size, fed by the platform's preloader
// as the entry feeds it, with the loading held back by the test.
class SlowLoadTest : public ::testing::Test {
protected:
    std::shared_ptr<platform::SteppedClock> clock = std::make_shared<platform::SteppedClock>();
    std::unique_ptr<platform::Application> app;
    std::shared_ptr<game::Preloader> screen;
    std::unique_ptr<platform::Preloader> host;
    bool completed = false;

    void SetUp() override {
        platform::Lib::setClock(clock);
        app = std::make_unique<platform::Application>();
        app->createWindow(game::ApplicationMain::windowAttributes());
        screen = kite::make<game::Preloader>();
        host = std::make_unique<platform::Preloader>(screen);
        host->onComplete.add([this] { completed = true; });
    }
    void TearDown() override {
        host.reset();
        screen.reset();
        app.reset();
        platform::Lib::setClock(nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->advanceMillis(1000.0 / 60);
            app->step();
        }
    }
    double shown() const { return screen->barFront ? screen->barFront->scaleY() / screen->barHeight : -1; }
};

TEST_F(SlowLoadTest, TheScreenStaysUntilTheLibrariesHaveLoaded) {
    host->update(0, 4);
    frames(90);
    EXPECT_DOUBLE_EQ(shown(), 0);
    host->update(1, 4);
    frames(1);
    EXPECT_DOUBLE_EQ(shown(), 0.25);
    host->update(3, 4);
    frames(60);
    EXPECT_DOUBLE_EQ(shown(), 0.75);
    EXPECT_TRUE(screen->parent());
    EXPECT_FALSE(completed);

    host->update(4, 4);
    host->start();
    frames(1);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(screen->parent());
    EXPECT_FALSE(screen->buffer);
}

// Loaded at once, the bar still takes the second to fill.
TEST_F(SlowLoadTest, ALoadDoneAtOnceStillShowsTheSecond) {
    host->update(1, 1);
    host->start();
    frames(30);
    EXPECT_NEAR(shown(), 0.5, 0.02);
    EXPECT_FALSE(completed);
    frames(31);
    EXPECT_TRUE(completed);
}

} // namespace
