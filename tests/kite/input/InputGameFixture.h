#pragma once

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtMake.h"
#include "kite/KtObject.h"
#include "kite/KtState.h"
#include "kite/KtStatics.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/util/_KtSave/KtSharedObject.h"
#include "platform/app/AssetLibrary.h"
#include "platform/app/Assets.h"
#include "platform/app/Lib.h"
#include "platform/app/PlatformStatics.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SharedObject.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "support/EngineSaveSandbox.h"
#include "support/Statics.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// A whole game on a stage of its own, made the application's stage so the
// keyboard and the mouse listen to it; frames are sent by hand with a
// scripted clock of one step per frame.
class InputGameFixture : public ::testing::Test {
protected:
    testing_support::EngineSaveSandbox save;
    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<platform::MovieClip> root;
    std::shared_ptr<kite::KtGame> game;
    int64_t now = 0;

    void SetUp() override {
        testing_support::resetStatics();
        platform::Assets::registerLibrary("default",
                                          platform::AssetLibrary::fromManifestFile("manifest/default.json"));
        stage = platform::Stage::create(1920, 1080);
        root = std::make_shared<platform::MovieClip>();
        stage->addChild(root);
        platform::Lib::setCurrent(root);
    }
    void TearDown() override {
        kite::resetStatics(); // destroys the managers: they leave the stage
        platform::Lib::setCurrent(nullptr);
        platform::resetStatics();
    }

    void startGame() {
        game = kite::KtGame::create(1920, 1080, 60, 60, true, false);
        game->getTimer = [this] { return now; };
        root->addChild(game);
    }
    // One frame: one step and one draw.
    void frame() {
        now += 17;
        platform::Event e(platform::Event::ENTER_FRAME);
        stage->dispatchEvent(e);
    }
    void mouseEvent(const char* type, int delta = 0) {
        platform::MouseEvent e(type);
        e.delta = delta;
        stage->dispatchEvent(e);
    }
    void keyEvent(bool down, int keyCode, uint32_t charCode = 0) {
        platform::KeyboardEvent e(down ? platform::KeyboardEvent::KEY_DOWN : platform::KeyboardEvent::KEY_UP);
        e.keyCode = keyCode;
        e.charCode = charCode;
        stage->dispatchEvent(e);
    }
    const std::shared_ptr<kite::KtMouse>& mouse() const { return kite::KtG::get_mouse(); }
};
