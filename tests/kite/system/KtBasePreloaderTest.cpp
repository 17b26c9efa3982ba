/*
 * Runs a loading screen inside a host preloader on a hand-stepped clock and checks when it lets
 * the game start. The test's screen logs the create, update and destroy calls it receives, and the
 * fixture's frame() moves the clock and then steps the application, which makes the updates
 * arrive. Calling start() on the host marks the end of loading; the host completes once that has
 * happened and the minimum time has also run out. The last test covers a separate helper that
 * wraps picture data in a bitmap.
 */
#include "kite/system/KtBasePreloader.h"

#include "kite/KtMake.h"
#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/app/Lib.h"
#include "platform/app/Preloader.h"
#include "platform/app/Window.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using kite::KtBasePreloader;

namespace {

// A game's loading screen that writes down what the base hands it.
class RecordingPreloader : public KtBasePreloader {
public:
    std::vector<std::string> log;
    std::vector<double> percents;
    // Starts true, so the later check for false also proves that destroy() ran.
    bool onStageAtDestroy = true;

    void create() override {
        log.push_back(stage() ? "create on stage" : "create off stage");
        if (stage()) {
            scaleModeAtCreate = stage()->scaleMode();
            alignAtCreate = stage()->align();
        }
    }
    void update(double percent) override {
        percents.push_back(percent);
        log.push_back("update");
    }
    void destroy() override {
        onStageAtDestroy = parent() != nullptr;
        log.push_back("destroy");
    }
    // Both starting values differ from the NO_SCALE and TOP_LEFT the test expects, so a create()
    // that recorded nothing would fail.
    platform::StageScaleMode scaleModeAtCreate = platform::StageScaleMode::SHOW_ALL;
    platform::StageAlign alignAtCreate = platform::StageAlign::BOTTOM;
};

class KtBasePreloaderTest : public ::testing::Test {
protected:
    std::shared_ptr<platform::SteppedClock> clock = std::make_shared<platform::SteppedClock>();
    std::unique_ptr<platform::Application> app;

    void SetUp() override {
        // The clock goes in before the application is built and comes out after it is gone, so the
        // application runs on stepped time throughout.
        platform::Lib::setClock(clock);
        app = std::make_unique<platform::Application>();
        platform::WindowAttributes a;
        a.width = 64;
        a.height = 48;
        app->createWindow(a);
    }
    void TearDown() override {
        app.reset();
        platform::Lib::setClock(nullptr);
    }

    // One platform frame, `ms` after the previous one.
    void frame(double ms) {
        // Time moves first, so the step already sees the new reading.
        clock->advanceMillis(ms);
        app->step();
    }
};

} // namespace

TEST_F(KtBasePreloaderTest, StaysForItsMinimumTimeReportingTheElapsedFraction) {
    auto screen = kite::make<RecordingPreloader>(1.0);
    // The screen counts as fully loaded from construction, which leaves elapsed time as the only
    // thing to wait for.
    EXPECT_TRUE(screen->_loaded);
    EXPECT_DOUBLE_EQ(screen->_percent, 1);
    platform::Preloader host(screen);
    ASSERT_EQ(screen->log, (std::vector<std::string>{"create on stage"}));
    EXPECT_EQ(screen->scaleModeAtCreate, platform::StageScaleMode::NO_SCALE);
    EXPECT_EQ(screen->alignAtCreate, platform::StageAlign::TOP_LEFT);
    bool gameStarted = false;
    host.onComplete.add([&] { gameStarted = true; });

    // Loading ends at once; the screen holds the game back until its time is up.
    host.start();
    EXPECT_FALSE(host.complete());
    for (int i = 0; i < 3; ++i) frame(250);
    EXPECT_EQ(screen->percents, (std::vector<double>{0.25, 0.5, 0.75}));
    EXPECT_NE(screen->parent(), nullptr);
    EXPECT_FALSE(gameStarted);

    // 750 + 249 = 999 ms, one short of the minimum; the next 1 ms frame reaches 1000 and finishes.
    frame(249);
    EXPECT_NE(screen->parent(), nullptr);
    EXPECT_FALSE(screen->_destroyed);
    frame(1);
    EXPECT_DOUBLE_EQ(screen->percents.back(), 1.0);
    EXPECT_TRUE(screen->_destroyed);
    EXPECT_EQ(screen->parent(), nullptr);
    EXPECT_FALSE(screen->onStageAtDestroy);
    EXPECT_TRUE(gameStarted);
    EXPECT_TRUE(host.complete());
    EXPECT_EQ(screen->log.back(), "destroy");

    // Nothing after the finishing frame.
    size_t seen = screen->log.size();
    frame(250);
    EXPECT_EQ(screen->log.size(), seen);
}

TEST_F(KtBasePreloaderTest, NoMinimumTimeFinishesInTheFirstFrame) {
    // Zero and negative minimums both have to report 1.0 in the first frame, not an infinite or
    // negative fraction.
    for (double minTime : {0.0, -2.0}) {
        auto screen = kite::make<RecordingPreloader>(minTime);
        platform::Preloader host(screen);
        std::vector<std::string> order;
        // The listener copies the log while UNLOAD is being dispatched, so an order without
        // "destroy" shows that destroy() comes after the event.
        screen->addEventListener(platform::Event::UNLOAD, [&](platform::Event&) {
            order = screen->log;
            order.push_back("unload");
        });
        host.start();
        frame(16);
        EXPECT_EQ(screen->percents, (std::vector<double>{1.0})) << minTime;
        EXPECT_EQ(order, (std::vector<std::string>{"create on stage", "update", "unload"})) << minTime;
        EXPECT_EQ(screen->log.back(), "destroy") << minTime;
        EXPECT_TRUE(host.complete()) << minTime;
    }
}

TEST_F(KtBasePreloaderTest, ByteCountsNeverReachTheProgress) {
    auto screen = kite::make<RecordingPreloader>(1.0);
    platform::Preloader host(screen);
    // Neither 10 of 10 nor 1 of 100 causes an update; the one recorded value is 500 ms out of
    // 1000.
    host.update(10, 10);
    frame(500);
    host.update(1, 100);
    EXPECT_EQ(screen->percents, (std::vector<double>{0.5}));
}

TEST_F(KtBasePreloaderTest, LoadingThatEndsAfterTheMinimumTimeStartsTheGameAtOnce) {
    auto screen = kite::make<RecordingPreloader>(1.0);
    platform::Preloader host(screen);
    // The platform is still loading for the whole minimum time...
    for (int i = 0; i < 4; ++i) frame(250);
    // ...and the screen has already left, so "complete" has nobody to hold back.
    EXPECT_TRUE(screen->_destroyed);
    EXPECT_EQ(screen->parent(), nullptr);
    EXPECT_FALSE(host.complete());
    // No frame follows, so completion has to happen inside start() itself.
    host.start();
    EXPECT_TRUE(host.complete());
}

TEST_F(KtBasePreloaderTest, CompleteDuringTheMinimumTimeKeepsTheScreenUp) {
    auto screen = kite::make<RecordingPreloader>(1.0);
    platform::Preloader host(screen);
    frame(100);
    host.start();
    EXPECT_NE(screen->parent(), nullptr);
    EXPECT_FALSE(host.complete());
    // The 100 ms before start() count too: 100 + 800 = 900 keeps the screen up, and the last 100
    // completes the second.
    frame(800);
    EXPECT_NE(screen->parent(), nullptr);
    frame(100);
    EXPECT_TRUE(host.complete());
}

// The minimum time runs on the platform's monotonic timer: when that timer
// stands still, the screen stays, however much real time passes.
TEST_F(KtBasePreloaderTest, TimeIsCountedOnThePlatformTimerNotTheWallClock) {
    auto screen = kite::make<RecordingPreloader>(0.001);
    platform::Preloader host(screen);
    host.start();
    // Real time passes, twice the minimum (at least: a pace, not a deadline);
    // the platform's timer does not move.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Frames without clock movement still call update, each with 0.0; one further millisecond
    // meets the 0.001 s minimum.
    for (int i = 0; i < 5; ++i) frame(0);
    EXPECT_EQ(screen->percents, std::vector<double>(5, 0.0));
    EXPECT_FALSE(screen->_destroyed);
    frame(1);
    EXPECT_TRUE(screen->_destroyed);
}

TEST_F(KtBasePreloaderTest, CreateBitmapHandsTheBitmapToTheCallback) {
    auto picture = platform::BitmapData::create(3, 2, true, 0xFF00FF00);
    kite::KtBitmapDataClass cls{"game.Picture", [picture] { return picture; }};
    std::shared_ptr<platform::Bitmap> handed;
    auto bitmap = KtBasePreloader::createBitmap(cls, [&](const std::shared_ptr<platform::Bitmap>& b) { handed = b; });
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(handed, bitmap);
    EXPECT_EQ(bitmap->bitmapData(), picture);
    EXPECT_FALSE(bitmap->smoothing());

    // Data that yields no picture still gives a bitmap, only with null contents, and a null
    // callback is accepted.
    kite::KtBitmapDataClass none{"game.NotAPicture", [] { return platform::BitmapDataPtr(); }};
    auto empty = KtBasePreloader::createBitmap(none, nullptr);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->bitmapData(), nullptr);
}
