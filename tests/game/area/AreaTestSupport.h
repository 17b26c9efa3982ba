#pragma once

#include "game/Data.h"
#include "game/QuorletGame.h"
#include "game/Screens.h"
#include "game/area/AbstractAreaState.h"
#include "game/area/InteractiveQuorlet.h"
#include "game/area/QuorletOption.h"
#include "game/area/UnlockSubstate.h"
#include "game/ui/Button.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/KtState.h"
#include "kite/KtSubState.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "platform/app/Lib.h"
#include "platform/app/MainThread.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "support/OffscreenGame.h"
#include "support/StageMouse.h"
#include "support/StorageSandbox.h"
#include "support/TimeScale.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace area_test {

// One quorlet as the test wants it: where it works, its points and the size
// of its plain picture (0 x 0: no picture at all).
struct QuorletSpec {
    game::QuorletLocation location = game::QuorletLocation::NONE;
    game::QuorletStats stats;
    int width = 60, height = 40;
    uint32_t color = 0xFF2060C0;
};

// An area screen as the first state of a real game of 1920 x 1080 on an
// offscreen stage, over the model the test gives; the mouse moves and clicks
// through the stage's events, one engine step per frame.
class AreaTest : public ::testing::Test {
protected:
    testing_support::StorageSandbox storage;
    std::unique_ptr<testing_support::OffscreenGame> game;
    std::vector<game::QuorletPtr> quorlets;
    std::vector<std::string> logged;

    void TearDown() override {
        game.reset();
        game::QuorletGame::initStatics();
    }

    // Boots on an empty state, sets the model up and switches to the area, as
    // the hub does.
    bool start(std::shared_ptr<kite::KtState> (*factory)(), const std::vector<QuorletSpec>& specs = {},
               game::QuorletStats best = {}, const std::string& contextType = "software") {
        game = std::make_unique<testing_support::OffscreenGame>(
            1920, 1080, contextType, [] { return kite::make<kite::KtState>(); },
            [this] {
                kite::KtG::log->setSink([this](const std::string& m, const kite::LogStyle&) { logged.push_back(m); });
                game::QuorletGame::initStatics();
                game::Data::load(game::Data::builtInText());
            });
        if (!game->ok()) return false;
        game->step();
        quorlets.clear();
        int n = 0;
        for (const QuorletSpec& spec : specs) {
            auto q = std::make_shared<game::QuorletRecord>();
            q->id = "{AREA0000-0000-4000-8000-00000000000" + std::to_string(n++) + "}";
            q->location = spec.location;
            q->stats = spec.stats;
            if (spec.width > 0 && spec.height > 0)
                q->sprite = kite::make<kite::KtSprite>(
                    0.0, 0.0, platform::BitmapData::create(spec.width, spec.height, true, spec.color));
            quorlets.push_back(q);
        }
        game::QuorletGame::quorletList = quorlets;
        game::QuorletGame::bestStats = best;
        game::QuorletGame::calculateStats();
        game::QuorletGame::loaded = true;
        auto first = current();
        kite::KtG::switchState(factory());
        for (int i = 0; i < 5 && current() == first; ++i) game->step();
        return areaState() != nullptr;
    }

    std::shared_ptr<kite::KtState> current() { return game->game()._state; }
    std::shared_ptr<area::AbstractAreaState> areaState() {
        return std::dynamic_pointer_cast<area::AbstractAreaState>(current());
    }
    std::shared_ptr<kite::KtSubState> top() {
        auto open = current() ? current()->subState : nullptr;
        while (open && open->subState) open = open->subState;
        return open;
    }
    std::shared_ptr<area::UnlockSubstate> unlock() {
        return std::dynamic_pointer_cast<area::UnlockSubstate>(current() ? current()->subState : nullptr);
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            platform::MainThread::runUntilIdle(testing_support::scaledMs(testing_support::kGenerousMs));
            game->step();
        }
    }
    // Steps until the transition in has closed.
    void settle() { step(20); }

    platform::Stage& stage() { return test_support::currentStage(); }
    void moveTo(double x, double y) { test_support::stageMouseMove(x, y); }
    void mouse(const char* type) { test_support::stageMouseEvent(type); }
    void click(double x, double y) { test_support::stageClick(x, y, [this] { step(); }); }
    void clickCentre(const kite::KtObject& object) {
        click(object.get_x() + object.get_width() / 2, object.get_y() + object.get_height() / 2);
    }
    // The card's visible button.
    void clickCard(const area::QuorletOption& card) {
        clickCentre(card.placed ? *card.removeButton : *card.placeButton);
    }
};

} // namespace area_test
