#pragma once

#include "game/Data.h"
#include "game/QuorletGame.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtMake.h"
#include "kite/KtState.h"
#include "kite/input/mouse/KtMouse.h"
#include "platform/app/Lib.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "support/OffscreenGame.h"
#include "support/StorageSandbox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace creator_test {

// A real game of 1920 x 1080 on an offscreen stage with the shipped assets,
// the game's statics and database, saves in a folder of the test's own; the
// mouse is moved and pressed through the stage's events, one step per frame.
class CreatorGameTest : public ::testing::Test {
protected:
    testing_support::StorageSandbox storage;
    std::unique_ptr<testing_support::OffscreenGame> game;
    // The best totals the game starts with (they lock and unlock menu items).
    game::QuorletStats best;

    void TearDown() override {
        game.reset();
        game::QuorletGame::initStatics();
    }

    // Starts the game on a state (an empty one by default).
    bool start(testing_support::OffscreenGame::StateFactory first = nullptr,
               const std::string& contextType = "software") {
        if (!first) first = [] { return kite::make<kite::KtState>(); };
        game = std::make_unique<testing_support::OffscreenGame>(1920, 1080, contextType, std::move(first), [this] {
            game::QuorletGame::initStatics();
            game::QuorletGame::bestStats = best;
            game::Data::load(game::Data::builtInText());
        });
        if (!game->ok()) return false;
        game->step();
        return true;
    }
    kite::KtState& state() { return *game->game()._state; }

    platform::Stage& stage() { return *platform::Lib::current()->stage(); }
    void moveTo(double x, double y) { stage().setMousePosition(x, y); }
    void mouseEvent(const char* type) {
        platform::MouseEvent e(type);
        stage().dispatchEvent(e);
    }
    // Each of these runs one step after the event.
    void press(double x, double y) {
        moveTo(x, y);
        mouseEvent(platform::MouseEvent::MOUSE_DOWN);
        game->step();
    }
    void dragTo(double x, double y) {
        moveTo(x, y);
        game->step();
    }
    void release(double x, double y) {
        moveTo(x, y);
        mouseEvent(platform::MouseEvent::MOUSE_UP);
        game->step();
    }
    void step(int frames = 1) { game->step(frames); }
};

} // namespace creator_test
