#include "kite/ui/KtButton.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtState.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "kite/sound/KtSound.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/text/KtText.h"
#include "platform/app/AssetLibrary.h"
#include "platform/app/Assets.h"
#include "platform/app/Clock.h"
#include "platform/app/Lib.h"
#include "platform/app/MainThread.h"
#include "platform/display/SharedObject.h"
#include "platform/media/AudioEngine.h"
#include "platform/media/ClockedAudioDevice.h"

#include "../input/InputWindowFixture.h"
#include "support/Artefacts.h"
#include "support/EngineSaveSandbox.h"
#include "support/OffscreenGame.h"
#include "support/Statics.h"

#include <optional>
#include <string>
#include <vector>

using namespace kite;

namespace {

// The default button's three faces (the generated "kite/images/ui/button.png").
constexpr uint32_t kNormalFace = 0xFFCCCCD1;
constexpr uint32_t kHighlightFace = 0xFFEBEBF3;
constexpr uint32_t kPressedFace = 0xFF9E9EA8;
constexpr uint32_t kButtonBackground = 0xFF2A3A4A;

// A 640 x 360 game in a real offscreen window of the same size, so window
// and game pixels agree. Input arrives as SDL events; each step is one
// frame, read back from the window. A "Go" button sits at (200, 100).
class KtButtonWindowTest : public InputWindowFixture {
protected:
    std::optional<testing_support::EngineSaveSandbox> saveSandbox;
    std::shared_ptr<platform::SteppedClock> clock = std::make_shared<platform::SteppedClock>();
    std::shared_ptr<KtGame> game;
    std::shared_ptr<KtButton> button;
    std::vector<std::string> log;
    int steps = 0;

    void SetUp() override {
        platform::AudioEngine::useDevice(std::make_unique<platform::ManualAudioDevice>(44100));
        testing_support::resetStatics();
        saveSandbox.emplace();
        platform::Assets::registerLibrary("default",
                                          platform::AssetLibrary::fromManifestFile("manifest/default.json"));
        platform::Lib::setClock(clock);
        openWindow(640, 360);
        window->setKeepFrames(true);
        stage().addEventListener("enterFrame", [this](platform::Event&) { clock->advanceMillis(17); });
        game = KtGame::create(640, 360, 60, 60, true, false);
        platform::Lib::current()->addChild(game);
        app->step();
        KtG::cameras->set_bgColor(kButtonBackground);
        KtG::get_mouse()->set_visible(false); // no cursor over the pixels judged
        button = make<KtButton>(200, 100, std::string("Go"), note("up"));
        button->onDown->callback = note("down");
        button->onOver->callback = note("over");
        button->onOut->callback = note("out");
        // Counts the engine's steps, before the button's update in each: the
        // button's handlers in a step see that step's number, a click between
        // two steps the number of the step before.
        game->_state->add(make<StepCounter>(&steps));
        game->_state->add(button);
        app->step();
    }
    void TearDown() override {
        button = nullptr;
        platform::Lib::current()->removeChild(game);
        game = nullptr;
        app = nullptr;
        testing_support::resetStatics();
        saveSandbox.reset();
        platform::AudioEngine::shutdown();
        platform::MainThread::runPending();
    }

    class StepCounter : public KtBasic {
    public:
        void init(int* count) {
            KtBasic::init();
            count_ = count;
        }
        void update(double) override { ++*count_; }

    private:
        int* count_ = nullptr;
    };

    std::function<void()> note(const std::string& what) {
        return [this, what] { log.push_back(what + "@" + std::to_string(steps)); };
    }
    std::vector<std::string> take() { return std::exchange(log, {}); }
    uint32_t pixel(int x, int y) { return window->lastFrame()->getPixel32(x, y) | 0xFF000000u; }
    // A point of the button's face clear of its caption and its rim.
    uint32_t face(double x = 200, double y = 100) { return pixel(static_cast<int>(x) + 6, static_cast<int>(y) + 15); }
    void keep(const std::string& name) {
        testing_support::saveFrame(*window->lastFrame(), testing_support::artefactPath("button-window-" + name + ".png").string());
    }
    void over() { pushMotion(240, 110); }
    void off() { pushMotion(500, 300); }
    void press() { pushButton(true, SDL_BUTTON_LEFT, 240, 110); }
    void release(int x = 240, int y = 110) { pushButton(false, SDL_BUTTON_LEFT, x, y); }
    using Log = std::vector<std::string>;
};

} // namespace

// The click through real SDL events: hover, press, release. The release
// clicks from the stage's "mouseUp", inside the event dispatch before the
// frame's step (same step count as the press); the status is already
// highlight when the callback runs and the sound starts after it.
TEST_F(KtButtonWindowTest, AClickThroughTheWindowsEvents) {
    auto sound = KtG::sound->load("assets/sounds/ui_button.ogg");
    button->onUp->sound = sound;
    int statusInCallback = -1;
    bool soundInCallback = true;
    button->onUp->callback = [&] {
        statusInCallback = button->get_status();
        soundInCallback = sound->get_playing();
        log.push_back("up@" + std::to_string(steps));
    };
    ASSERT_TRUE(window->lastFrame());
    EXPECT_EQ(face(), kNormalFace);
    EXPECT_EQ(pixel(150, 50), kButtonBackground);
    keep("normal");
    over();
    app->step();
    EXPECT_EQ(face(), kHighlightFace);
    keep("highlight");
    press();
    app->step();
    EXPECT_EQ(face(), kPressedFace);
    keep("pressed");
    int pressedAt = steps;
    EXPECT_EQ(take(), (Log{"over@" + std::to_string(pressedAt - 1), "down@" + std::to_string(pressedAt)}));
    release();
    app->step();
    EXPECT_EQ(take(), Log{"up@" + std::to_string(pressedAt)});
    EXPECT_EQ(statusInCallback, KtButton::HIGHLIGHT);
    EXPECT_FALSE(soundInCallback);
    EXPECT_TRUE(sound->get_playing());
    EXPECT_EQ(face(), kHighlightFace);
    off();
    app->step();
    EXPECT_EQ(take(), Log{"out@" + std::to_string(steps)});
    EXPECT_EQ(face(), kNormalFace);
}

// A press and its release that arrive within one frame (a tap) click as a
// slow click does: the release waits in the event loop until a step has seen
// the press. The engine itself gives no click for a press and release before
// one step (KtTypedButtonTest).
TEST_F(KtButtonWindowTest, PressAndReleaseWithinOneFrameClickOnce) {
    over();
    app->step();
    take();
    press();
    release();
    app->step();
    const int pressedAt = steps;
    EXPECT_EQ(take(), Log{"down@" + std::to_string(pressedAt)});
    EXPECT_EQ(face(), kPressedFace);
    app->step();
    app->step();
    EXPECT_EQ(take(), Log{"up@" + std::to_string(pressedAt)});
    EXPECT_EQ(face(), kHighlightFace);
}

// Off while held, back on with the release before the next step: the step
// fires over and then up.
TEST_F(KtButtonWindowTest, SwipingOffAndBackOnThroughTheWindow) {
    over();
    app->step();
    press();
    app->step();
    off();
    app->step();
    EXPECT_EQ(face(), kNormalFace);
    take();
    over();
    release();
    app->step();
    EXPECT_EQ(take(), (Log{"over@" + std::to_string(steps), "up@" + std::to_string(steps)}));
}

// A press that moves past maxInputMovement is dropped: released, no click.
TEST_F(KtButtonWindowTest, MaxInputMovementThroughTheWindow) {
    button->maxInputMovement = 10;
    button->allowSwiping = false;
    pushMotion(210, 105);
    app->step();
    press();
    pushMotion(210, 105);
    app->step();
    pushMotion(221, 105);
    app->step();
    EXPECT_EQ(button->get_status(), KtButton::NORMAL);
    release(221, 105);
    app->step();
    EXPECT_EQ(take(), (Log{"over@" + std::to_string(steps - 3), "down@" + std::to_string(steps - 2),
                           "out@" + std::to_string(steps - 1), "over@" + std::to_string(steps)}));
}

// A second camera shows the scene 320 pixels to the right: the button is
// drawn in both, with its caption, and a click through either view works.
TEST_F(KtButtonWindowTest, TwoCamerasShowTheButtonAndEitherViewClicksIt) {
    auto second = make<KtCamera>(320, 0, 320, 360);
    KtG::cameras->add(second, false);
    second->bgColor = kButtonBackground;
    KtG::camera->set_width(320);
    button->set_cameras(std::make_shared<KtCameraList>(KtCameraList{KtG::camera, second}));
    app->step();
    keep("two-cameras");
    EXPECT_EQ(face(), kNormalFace);
    EXPECT_EQ(face(520, 100), kNormalFace);
    // The caption: dark grey glyph pixels within the button's middle.
    auto captionPixels = [this](int left) {
        int n = 0;
        for (int y = 103; y < 117; ++y)
            for (int x = left + 30; x < left + 50; ++x) {
                uint32_t p = pixel(x, y);
                if ((p & 0xFF) < 0x90) ++n;
            }
        return n;
    };
    EXPECT_GT(captionPixels(200), 4);
    EXPECT_GT(captionPixels(520), 4);
    take();
    pushMotion(540, 110);
    app->step();
    press();
    app->step();
    release();
    app->step();
    EXPECT_EQ(take(), (Log{"over@" + std::to_string(steps - 2), "down@" + std::to_string(steps - 1),
                           "up@" + std::to_string(steps - 1)}));
    EXPECT_EQ(face(520, 100), kHighlightFace);
}
