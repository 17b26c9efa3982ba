/*
 * Runs a small game through a state switch and checks that the background colour set in the first
 * state carries over to the camera that replaces the old one. FirstState sets the colour and
 * requests the switch, ENTER_FRAME events on a hand-driven clock carry it out, and the checks go
 * from camera fields down to a rendered pixel. The game has to be on the stage before a frame is
 * dispatched.
 */
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtMake.h"
#include "kite/KtObject.h"
#include "kite/KtState.h"
#include "kite/KtStatics.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "platform/app/Lib.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SoftwareRenderer.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "support/EngineSaveSandbox.h"

#include <gtest/gtest.h>

using kite::KtG;

namespace {

class SecondState : public kite::KtState {};

// Sets the background colour and leaves for the second state at once.
class FirstState : public kite::KtState {
public:
    void create() override { KtG::cameras->set_bgColor(0xFF336699); }
    void update(double elapsed) override {
        kite::KtState::update(elapsed);
        // The switch is only requested here and happens in a later frame, so asked keeps a further
        // update from requesting another SecondState.
        if (!asked) KtG::switchState(kite::make<SecondState>());
        asked = true;
    }
    bool asked = false;
};

} // namespace

TEST(KtCameraStateSwitchTest, TheNextStatesCameraStartsWithTheBackgroundColour) {
    testing_support::EngineSaveSandbox sandbox;
    kite::resetStatics();
    auto stage = platform::Stage::create(64, 36);
    stage->window().setContextType("software");
    auto root = std::make_shared<platform::MovieClip>();
    stage->addChild(root);
    platform::Lib::setCurrent(root);

    int64_t now = 0;
    auto game = kite::KtGame::create(64, 36, 60, 60, true, false, [] { return kite::make<FirstState>(); });
    // Set before addChild, because joining the stage starts the game, which should read the test's
    // clock from then on.
    game->getTimer = [&now] { return now; };
    root->addChild(game);
    auto firstCamera = KtG::camera;
    // The first frame requests the switch, the second performs it, and the third gives the new
    // state another step and draw.
    for (int i = 0; i < 3; ++i) {
        now += 17;
        platform::Event enterFrame(platform::Event::ENTER_FRAME);
        stage->dispatchEvent(enterFrame);
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<SecondState>(game->_state));
    ASSERT_NE(KtG::camera, firstCamera);
    EXPECT_FALSE(firstCamera->get_exists());
    EXPECT_EQ(KtG::camera->bgColor, 0xFF336699u);
    EXPECT_EQ(KtG::cameras->list->size(), 1u);
    // The old camera's display left the game; the new one shows the colour.
    EXPECT_FALSE(game->contains(firstCamera->viewSprite.get()));
    platform::SoftwareRenderer renderer;
    renderer.render(*stage);
    EXPECT_EQ(renderer.readPixels()->getPixel32(30, 20), 0xFF336699u);

    root->removeChild(game);
    platform::Lib::setCurrent(nullptr);
    kite::resetStatics();
}
