#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/KtGame.h"
#include "kite/KtObject.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/system/scaleModes/BaseScaleMode.h"
#include "kite/math/KtPoint.h"
#include "kite/util/_KtSave/KtSharedObject.h"
#include "platform/app/AssetLibrary.h"
#include "platform/app/Assets.h"
#include "platform/app/Clock.h"
#include "platform/app/Lib.h"
#include "platform/display/SharedObject.h"

#include "../InputWindowFixture.h"
#include "support/EngineSaveSandbox.h"
#include "support/Statics.h"
#include "support/TempDir.h"

using namespace kite;

namespace {

// The whole game on a real 320 x 180 window: a sixth of the 1920 x 1080
// canvas. Input comes as SDL events; frames are read back.
class KtMouseWindowTest : public InputWindowFixture {
protected:
    testing_support::EngineSaveSandbox save;
    std::shared_ptr<platform::SteppedClock> clock = std::make_shared<platform::SteppedClock>();
    std::shared_ptr<KtGame> game;

    void SetUp() override {
        testing_support::resetStatics();
        platform::Assets::registerLibrary("default",
                                          platform::AssetLibrary::fromManifestFile("manifest/default.json"));
        platform::Lib::setClock(clock);
        openWindow(320, 180);
        window->setKeepFrames(true);
        stage().addEventListener("enterFrame", [this](platform::Event&) { clock->advanceMillis(17); });
        game = KtGame::create(1920, 1080, 60, 60, true, false);
        platform::Lib::current()->addChild(game);
        app->step();
        // The cursor is judged against a white canvas.
        KtG::cameras->set_bgColor(0xFFFFFFFF);
        app->step();
    }
    void TearDown() override {
        platform::Lib::current()->removeChild(game);
        game = nullptr;
        app = nullptr;
        testing_support::resetStatics();
    }
    const KtMousePtr& mouse() { return KtG::get_mouse(); }
    uint32_t pixel(int x, int y) { return window->lastFrame()->getPixel32(x, y) | 0xFF000000u; }
    bool isBackground(int x, int y) { return pixel(x, y) == 0xFFFFFFFFu; }
};

} // namespace

TEST_F(KtMouseWindowTest, PositionsThroughTheScaleModeAndTheCameraZoom) {
    ASSERT_NEAR(KtG::scaleMode->scale->get_x(), 1.0 / 6, 1e-12);
    pushMotion(160, 90);
    app->step();
    EXPECT_EQ(mouse()->screenX, 960);
    EXPECT_EQ(mouse()->screenY, 540);
    EXPECT_EQ(mouse()->x, 960);
    EXPECT_DOUBLE_EQ(game->_inputContainer->x(), 160);

    KtG::camera->zoom = 2;
    pushMotion(0, 0);
    app->step();
    EXPECT_EQ(mouse()->screenX, 480);
    EXPECT_EQ(mouse()->screenY, 270);
    pushMotion(320, 180);
    app->step();
    EXPECT_EQ(mouse()->screenX, 1440);
    EXPECT_EQ(mouse()->screenY, 810);
}

TEST_F(KtMouseWindowTest, ButtonsAndTheWheelFromTheWindow) {
    pushButton(true, SDL_BUTTON_LEFT, 50, 30);
    app->step();
    EXPECT_TRUE(mouse()->get_justPressed());
    EXPECT_DOUBLE_EQ(mouse()->leftButton()->justPressedPosition->get_x(), 300);
    EXPECT_DOUBLE_EQ(mouse()->leftButton()->justPressedPosition->get_y(), 180);
    pushButton(true, SDL_BUTTON_RIGHT, 50, 30);
    pushWheel(2);
    app->step();
    EXPECT_TRUE(mouse()->get_pressed());
    EXPECT_FALSE(mouse()->get_justPressed());
    EXPECT_TRUE(mouse()->rightButton()->get_justPressed());
    EXPECT_EQ(mouse()->wheel, 2);
    pushButton(false, SDL_BUTTON_LEFT, 60, 40);
    app->step();
    EXPECT_TRUE(mouse()->get_justReleased());
    EXPECT_EQ(mouse()->wheel, 0);
}

// The arrow is drawn at the pointer, over the game, with its tip on the hot
// spot; hidden it is gone, replaced the new image shows.
TEST_F(KtMouseWindowTest, TheCursorImageShownHiddenAndReplaced) {
    pushMotion(100, 60);
    app->step();
    EXPECT_FALSE(isBackground(101, 61)); // the arrow's rim beside the tip
    EXPECT_FALSE(isBackground(104, 70)); // inside the arrow
    EXPECT_TRUE(isBackground(99, 59));   // up and left of the hot spot
    EXPECT_TRUE(isBackground(122, 61));  // the clear corner of the image

    pushMotion(200, 100);
    app->step();
    EXPECT_TRUE(isBackground(101, 61));
    EXPECT_FALSE(isBackground(201, 101));

    mouse()->set_visible(false);
    app->step();
    EXPECT_TRUE(isBackground(201, 101));
    EXPECT_TRUE(isBackground(204, 110));

    mouse()->set_visible(true);
    auto red = std::make_shared<platform::BitmapData>(6, 6, true, 0xFFFF0000);
    mouse()->load(red, 1, -3, -3);
    app->step();
    EXPECT_EQ(pixel(199, 99), 0xFFFF0000u); // centred on the hot spot
    EXPECT_EQ(pixel(202, 102), 0xFFFF0000u);
    EXPECT_TRUE(isBackground(204, 110));     // no arrow left behind
}

TEST_F(KtMouseWindowTest, VolumeKeysFromTheWindow) {
    KtG::sound->set_volume(0.5);
    pushKey(true, SDLK_EQUALS);
    app->step();
    pushKey(false, SDLK_EQUALS);
    app->step();
    EXPECT_DOUBLE_EQ(KtG::sound->get_volume(), 0.6);
    // Pushed together, the press and the release reach two steps.
    pushKey(true, SDLK_KP_MINUS);
    pushKey(false, SDLK_KP_MINUS);
    app->step();
    EXPECT_DOUBLE_EQ(KtG::sound->get_volume(), 0.6);
    app->step();
    EXPECT_DOUBLE_EQ(KtG::sound->get_volume(), 0.5);
    pushKey(true, SDLK_0, KMOD_LCTRL);
    pushKey(false, SDLK_0, KMOD_LCTRL);
    app->step();
    app->step();
    EXPECT_TRUE(KtG::sound->muted);
}
