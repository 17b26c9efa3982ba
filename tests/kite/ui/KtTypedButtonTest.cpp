#include "kite/ui/KtTypedButton.h"

#include "kite/KtCamera.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/sound/KtSound.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/text/KtText.h"
#include "kite/ui/KtButton.h"

#include "ButtonGameFixture.h"

#include <cmath>

using namespace kite;
using Button = KtTypedButton<KtText>;

namespace {

// A default 80 x 20 button at (100, 100) whose four events log themselves.
class KtTypedButtonTest : public ButtonGameFixture {
protected:
    std::shared_ptr<Button> button;

    void SetUp() override {
        ButtonGameFixture::SetUp();
        button = add(make<Button>(100, 100, note("up")));
        button->onDown->callback = note("down");
        button->onOver->callback = note("over");
        button->onOut->callback = note("out");
    }
    std::string anim() { return button->animation->get_name().value_or("-"); }
    int frameIndex() { return button->animation->get_frameIndex(); }
    // Over the button, press, one step, release: the click.
    void click() {
        moveTo(120, 110);
        frame();
        down();
        frame();
        up();
    }
};

} // namespace

TEST_F(KtTypedButtonTest, StartsNormalAndPlaysNormalAtItsFirstUpdate) {
    EXPECT_EQ(button->get_status(), Button::NORMAL);
    EXPECT_EQ(button->lastStatus, -1);
    EXPECT_EQ(button->frameWidth, 80);
    EXPECT_EQ(button->frameHeight, 20);
    EXPECT_EQ(button->get_numFrames(), 3);
    EXPECT_DOUBLE_EQ(button->scrollFactor->get_x(), 0);
    EXPECT_DOUBLE_EQ(button->scrollFactor->get_y(), 0);
    EXPECT_FALSE(button->get_label());
    moveTo(500, 500);
    frame();
    EXPECT_EQ(button->lastStatus, 0);
    EXPECT_EQ(anim(), "normal");
    EXPECT_EQ(frameIndex(), 0);
    EXPECT_EQ(take(), Log{});
}

// Status first, then the callback, then the sound: the callback sees the
// new status and the sound not yet started.
TEST_F(KtTypedButtonTest, AClickFromTheStageSetsTheStatusThenCallsBackThenPlays) {
    auto beep = KtG::sound->load("assets/sounds/ui_button.ogg");
    ASSERT_TRUE(beep);
    button->onUp->sound = beep;
    bool playingInCallback = true;
    int statusInCallback = -1;
    button->onUp->callback = [&] {
        statusInCallback = button->get_status();
        playingInCallback = beep->get_playing();
        log.push_back("up");
    };
    moveTo(120, 110);
    frame();
    EXPECT_EQ(button->get_status(), Button::HIGHLIGHT);
    EXPECT_EQ(anim(), "highlight");
    EXPECT_EQ(frameIndex(), 1);
    EXPECT_EQ(take(), Log{"over"});
    down();
    frame();
    EXPECT_EQ(button->get_status(), Button::PRESSED);
    EXPECT_EQ(anim(), "pressed");
    EXPECT_EQ(frameIndex(), 2);
    EXPECT_TRUE(button->get_pressed());
    EXPECT_EQ(button->get_currentInput(), mouse()->leftButton().get());
    EXPECT_EQ(take(), Log{"down"});
    frame();
    EXPECT_EQ(take(), Log{}); // held: nothing changes
    up();
    // Inside the stage's dispatch, before any step.
    EXPECT_EQ(take(), Log{"up"});
    EXPECT_EQ(statusInCallback, Button::HIGHLIGHT);
    EXPECT_FALSE(playingInCallback);
    EXPECT_TRUE(beep->get_playing());
    EXPECT_EQ(button->get_currentInput(), nullptr);
    EXPECT_FALSE(button->get_pressed());
    frame();
    EXPECT_EQ(button->get_status(), Button::HIGHLIGHT);
    EXPECT_EQ(anim(), "highlight");
    EXPECT_EQ(take(), Log{});
}

TEST_F(KtTypedButtonTest, PressAndReleaseBetweenTwoStepsGiveNoClick) {
    moveTo(120, 110);
    frame();
    take();
    down();
    up();
    frame();
    frame();
    EXPECT_EQ(take(), Log{});
    EXPECT_EQ(button->get_status(), Button::HIGHLIGHT);
}

TEST_F(KtTypedButtonTest, LeavingWhileHeldTurnsNormalAndTheReleaseOffTheButtonGivesNoClick) {
    click();
    take();
    down();
    frame();
    moveTo(500, 500);
    frame();
    EXPECT_EQ(button->get_status(), Button::NORMAL);
    EXPECT_EQ(take(), (Log{"down", "out"}));
    EXPECT_EQ(button->get_currentInput(), mouse()->leftButton().get()); // leaving keeps it
    up();
    frame();
    EXPECT_EQ(take(), Log{});
}

// Left while held and back on within one step interval with the release:
// the next step fires over, then up.
TEST_F(KtTypedButtonTest, SwipingOffAndBackOnClicksFromTheStep) {
    moveTo(120, 110);
    frame();
    down();
    frame();
    moveTo(500, 500);
    frame();
    take();
    moveTo(120, 110);
    up();
    EXPECT_EQ(take(), Log{}); // normal: the listener does not click
    frame();
    EXPECT_EQ(take(), (Log{"over", "up"}));
    EXPECT_EQ(button->get_status(), Button::HIGHLIGHT);
}

// A press that began elsewhere and comes on while held presses the button
// (allowSwiping) without making it its input; the release there clicks.
TEST_F(KtTypedButtonTest, APressDraggedOntoTheButtonPressesItAndTheReleaseClicks) {
    for (bool swiping : {true, false}) {
        SCOPED_TRACE(swiping);
        button->allowSwiping = swiping;
        moveTo(500, 500);
        frame();
        down();
        frame();
        moveTo(120, 110);
        frame();
        EXPECT_EQ(button->get_status(), swiping ? Button::PRESSED : Button::HIGHLIGHT);
        EXPECT_EQ(button->get_currentInput(), nullptr);
        up();
        frame();
        EXPECT_EQ(take(), swiping ? (Log{"down", "up"}) : (Log{"over"}));
        moveTo(500, 500);
        frame();
        take();
    }
}

TEST_F(KtTypedButtonTest, AReleaseOffTheButtonBeforeAStepSawItLeaveStillClicks) {
    moveTo(120, 110);
    frame();
    down();
    frame();
    take();
    moveTo(500, 500);
    up();
    EXPECT_EQ(take(), Log{"up"});
    frame();
    EXPECT_EQ(take(), Log{"out"});
}

// A press that drifts more than maxInputMovement screen pixels stops
// counting; with swiping the held pointer presses the button again.
TEST_F(KtTypedButtonTest, MaxInputMovementDropsAPressThatDrifts) {
    for (bool swiping : {false, true}) {
        SCOPED_TRACE(swiping);
        button->allowSwiping = swiping;
        button->maxInputMovement = 10;
        moveTo(110, 105);
        frame();
        down();
        frame();
        moveTo(120, 105); // 10 pixels: still counts
        frame();
        EXPECT_EQ(button->get_status(), Button::PRESSED);
        EXPECT_EQ(take(), (Log{"over", "down"}));
        moveTo(121, 105); // 11 pixels
        frame();
        EXPECT_EQ(button->get_status(), Button::NORMAL);
        EXPECT_EQ(button->get_currentInput(), nullptr);
        EXPECT_EQ(take(), Log{"out"});
        frame();
        EXPECT_EQ(button->get_status(), swiping ? Button::PRESSED : Button::HIGHLIGHT);
        EXPECT_EQ(take(), swiping ? Log{"down"} : Log{"over"});
        up();
        EXPECT_EQ(take(), swiping ? Log{"up"} : Log{});
        moveTo(500, 500);
        frame();
        frame();
        take();
    }
}

TEST_F(KtTypedButtonTest, WithTheMouseDisabledHoveringLeavesItNormal) {
    mouse()->enabled = false;
    moveTo(120, 110);
    frame();
    frame();
    EXPECT_EQ(button->get_status(), Button::NORMAL);
    EXPECT_EQ(take(), Log{});
}

TEST_F(KtTypedButtonTest, HiddenButtonsAreNotTestedNorClickedAndInactiveOnesNotUpdated) {
    click();
    take();
    down();
    frame();
    ASSERT_EQ(button->get_status(), Button::PRESSED);
    button->set_visible(false);
    frame();
    EXPECT_EQ(button->get_status(), Button::PRESSED);
    up();
    EXPECT_EQ(take(), Log{"down"});
    button->set_visible(true);
    button->set_active(false);
    up();
    moveTo(500, 500);
    frame();
    EXPECT_EQ(take(), Log{});
    EXPECT_EQ(button->get_status(), Button::PRESSED);
    button->set_active(true);
    frame();
    EXPECT_EQ(take(), Log{"out"});
}

TEST_F(KtTypedButtonTest, OnlyTheListedMouseButtonsOperateIt) {
    moveTo(120, 110);
    frame();
    take();
    mouseEvent(platform::MouseEvent::RIGHT_MOUSE_DOWN);
    frame();
    EXPECT_EQ(button->get_status(), Button::HIGHLIGHT);
    mouseEvent(platform::MouseEvent::RIGHT_MOUSE_UP);
    frame();
    button->mouseButtons = {KtMouseButton::RIGHT, 7};
    mouseEvent(platform::MouseEvent::RIGHT_MOUSE_DOWN);
    frame();
    EXPECT_EQ(button->get_status(), Button::PRESSED);
    EXPECT_EQ(button->get_currentInput(), mouse()->rightButton().get());
    EXPECT_EQ(take(), Log{"down"});
    // The stage's "mouseUp" is the left button's; the step sees the right one go.
    mouseEvent(platform::MouseEvent::RIGHT_MOUSE_UP);
    frame();
    EXPECT_EQ(take(), Log{"up"});
}

// Both cameras see the pointer: each runs the test, and the one press gives
// one down (not one per camera).
TEST_F(KtTypedButtonTest, TwoCamerasTestTheButtonOnceEachAndOnePressIsOneDown) {
    auto second = make<KtCamera>(0, 0, 1920, 1080);
    KtG::cameras->add(second, false);
    button->set_cameras(std::make_shared<KtCameraList>(KtCameraList{KtG::camera, second}));
    moveTo(120, 110);
    frame();
    down();
    frame();
    EXPECT_EQ(take(), (Log{"over", "down"}));
    up();
    EXPECT_EQ(take(), Log{"up"});
    // Scrolling does not move a button (scroll factor 0) in either camera.
    second->scroll->set(300, 300);
    frame();
    EXPECT_EQ(button->get_status(), Button::HIGHLIGHT);
    moveTo(500, 500);
    frame();
    EXPECT_EQ(take(), Log{"out"});
}

// Only the second camera, shifted 400 pixels right on the screen, shows
// the button: the pointer must be over its picture there.
TEST_F(KtTypedButtonTest, TheCameraThatShowsTheButtonDecides) {
    auto second = make<KtCamera>(400, 0, 800, 600);
    KtG::cameras->add(second, false);
    button->set_cameras(std::make_shared<KtCameraList>(KtCameraList{second}));
    moveTo(120, 110);
    frame();
    EXPECT_EQ(button->get_status(), Button::NORMAL);
    moveTo(520, 110);
    frame();
    EXPECT_EQ(button->get_status(), Button::HIGHLIGHT);
}

TEST_F(KtTypedButtonTest, AOneFrameGraphicShowsFrameZeroForEveryStatus) {
    button->makeGraphic(40, 40, 0xFF00FF00);
    EXPECT_EQ(button->get_numFrames(), 1);
    moveTo(120, 110);
    frame();
    EXPECT_EQ(anim(), "highlight");
    EXPECT_EQ(frameIndex(), 0);
    down();
    frame();
    EXPECT_EQ(anim(), "pressed");
    EXPECT_EQ(frameIndex(), 0);
    EXPECT_EQ(button->get_status(), Button::PRESSED);
}

TEST_F(KtTypedButtonTest, TheLabelFollowsWithItsOffsetAndFadesWithTheStatus) {
    auto label = make<KtText>(0, 0, 80, std::string("Hi"));
    button->set_label(label);
    EXPECT_EQ(label->scrollFactor, button->scrollFactor);
    EXPECT_DOUBLE_EQ(label->get_x(), 100);
    EXPECT_DOUBLE_EQ(label->get_y(), 100);
    button->set_alpha(0.5);
    EXPECT_DOUBLE_EQ(label->get_alpha(), 0.5 * 0.8);
    struct Case { int status; double alpha; double y; };
    for (Case c : {Case{Button::HIGHLIGHT, 1.0, 100}, Case{Button::PRESSED, 0.5, 101}, Case{Button::NORMAL, 0.8, 100}}) {
        SCOPED_TRACE(c.status);
        double before = label->get_y();
        button->set_status(c.status);
        EXPECT_DOUBLE_EQ(label->get_alpha(), 0.5 * c.alpha);
        EXPECT_DOUBLE_EQ(label->get_y(), before); // a status change alone does not move it
        button->set_y(100);
        EXPECT_DOUBLE_EQ(label->get_y(), c.y);
    }
    button->labelOffsets[Button::NORMAL]->set(4, 6);
    button->pixelPerfectPosition = true;
    button->set_x(200.7);
    EXPECT_DOUBLE_EQ(label->get_x(), 204); // rounded down: pixel-perfect position
    EXPECT_DOUBLE_EQ(label->get_y(), 106);
    button->pixelPerfectPosition = false;
    button->set_x(200.5);
    EXPECT_DOUBLE_EQ(label->get_x(), 204.5);
    // An alpha factor outside the table leaves the label's alpha.
    button->labelAlphas.resize(2);
    button->set_status(Button::PRESSED);
    EXPECT_DOUBLE_EQ(label->get_alpha(), 0.5 * 0.8);
}

TEST_F(KtTypedButtonTest, DestroyReleasesEverythingAndTheLabelKeepsNoSharedPoint) {
    auto label = make<KtText>(0, 0, 80, std::string("Hi"));
    button->set_label(label);
    state().remove(button);
    button->destroy();
    EXPECT_FALSE(button->get_label());
    EXPECT_FALSE(button->onUp);
    EXPECT_FALSE(button->onOut);
    EXPECT_TRUE(button->labelOffsets.empty());
    EXPECT_TRUE(button->labelAlphas.empty());
    EXPECT_FALSE(button->input);
    EXPECT_EQ(button->get_currentInput(), nullptr);
    EXPECT_EQ(label->scrollFactor, nullptr);
    up(); // nothing listens for it on this button any more
    EXPECT_EQ(take(), Log{});
}

// Each listener the button adds goes with destroy, or with the button
// when it is freed without destroy.
TEST_F(KtTypedButtonTest, TheStageListenerGoesWithDestroyAndWithTheObject) {
    int clicks = 0;
    {
        auto loose = make<Button>(100, 100, [&] { ++clicks; });
        loose->set_status(Button::PRESSED);
        up();
        EXPECT_EQ(clicks, 1);
        loose->set_status(Button::PRESSED);
        // Freed without destroy.
    }
    up();
    EXPECT_EQ(clicks, 1);
    auto destroyed = make<Button>(100, 100, [&] { ++clicks; });
    destroyed->destroy();
    destroyed->set_status(Button::PRESSED);
    up();
    EXPECT_EQ(clicks, 1);
}

// A click callback that destroys buttons while the stage dispatches its
// "mouseUp": its own button, and another pressed button that the same
// release would click next. Neither crashes, the other does not click, and
// the destroyed button's sound does not play.
TEST_F(KtTypedButtonTest, ACallbackMayDestroyItsOwnAndOtherButtonsDuringTheDispatch) {
    auto other = add(make<Button>(100, 100, note("other")));
    auto beep = KtG::sound->load("assets/sounds/ui_button.ogg");
    button->onUp->sound = beep;
    button->onUp->callback = [&] {
        log.push_back("up");
        other->destroy();
        state().remove(other);
        other = nullptr;
        button->destroy();
        state().remove(button);
        button = nullptr;
    };
    click();
    EXPECT_EQ(take(), (Log{"over", "down", "up"}));
    EXPECT_FALSE(button);
    EXPECT_FALSE(beep->get_playing());
    frame();
    frame();
    up();
    EXPECT_EQ(take(), Log{});
}

TEST_F(KtTypedButtonTest, ACallbackThatDestroysTheButtonFromTheStepIsSafe) {
    button->onOver->callback = [&] {
        log.push_back("over");
        button->destroy();
    };
    moveTo(120, 110);
    frame();
    frame();
    EXPECT_EQ(take(), Log{"over"});
    state().remove(button);
}

TEST_F(KtTypedButtonTest, EventsFireTheirCallbackThenTheirSoundAndDestroyClearsThem) {
    auto beep = KtG::sound->load("assets/sounds/ui_button.ogg");
    KtButtonEvent event([&] { log.push_back(beep->get_playing() ? "playing" : "silent"); }, beep);
    event.fire();
    EXPECT_EQ(take(), Log{"silent"});
    EXPECT_TRUE(beep->get_playing());
    event.fire(); // restarts
    EXPECT_EQ(take(), Log{"playing"});
    event.destroy();
    EXPECT_FALSE(event.callback);
    EXPECT_FALSE(event.sound);
    event.fire();
    KtButtonEvent empty;
    empty.fire();
    EXPECT_EQ(take(), Log{});
}

TEST(KtStageListenerTest, RemovedByRemoveAndByItsHolder) {
    auto stage = platform::Stage::create(10, 10);
    int calls = 0;
    {
        KtStageListener listener;
        listener.add(stage.get(), "mouseUp", [&](platform::Event&) { ++calls; });
        EXPECT_TRUE(stage->hasEventListener("mouseUp"));
        platform::Event e("mouseUp");
        stage->dispatchEvent(e);
        EXPECT_EQ(calls, 1);
        listener.remove();
        EXPECT_FALSE(stage->hasEventListener("mouseUp"));
        listener.add(stage.get(), "mouseUp", [&](platform::Event&) { ++calls; });
        listener.add(nullptr, "mouseUp", [&](platform::Event&) { ++calls; }); // replaces: none now
        EXPECT_FALSE(stage->hasEventListener("mouseUp"));
        listener.add(stage.get(), "mouseUp", [&](platform::Event&) { ++calls; });
    }
    EXPECT_FALSE(stage->hasEventListener("mouseUp"));
}
