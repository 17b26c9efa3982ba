#pragma once

#include "game/MainState.h"
#include "game/QuorletGame.h"
#include "game/Screens.h"
#include "game/save/FileSystemSave.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtState.h"
#include "kite/KtSubState.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "platform/app/Lib.h"
#include "platform/app/MainThread.h"
#include "platform/display/MovieClip.h"
#include "support/TimeScale.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "support/OffscreenGame.h"
#include "support/StageMouse.h"

#include "../GameTestSupport.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace game_test {

// The hub as the engine's first state in a real game on an offscreen stage of
// the game's size (1920 x 1080), over the test's own storage folder. The mouse
// moves and clicks through the stage's events; one engine step per frame.
class HubTest : public GameTest {
protected:
    void TearDown() override {
        run.reset();
        GameTest::TearDown();
    }

    // Starts the game with a hub (or another first state); the load runs on
    // unless keepLoading.
    void start(bool transIn = false, const std::string& contextType = "software") {
        game::MainState::initStatics();
        run = std::make_unique<testing_support::OffscreenGame>(
            1920, 1080, contextType, [transIn] { return game::newMainState(transIn); },
            [this] { kite::KtG::log->setSink([this](const std::string& m, const kite::LogStyle&) { logged.push_back(m); }); });
        ASSERT_TRUE(run->ok()) << run->why();
    }

    kite::KtGame& game() { return run->game(); }
    std::shared_ptr<kite::KtState> current() { return game()._state; }
    std::shared_ptr<game::MainState> hub() { return std::dynamic_pointer_cast<game::MainState>(current()); }
    // The topmost open substate of the current state, or null.
    std::shared_ptr<kite::KtSubState> top() {
        std::shared_ptr<kite::KtSubState> open = current() ? current()->subState : nullptr;
        while (open && open->subState) open = open->subState;
        return open;
    }

    void step(int frames = 1) { run->step(frames); }
    // Steps, letting the main-thread queue run between them, until done
    // holds (false when it never did within the cap).
    bool stepUntil(const std::function<bool()>& done, int cap = 240) {
        for (int i = 0; i < cap; ++i) {
            if (done()) return true;
            platform::MainThread::runUntilIdle(testing_support::scaledMs(testing_support::kGenerousMs));
            step();
        }
        return done();
    }
    bool settle() {
        return stepUntil([this] { return hub() && hub()->quorletsLoaded; });
    }

    platform::Stage& stage() { return test_support::currentStage(); }
    void moveTo(double x, double y) { test_support::stageMouseMove(x, y); }
    void mouse(const char* type) { test_support::stageMouseEvent(type); }
    void click(double x, double y) { test_support::stageClick(x, y, [this] { step(); }); }
    template <class T>
    void clickCentre(const T& object) {
        click(object.get_x() + object.get_width() / 2, object.get_y() + object.get_height() / 2);
    }

    std::unique_ptr<testing_support::OffscreenGame> run;
};

} // namespace game_test
