/*
 * Plays mouse input into a started game and checks the positions, button states, wheel value,
 * swipes and cursor image that come out. Input is set with moveTo and mouseEvent, and frame() then
 * runs the step that turns it into edge states such as just pressed, so the number of frames
 * between an event and a check is part of what is tested. The cursor is judged from outside, by
 * the bitmaps inside the game's _inputContainer and the system cursor's visibility. Log texts
 * about bitmap assets are gathered in errors, which tells a found image from a missing one.
 */
#include "kite/input/mouse/KtMouse.h"

#include "kite/input/KtSwipe.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "kite/input/mouse/GraphicCursor.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/InputFrontEnd.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/system/scaleModes/BaseScaleMode.h"
#include "platform/display/Bitmap.h"
#include "platform/ui/Mouse.h"

#include "../InputGameFixture.h"

#include <string>
#include <vector>

using namespace kite;
using platform::MouseEvent;

namespace {

class KtMouseTest : public InputGameFixture {
protected:
    std::vector<std::string> errors;

    // The sink goes in before startGame, because the default cursor is loaded during the start and
    // a report from that load has to be caught too.
    void SetUp() override {
        InputGameFixture::SetUp();
        // Only the cursor's reports; the engine save has its own.
        KtG::log->setSink([this](const std::string& text, const LogStyle&) {
            if (text.find("BitmapData asset") != std::string::npos) errors.push_back(text);
        });
        startGame();
    }
    // Takes window pixels, not canvas pixels. The mouse's own values follow at the next frame().
    void moveTo(double x, double y) { stage->setMousePosition(x, y); }
    // Counts direct children that are bitmaps, with or without image data. A result of 2 would
    // mean that a replaced cursor was left in the container.
    int cursorImages() const {
        int n = 0;
        auto& box = *game->_inputContainer;
        for (int i = 0; i < box.numChildren(); ++i)
            if (dynamic_cast<platform::Bitmap*>(box.getChildAt(i).get())) ++n;
        return n;
    }
};

} // namespace

// The order matters to other tests here, which use index 1 of the list as the mouse's slot. The
// container takes no mouse input itself, so the image under the pointer can't catch the clicks
// meant for the game.
TEST_F(KtMouseTest, TheGameRegistersKeyboardMouseAndGamepadsInThatOrder) {
    ASSERT_EQ(KtG::inputs->list.size(), 3u);
    EXPECT_EQ(KtG::inputs->list[0], KtG::keys);
    EXPECT_EQ(KtG::inputs->list[1], mouse());
    EXPECT_EQ(KtG::inputs->list[2], KtG::gamepads);
    EXPECT_EQ(mouse()->cursorContainer, game->_inputContainer);
    EXPECT_FALSE(game->_inputContainer->mouseEnabled());
    EXPECT_FALSE(game->_inputContainer->mouseChildren());
}

TEST_F(KtMouseTest, PositionsFollowTheGameMouseThroughTheScaleModeAndTheCamera) {
    moveTo(300, 200);
    frame();
    EXPECT_EQ(mouse()->_globalScreenX, 300);
    EXPECT_EQ(mouse()->screenX, 300);
    EXPECT_EQ(mouse()->x, 300);
    EXPECT_EQ(mouse()->y, 200);
    EXPECT_TRUE(mouse()->get_justMoved());
    // Nothing moves before this frame, so the previous position catches up with the current one
    // and the moved flag drops.
    frame();
    EXPECT_FALSE(mouse()->get_justMoved());
    EXPECT_EQ(mouse()->_prevX, 300);

    // A window of half the canvas: scale 0.5, so the game's mouse at 100
    // is canvas pixel 200, while the cursor sits at the window's 100.
    stage->setStageSize(960, 540);
    platform::Event resize(platform::Event::RESIZE);
    stage->dispatchEvent(resize);
    ASSERT_DOUBLE_EQ(KtG::scaleMode->scale->get_x(), 0.5);
    moveTo(100, 50);
    frame();
    EXPECT_EQ(mouse()->_globalScreenX, 200);
    EXPECT_EQ(mouse()->_globalScreenY, 100);
    EXPECT_EQ(mouse()->x, 200);
    EXPECT_DOUBLE_EQ(game->_inputContainer->x(), 100);
    EXPECT_DOUBLE_EQ(game->_inputContainer->y(), 50);

    // Zoom 2 about the centre of a 1920 x 1080 camera.
    KtG::camera->zoom = 2;
    // At zoom 2 the camera shows 1920 / 2 = 960 by 540 canvas pixels. The visible part starts at
    // (1920 - 960) / 2 = 480 and (1080 - 540) / 2 = 270, which is what the window's corner maps
    // to.
    moveTo(0, 0);
    frame();
    EXPECT_EQ(mouse()->screenX, 480);
    EXPECT_EQ(mouse()->screenY, 270);
    // The far corner is canvas pixel 960 / 0.5 = 1920, so screenX is 480 + 1920 / 2 = 1440 and
    // screenY is 270 + 1080 / 2 = 810.
    moveTo(960, 540);
    frame();
    EXPECT_EQ(mouse()->screenX, 1440);
    EXPECT_EQ(mouse()->screenY, 810);
    // Scroll is added for the world position: 1440 + 10 = 1450 and 810 + 20 = 830.
    KtG::camera->scroll->set(10, 20);
    frame();
    EXPECT_EQ(mouse()->x, 1450);
    EXPECT_EQ(mouse()->y, 830);
}

// A press and a release that arrive before the same step leave just the release to be seen, so a
// very quick click never reports just pressed. With a frame after the press, the edge lasts one
// step and the held state goes on.
TEST_F(KtMouseTest, AButtonTimelineThroughTheFrameLoop) {
    mouseEvent(MouseEvent::MOUSE_DOWN);
    mouseEvent(MouseEvent::MOUSE_UP);
    frame();
    EXPECT_FALSE(mouse()->get_justPressed());
    EXPECT_TRUE(mouse()->get_justReleased());
    frame();
    EXPECT_FALSE(mouse()->get_justReleased());

    mouseEvent(MouseEvent::MOUSE_DOWN);
    frame();
    EXPECT_TRUE(mouse()->get_justPressed());
    EXPECT_TRUE(mouse()->get_pressed());
    frame();
    EXPECT_FALSE(mouse()->get_justPressed());
    EXPECT_TRUE(mouse()->get_pressed());
}

// Two frames bring the button from just pressed to plainly held. The switch then puts it straight
// to RELEASED, so no just-released edge is left standing after that frame.
TEST_F(KtMouseTest, AStateSwitchReleasesHeldButtons) {
    mouseEvent(MouseEvent::RIGHT_MOUSE_DOWN);
    frame();
    frame();
    ASSERT_TRUE(mouse()->rightButton()->get_pressed());
    game->_requestedState = make<KtState>();
    frame();
    EXPECT_EQ(mouse()->rightButton()->current, KtInputStatus::RELEASED);
}

// The event writes the value at once. The first step keeps it so that game code can read it, and
// the step after that clears it.
TEST_F(KtMouseTest, TheWheelShowsItsValueForExactlyOneStep) {
    mouseEvent(MouseEvent::MOUSE_WHEEL, 3);
    EXPECT_EQ(mouse()->wheel, 3); // at once, and for the next step
    frame();
    EXPECT_EQ(mouse()->wheel, 3);
    frame();
    EXPECT_EQ(mouse()->wheel, 0);
    mouseEvent(MouseEvent::MOUSE_WHEEL, 3);
    mouseEvent(MouseEvent::MOUSE_WHEEL, -1);
    frame();
    EXPECT_EQ(mouse()->wheel, -1); // the latest, not the sum
    frame();
    EXPECT_EQ(mouse()->wheel, 0);
}

// The left button stays held when the pointer leaves the window, while the other two go through a
// normal just-released edge.
TEST_F(KtMouseTest, LeavingTheWindowReleasesRightAndMiddleButNotLeft) {
    mouseEvent(MouseEvent::MOUSE_DOWN);
    mouseEvent(MouseEvent::MIDDLE_MOUSE_DOWN);
    mouseEvent(MouseEvent::RIGHT_MOUSE_DOWN);
    frame();
    mouseEvent(MouseEvent::MOUSE_LEAVE);
    frame();
    EXPECT_TRUE(mouse()->get_pressed());
    EXPECT_TRUE(mouse()->middleButton()->get_justReleased());
    EXPECT_TRUE(mouse()->rightButton()->get_justReleased());
}

// The events are dropped when they arrive and not kept for later: an accepted wheel event would
// still show its 2 after one frame.
TEST_F(KtMouseTest, DisabledTheButtonsAndTheWheelIgnoreEvents) {
    mouse()->enabled = false;
    mouseEvent(MouseEvent::MOUSE_DOWN);
    mouseEvent(MouseEvent::MOUSE_WHEEL, 2);
    frame();
    EXPECT_EQ(mouse()->leftButton()->current, KtInputStatus::RELEASED);
    EXPECT_EQ(mouse()->wheel, 0);
}

// Button IDs run from -1 to -3. Other values give null, so a caller has to check the result before
// using it.
TEST_F(KtMouseTest, ButtonsById) {
    EXPECT_EQ(KtMouseButton::getByID(-1), mouse()->leftButton().get());
    EXPECT_EQ(KtMouseButton::getByID(-2), mouse()->middleButton().get());
    EXPECT_EQ(KtMouseButton::getByID(-3), mouse()->rightButton().get());
    EXPECT_EQ(KtMouseButton::getByID(0), nullptr);
    EXPECT_EQ(KtMouseButton::getByID(-4), nullptr);
}

TEST_F(KtMouseTest, OneSwipePerClickVisibleForTheRestOfThatStep) {
    std::vector<KtSwipePtr> seen;
    std::vector<size_t> counts;
    // The list is sampled inside the step because it is empty again in the following one. The
    // copies in seen keep the swipe alive for the checks after the loop.
    KtG::signals->postUpdate->add([&] {
        counts.push_back(KtG::swipes.size());
        for (const auto& s : KtG::swipes) seen.push_back(s);
    });
    moveTo(100, 40);
    frame();
    mouseEvent(MouseEvent::MOUSE_DOWN);
    frame(); // just pressed: position and time are taken here
    const int64_t pressTicks = game->ticks;
    EXPECT_EQ(mouse()->leftButton()->justPressedTimeInTicks, pressTicks);
    moveTo(400, 300);
    frame();
    mouseEvent(MouseEvent::MOUSE_UP);
    frame(); // just released: the swipe
    const int64_t releaseTicks = game->ticks;
    frame();
    // One entry for each frame: move, press, drag, release and idle.
    EXPECT_EQ(counts, (std::vector<size_t>{0, 0, 0, 1, 0}));
    EXPECT_TRUE(KtG::swipes.empty());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]->ID, -1);
    // The swipe refers to the button's own press point. That is why dropping the swipe later gives
    // back one point, the end, and not two.
    EXPECT_EQ(seen[0]->startPosition, mouse()->leftButton()->justPressedPosition);
    EXPECT_DOUBLE_EQ(seen[0]->startPosition->get_x(), 100);
    EXPECT_DOUBLE_EQ(seen[0]->startPosition->get_y(), 40);
    EXPECT_DOUBLE_EQ(seen[0]->endPosition->get_x(), 400);
    EXPECT_DOUBLE_EQ(seen[0]->endPosition->get_y(), 300);
    EXPECT_EQ(seen[0]->_startTimeInTicks, pressTicks);
    EXPECT_EQ(seen[0]->_endTimeInTicks, releaseTicks);
    EXPECT_GT(releaseTicks, pressTicks);
    // The end point goes back to its pool with the last holder of the swipe.
    const size_t inUse = KtPoint::pool().inUse();
    // KtG::swipes is already empty, so seen is the last holder here.
    seen.clear();
    EXPECT_EQ(KtPoint::pool().inUse(), inUse - 1);
}

TEST_F(KtMouseTest, TheDefaultCursorIsShownWhenTheGameStarts) {
    ASSERT_EQ(cursorImages(), 1);
    ASSERT_TRUE(mouse()->cursor());
    auto data = mouse()->cursor()->bitmapData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->width(), 24);
    EXPECT_EQ(data->height(), 32);
    EXPECT_TRUE(game->_inputContainer->visible());
    EXPECT_FALSE(platform::Mouse::isVisible());
    // The arrow drawn as a fallback is 24 x 32 as well, so the size proves nothing about its
    // source. The empty list shows that the asset was found.
    EXPECT_TRUE(errors.empty());
}

TEST_F(KtMouseTest, CursorHiddenShownAndReplaced) {
    // Hiding the image doesn't bring the system cursor back; both are hidden until one is asked
    // for.
    mouse()->set_visible(false);
    EXPECT_FALSE(game->_inputContainer->visible());
    EXPECT_FALSE(platform::Mouse::isVisible());
    mouse()->set_visible(true);
    EXPECT_TRUE(game->_inputContainer->visible());

    auto red = std::make_shared<platform::BitmapData>(8, 8, true, 0xFFFF0000);
    mouse()->load(red, 2, -4, -6);
    mouse()->load(std::string("kite/images/ui/button.png"));
    ASSERT_EQ(cursorImages(), 1); // only the latest image
    EXPECT_EQ(mouse()->cursor()->bitmapData()->width(), 80);
    mouse()->load(red, 2, -4, -6);
    ASSERT_EQ(cursorImages(), 1);
    EXPECT_EQ(mouse()->cursor()->bitmapData(), red);
    // The offsets are used as given and are not multiplied by the scale of 2.
    EXPECT_DOUBLE_EQ(mouse()->cursor()->x(), -4);
    EXPECT_DOUBLE_EQ(mouse()->cursor()->y(), -6);
    EXPECT_DOUBLE_EQ(mouse()->cursor()->scaleX(), 2);
    EXPECT_FALSE(mouse()->cursor()->smoothing());

    // A factory may return a bitmap without data. It still takes the cursor's place, so the count
    // stays 1 while nothing is drawn.
    mouse()->load(KtCursorBitmapClass([] { return std::make_shared<platform::Bitmap>(); }));
    EXPECT_EQ(cursorImages(), 1);
    EXPECT_FALSE(mouse()->cursor()->bitmapData());

    // Without arguments the default cursor comes back.
    mouse()->load();
    EXPECT_EQ(mouse()->cursor()->bitmapData()->width(), GraphicCursor::WIDTH);
    EXPECT_TRUE(errors.empty());
}

TEST_F(KtMouseTest, AMissingCursorAssetLogsAndShowsNothing) {
    mouse()->load(std::string("assets/images/none.png"));
    mouse()->load(std::string("assets/images/none.png"));
    ASSERT_EQ(errors.size(), 1u);  // said once in the run (KtAssets::reportMissing)
    EXPECT_EQ(errors[0], "[ERROR] Could not find a BitmapData asset with ID 'assets/images/none.png'.");
    // The failed load still replaces the old cursor, with a bitmap that has no data.
    EXPECT_EQ(cursorImages(), 1);
    EXPECT_FALSE(mouse()->cursor()->bitmapData());
}

TEST_F(KtMouseTest, WithoutTheEngineAssetTheArrowIsDrawn) {
    // With the asset libraries gone, make() can't find its image, reports that once and draws the
    // arrow in code.
    platform::Assets::reset();
    auto arrow = GraphicCursor::make();
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->width(), 24);
    EXPECT_EQ(arrow->height(), 32);
    EXPECT_GT(arrow->getPixel32(0, 0) >> 24, 0x80u);  // the tip
    EXPECT_EQ(arrow->getPixel32(23, 0) >> 24, 0u);    // clear beside it
    EXPECT_EQ(arrow->getPixel32(6, 14), 0xFFF4F4F4u); // light inside
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("kite/images/ui/cursor.png"), std::string::npos);
}

TEST_F(KtMouseTest, SystemCursorInPlaceOfTheImage) {
    mouse()->set_useSystemCursor(true);
    EXPECT_TRUE(platform::Mouse::isVisible());
    EXPECT_FALSE(game->_inputContainer->visible());
    // showCursor() doesn't override the system cursor setting; the image stays hidden until the
    // setting is turned off.
    mouse()->showCursor();
    EXPECT_FALSE(game->_inputContainer->visible());
    mouse()->set_useSystemCursor(false);
    EXPECT_FALSE(platform::Mouse::isVisible());
    EXPECT_TRUE(game->_inputContainer->visible());
    mouse()->showSystemCursor();
    EXPECT_TRUE(platform::Mouse::isVisible());
    mouse()->hideSystemCursor();
    EXPECT_FALSE(platform::Mouse::isVisible());
    EXPECT_TRUE(game->_inputContainer->visible());
}

TEST_F(KtMouseTest, FocusLossShowsTheSystemCursorAndFocusBringsTheImageBack) {
    // No frame runs in this test, so the press is cleared by the focus handlers themselves and no
    // button stays stuck after the return.
    mouseEvent(MouseEvent::MOUSE_DOWN);
    mouse()->onFocusLost();
    EXPECT_FALSE(mouse()->get_visible());
    EXPECT_FALSE(game->_inputContainer->visible());
    EXPECT_TRUE(platform::Mouse::isVisible());
    mouse()->onFocus();
    EXPECT_TRUE(mouse()->get_visible());
    EXPECT_TRUE(game->_inputContainer->visible());
    EXPECT_FALSE(platform::Mouse::isVisible());
    EXPECT_EQ(mouse()->leftButton()->current, KtInputStatus::RELEASED);
}

// A replaced mouse goes completely: no listener, no second cursor image.
TEST_F(KtMouseTest, ReplacingTheMouseLeavesOneCursorAndNoOldListener) {
    // Holding the old mouse keeps the object alive, so its state can be read after set_mouse has
    // destroyed it.
    auto old = mouse();
    auto next = make<KtMouse>(game->_inputContainer);
    EXPECT_EQ(KtG::set_mouse(next), next);
    EXPECT_EQ(mouse(), next);
    EXPECT_EQ(KtG::inputs->list[1], next);
    EXPECT_EQ(KtG::inputs->list.size(), 3u);
    EXPECT_EQ(cursorImages(), 0);
    EXPECT_FALSE(old->cursorContainer);
    EXPECT_FALSE(old->leftButton());

    // The new mouse has no image until it is first made visible.
    next->set_visible(true);
    EXPECT_EQ(cursorImages(), 1);
    mouseEvent(MouseEvent::MOUSE_WHEEL, 5);
    EXPECT_EQ(old->wheel, 0);
    EXPECT_EQ(next->wheel, 5);
    // An old listener still attached to this signal would give the replaced mouse a cursor again
    // and make the count 2.
    KtG::signals->postGameStart->dispatch();
    EXPECT_FALSE(old->cursor());
    EXPECT_EQ(cursorImages(), 1);
    mouseEvent(MouseEvent::MOUSE_DOWN);
    frame();
    EXPECT_TRUE(next->get_justPressed());
    EXPECT_TRUE(KtMouseButton::getByID(-1)->get_justPressed());
    old->update(); // a destroyed mouse stays safe to touch
    old->destroy();
}

TEST_F(KtMouseTest, AMouseThatIsNotListedIsNotTakenAndTheOldStays) {
    auto old = mouse();
    // With the current mouse's entry gone, set_mouse finds no slot to fill. It returns the mouse
    // still in force, and the refused one stays the caller's to destroy.
    KtG::inputs->list.erase(KtG::inputs->list.begin() + 1);
    auto stranger = make<KtMouse>(std::make_shared<platform::Sprite>());
    EXPECT_EQ(KtG::set_mouse(stranger), old);
    EXPECT_EQ(mouse(), old);
    EXPECT_TRUE(old->leftButton());
    stranger->destroy();
}

TEST_F(KtMouseTest, DestroyGivesBackTheButtonPointsAndStopsListening) {
    auto m = mouse();
    auto before = KtPoint::pool().inUse();
    KtG::inputs->list.clear();
    m->destroy();
    // Three buttons hold one press point each.
    EXPECT_EQ(KtPoint::pool().inUse(), before - 3);
    EXPECT_FALSE(stage->hasEventListener(MouseEvent::MOUSE_DOWN));
    EXPECT_FALSE(stage->hasEventListener(MouseEvent::MOUSE_WHEEL));
    EXPECT_FALSE(stage->hasEventListener(MouseEvent::MOUSE_LEAVE));
    EXPECT_EQ(cursorImages(), 0);
    // A second destroy has to be harmless, as the points were already given back.
    m->destroy();
}
