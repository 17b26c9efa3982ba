/*
 * Runs a real KtGame inside a platform window for 30 frames and checks that the window's own frame
 * event drives updates and draws. A stepped clock replaces real time, and a listener on the stage
 * moves it, so the counts do not depend on the machine's speed. The clock is set before the
 * application is created and removed only after it is destroyed.
 */
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtMake.h"
#include "kite/KtObject.h"
#include "kite/KtState.h"
#include "kite/KtStatics.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/util/_KtSave/KtSharedObject.h"
#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/app/Lib.h"
#include "platform/app/Window.h"
#include "platform/display/SharedObject.h"
#include "platform/display/Stage.h"
#include "support/EngineSaveSandbox.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using kite::KtG;
using kite::KtGame;

namespace {

class CountingState : public kite::KtState {
public:
    int updates = 0;
    int draws = 0;
    void update(double elapsed) override {
        ++updates;
        KtState::update(elapsed);
    }
    void draw() override {
        ++draws;
        KtState::draw();
    }
};

} // namespace

// The loop on the platform's own window: its "enterFrame" drives the game.
TEST(KtGameWindowTest, RunsOnThePlatformWindowWithASteppedClock) {
    testing_support::EngineSaveSandbox save;
    kite::resetStatics();

    auto clock = std::make_shared<platform::SteppedClock>();
    platform::Lib::setClock(clock);
    {
        platform::Application app;
        platform::WindowAttributes a;
        // 320x180 is 1920x1080 divided by 6, so the ratio matches and no margin is left at the
        // sides.
        a.width = 320;
        a.height = 180;
        platform::Window& window = app.createWindow(a);
        window.stage()->addEventListener("enterFrame", [&](platform::Event&) { clock->advanceMillis(17); });

        std::shared_ptr<CountingState> state;
        // The factory stores the new state in the outer variable as it returns it, so the test
        // counts on the very object the game runs.
        auto game = KtGame::create(1920, 1080, 60, 60, true, false, [&] { return state = kite::make<CountingState>(); });
        platform::Lib::current()->addChild(game);
        ASSERT_TRUE(state);
        EXPECT_EQ(app.runFrames(30), 30);
        // The clock moves 17 ms a frame, so every frame steps once and draws once.
        EXPECT_GE(state->updates, 29);
        EXPECT_LE(state->updates, 30);
        EXPECT_EQ(state->draws, 30);
        ASSERT_TRUE(KtG::camera);
        EXPECT_EQ(KtG::camera->width, 1920);
        EXPECT_EQ(KtG::renderTile, window.contextType() != "software");
        EXPECT_EQ(game->x(), 0); // 320x180 shows the whole canvas
        // The game is detached and the global reference dropped while the application still
        // exists.
        platform::Lib::current()->removeChild(game);
        KtG::game = nullptr;
    }
    platform::Lib::setClock(nullptr);
    kite::resetStatics();
}
