/*
 * Runs the mouse manager inside a game and checks which callbacks come, in which order and in
 * which step. Stage events and mouse positions set up a step, frame runs it, and the callbacks
 * write "name.what" lines to a shared log that the tests take and compare. Objects are served in
 * the order in which they were added. The later tests change the registry, the objects or the
 * manager from within a callback, while a step is still going through the records.
 */
#include "kite/input/mouse/KtMouseEventManager.h"

#include "kite/KtSprite.h"
#include "kite/input/mouse/KtMouseButton.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Rectangle.h"

#include "../InputGameFixture.h"

#include <string>
#include <vector>

using namespace kite;
using platform::MouseEvent;

namespace {

// The engine's manager in a running game; the mouse is moved on the stage
// and its buttons pressed through the stage's events, one step per frame
// (17 ms of the game's ticks unless said otherwise).
class KtMouseEventManagerTest : public InputGameFixture {
protected:
    // Filled by the callbacks and emptied by take, so each comparison covers only what happened
    // since the last one.
    std::vector<std::string> log;

    void SetUp() override {
        InputGameFixture::SetUp();
        startGame();
        frame();
    }
    KtMouseEventManager& manager() { return *KtMouseEvent::globalManager; }
    void moveTo(double x, double y) { stage->setMousePosition(x, y); }
    // One frame whose step comes ms after the previous one.
    void frameAfter(int64_t ms) {
        // frame moves the clock by 17 ms itself, so only the rest is added here: 1000 becomes 983
        // + 17.
        now += ms - 17;
        frame();
    }
    KtMouseCallback note(const std::string& name, const std::string& what) {
        // The strings are copied into the callback, but the log is reached through the fixture, so
        // a callback must not run after the fixture is gone.
        return [this, name, what](const std::shared_ptr<KtObject>&) { log.push_back(name + "." + what); };
    }
    std::shared_ptr<KtObject> box(double x, double y, double size = 100) {
        return kite::make<KtObject>(x, y, size, size);
    }
    // A record that logs every callback as "name.what".
    KtMouseEventPtr watch(const std::shared_ptr<KtObject>& object, const std::string& name,
                          bool mouseChildren = true, std::vector<int32_t> buttons = {}) {
        // Without a button list the record answers the ordinary MOUSE_DOWN and MOUSE_UP events.
        // With one, down and up come only for the buttons listed.
        auto e = kite::make<KtMouseEvent>(object, note(name, "down"), note(name, "up"), note(name, "over"),
                                          note(name, "out"), mouseChildren, true, true, buttons);
        e->onMouseClick = note(name, "click");
        e->onMouseDoubleClick = note(name, "double");
        e->onMouseMove = note(name, "move");
        e->onMouseWheel = note(name, "wheel");
        // The record is handed back so that a test can replace single callbacks after it was
        // added.
        return manager().add(e);
    }
    std::vector<std::string> take() { return std::exchange(log, {}); }
    // Press and release get a step each, so the release comes 17 ms after the press.
    void click() {
        mouseEvent(MouseEvent::MOUSE_DOWN);
        frame();
        mouseEvent(MouseEvent::MOUSE_UP);
        frame();
    }
    using Log = std::vector<std::string>;
};

} // namespace

TEST_F(KtMouseEventManagerTest, TheEngineInstallsOneManager) {
    ASSERT_TRUE(KtMouseEvent::globalManager);
    EXPECT_EQ(KtMouseEvent::globalManager, KtMouseEventManager::globalManager);
    EXPECT_EQ(manager().maxDoubleClickDelay, 500);
    auto e = kite::make<KtMouseEvent>(box(0, 0));
    EXPECT_EQ(e->mouseButtons, (std::vector<int32_t>{-1}));
    EXPECT_FALSE(e->sprite);
    auto s = kite::make<KtSprite>();
    // The sprite field is filled only when the watched object is a sprite; the plain box above
    // leaves it empty.
    EXPECT_EQ(kite::make<KtMouseEvent>(s)->sprite, s);
}

TEST_F(KtMouseEventManagerTest, CallbacksComeInTheirOrderWithinAStep) {
    watch(box(100, 100), "A");
    moveTo(120, 120);
    mouseEvent(MouseEvent::MOUSE_DOWN);
    mouseEvent(MouseEvent::MOUSE_WHEEL, 3);
    frame();
    // One step covers all four. The wheel turns by 3 but is reported once.
    EXPECT_EQ(take(), (Log{"A.over", "A.move", "A.down", "A.wheel"}));
    frame();
    // A resting mouse gives nothing, although it is still over the object and its button is held.
    EXPECT_EQ(take(), Log{});
    moveTo(130, 130);
    mouseEvent(MouseEvent::MOUSE_UP);
    frame();
    // Up comes before the click that it completes.
    EXPECT_EQ(take(), (Log{"A.move", "A.up", "A.click"}));
    moveTo(300, 300);
    frame();
    EXPECT_EQ(take(), (Log{"A.out"}));
    frame();
    EXPECT_EQ(take(), Log{});
}

TEST_F(KtMouseEventManagerTest, OverlappingObjectsAndMouseChildren) {
    for (bool children : {false, true}) {
        SCOPED_TRACE(children);
        // Drops the records of the previous round, which would otherwise log as well.
        manager().removeAll();
        watch(box(100, 100), "A", children);
        watch(box(150, 150), "B");
        // (160, 160) lies in both boxes. A was added first, and when it does not let the mouse
        // through to others, B gets no callback at all.
        moveTo(160, 160);
        mouseEvent(MouseEvent::MOUSE_DOWN);
        frame();
        mouseEvent(MouseEvent::MOUSE_UP);
        frame();
        if (children)
            EXPECT_EQ(take(), (Log{"A.over", "B.over", "A.move", "B.move", "A.down", "B.down", "A.up", "B.up",
                                   "A.click", "B.click"}));
        else
            EXPECT_EQ(take(), (Log{"A.over", "A.move", "A.down", "A.up", "A.click"}));
        // Leaves both boxes and throws the outs away, so the next round starts with nothing under
        // the mouse.
        moveTo(0, 0);
        frame();
        take();
    }
}

// Releases 300 ms apart: a click, then a click with a double click; the
// next click is a first one again. 600 ms apart: two single clicks.
TEST_F(KtMouseEventManagerTest, DoubleClicksByTheGameTicks) {
    struct Case { int64_t gap; bool isDouble; };
    // The limit of 500 ms is included: 500 is still a double click and 501 is not.
    for (Case c : {Case{300, true}, Case{500, true}, Case{501, false}, Case{600, false}}) {
        SCOPED_TRACE(c.gap);
        manager().removeAll();
        auto a = box(100, 100);
        auto e = kite::make<KtMouseEvent>(a);
        e->onMouseClick = note("A", "click");
        e->onMouseDoubleClick = note("A", "double");
        manager().add(e);
        moveTo(120, 120);
        // Puts more than the limit between this click and the last release of the round before.
        frameAfter(1000);
        click();
        int64_t firstRelease = game->ticks;
        EXPECT_EQ(take(), (Log{"A.click"}));
        mouseEvent(MouseEvent::MOUSE_DOWN);
        frame();
        mouseEvent(MouseEvent::MOUSE_UP);
        // The press took one frame of 17 ms, so the release waits for the remainder: for 300 that
        // is 17 + 283.
        frameAfter(c.gap - 17);
        EXPECT_EQ(game->ticks - firstRelease, c.gap);
        EXPECT_EQ(manager().mouseClickedTime, game->ticks);
        EXPECT_EQ(take(), c.isDouble ? (Log{"A.click", "A.double"}) : (Log{"A.click"}));
        click();
        // This release comes 34 ms after the previous one. A double click uses up its two clicks,
        // so the third counts as a first; after a gap that was too long, the second click was a
        // first one and this completes the pair.
        EXPECT_EQ(take(), c.isDouble ? (Log{"A.click"}) : (Log{"A.click", "A.double"}));
    }
}

// Two records of one object: the first one's click is no earlier click for
// the second.
TEST_F(KtMouseEventManagerTest, OneClickIsNoDoubleClickForASecondRecordOfTheObject) {
    auto a = box(100, 100);
    for (const char* name : {"A1", "A2"}) {
        // The last argument lets the mouse through, so that the second record of the same object
        // is served too.
        auto e = manager().add(kite::make<KtMouseEvent>(a, nullptr, nullptr, nullptr, nullptr, true));
        e->onMouseDoubleClick = note(name, "double");
    }
    moveTo(120, 120);
    click();
    // Both records see the click in the same step. A click time shared between them would already
    // give A2 a double click here.
    EXPECT_EQ(take(), Log{});
    click();
    EXPECT_EQ(take(), (Log{"A1.double", "A2.double"}));
}

TEST_F(KtMouseEventManagerTest, AClickNeedsPressAndReleaseOnTheObject) {
    watch(box(100, 100), "A");
    watch(box(300, 100), "B");
    moveTo(120, 120);
    frame();
    mouseEvent(MouseEvent::MOUSE_DOWN);
    frame();
    moveTo(320, 120);
    frame();
    mouseEvent(MouseEvent::MOUSE_UP);
    frame();
    // B gets the up because the mouse is over it, but no click since the press was on A. A gets
    // neither, as the mouse had left it.
    EXPECT_EQ(take(), (Log{"A.over", "A.move", "A.down", "A.out", "B.over", "B.move", "B.up"}));

    mouseEvent(MouseEvent::MOUSE_DOWN);
    frame();
    moveTo(120, 120);
    frame();
    moveTo(320, 120);
    frame();
    mouseEvent(MouseEvent::MOUSE_UP);
    frame();
    // Leaving and coming back with the button held does not cancel the press, so the release on B
    // is a click. A, only passed over, gets no button callbacks.
    EXPECT_EQ(take(), (Log{"B.down", "B.out", "A.over", "A.move", "A.out", "B.over", "B.move", "B.up", "B.click"}));
}

TEST_F(KtMouseEventManagerTest, TheRightButtonGivesDownAndUpButNoClicks) {
    // The left button is not listed, and the entry 7 adds no callbacks of its own.
    watch(box(100, 100), "A", true, {KtMouseButton::RIGHT, 7});
    moveTo(120, 120);
    frame();
    take();
    mouseEvent(MouseEvent::MOUSE_DOWN);
    frame();
    mouseEvent(MouseEvent::MOUSE_UP);
    frame();
    EXPECT_EQ(take(), (Log{"A.click"})); // clicks are the left button's alone
    mouseEvent(MouseEvent::RIGHT_MOUSE_DOWN);
    frame();
    mouseEvent(MouseEvent::RIGHT_MOUSE_UP);
    frame();
    EXPECT_EQ(take(), (Log{"A.down", "A.up"}));
}

// A 20 x 20 sprite at (100, 100), opaque on its left half only.
TEST_F(KtMouseEventManagerTest, PixelPerfectTestsTheSpritesPixels) {
    auto bitmap = platform::BitmapData::create(20, 20, true, 0x00000000);
    // Fills columns 0 to 9. In the cases below x = 115 meets column 15, which is transparent, and
    // x = 105 meets column 5, which is opaque.
    bitmap->fillRect(platform::Rectangle(0, 0, 10, 20), 0xFF00FF00);
    auto sprite = kite::make<KtSprite>(100, 100, KtGraphicSource(bitmap));
    auto plain = box(400, 100, 20);
    watch(sprite, "S");
    watch(plain, "P"); // pixel-perfect, but no sprite: its hit box
    struct Case { double x, y; Log expected; };
    for (const Case& c : {Case{115, 105, {}}, Case{105, 105, {"S.over"}}, Case{415, 105, {"P.over"}}}) {
        SCOPED_TRACE(c.x);
        moveTo(c.x, c.y);
        frame();
        auto got = take();
        // Moves and outs are left aside: going from the sprite to the plain box also logs the
        // sprite's out.
        std::erase_if(got, [](const std::string& s) { return s.ends_with(".move") || s.ends_with(".out"); });
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(KtMouseEventManagerTest, TheEdgeOfTheCameraIsOutside) {
    watch(box(0, 0), "A");
    // The box itself starts at x = 0, so the miss comes from the camera's edge and not from the
    // box.
    moveTo(0, 50);
    frame();
    EXPECT_EQ(take(), Log{});
    moveTo(1, 50);
    frame();
    EXPECT_EQ(take(), (Log{"A.over", "A.move"}));
}

TEST_F(KtMouseEventManagerTest, HiddenOrKilledObjectsGoOut) {
    auto a = box(100, 100);
    watch(a, "A");
    moveTo(120, 120);
    frame();
    take();
    a->set_visible(false);
    frame();
    frame();
    // Two steps but one out: a hidden object is left once and then ignored.
    EXPECT_EQ(take(), (Log{"A.out"}));
    a->set_visible(true);
    frame();
    a->kill();
    frame();
    frame();
    // Showing the object brings it under the mouse again without a move, because the mouse itself
    // stayed where it was.
    EXPECT_EQ(take(), (Log{"A.over", "A.out"}));
}

TEST_F(KtMouseEventManagerTest, WhileTheMouseIsOffOnlyOverAndOutRun) {
    watch(box(100, 100), "A");
    KtG::get_mouse()->enabled = false;
    moveTo(120, 120);
    mouseEvent(MouseEvent::MOUSE_WHEEL, 2);
    frame();
    frame();
    // While the mouse is off, over is repeated in each step, and the move and the wheel turn are
    // not reported.
    EXPECT_EQ(take(), (Log{"A.over", "A.over"}));
    KtG::get_mouse()->enabled = true;
    frame();
    frame();
    // One more over after switching on, then quiet. The move made while the mouse was off is not
    // reported later.
    EXPECT_EQ(take(), (Log{"A.over"}));
}

// Callbacks that remove or destroy their own record or object: the others
// run once each, nothing runs on what was removed.
TEST_F(KtMouseEventManagerTest, CallbacksThatRemoveTheirOwnRecord) {
    auto a = box(100, 100), b = box(100, 100), c = box(100, 100);
    watch(a, "A");
    watch(b, "B")->onMouseDown = [&](const std::shared_ptr<KtObject>& object) {
        log.push_back("B.down");
        // Removes the record while the manager is serving the presses of this very step.
        EXPECT_TRUE(manager().remove(object));
    };
    watch(c, "C");
    moveTo(120, 120);
    frame();
    take();
    mouseEvent(MouseEvent::MOUSE_DOWN);
    frame();
    mouseEvent(MouseEvent::MOUSE_UP);
    frame();
    // C still gets its down after B has gone, exactly once, and B gets neither up nor click.
    EXPECT_EQ(take(), (Log{"A.down", "B.down", "C.down", "A.up", "C.up", "A.click", "C.click"}));
    EXPECT_EQ(manager().list().size(), 2u);
    EXPECT_FALSE(manager().get(b.get()));
}

TEST_F(KtMouseEventManagerTest, CallbacksThatDestroyTheirOwnSprite) {
    auto bitmap = platform::BitmapData::create(50, 50, true, 0xFF0000FF);
    auto s = kite::make<KtSprite>(100, 100, KtGraphicSource(bitmap));
    auto t = kite::make<KtSprite>(100, 100, KtGraphicSource(bitmap));
    // LEFT is listed twice on purpose. The first down destroys the sprite, so the second entry
    // must not call again, and S.down appears once.
    auto e = watch(s, "S", true, {KtMouseButton::LEFT, KtMouseButton::LEFT});
    e->onMouseDown = [&](const std::shared_ptr<KtObject>& object) {
        log.push_back("S.down");
        object->destroy();
    };
    watch(t, "T")->onMouseClick = [&](const std::shared_ptr<KtObject>& object) {
        log.push_back("T.click");
        object->destroy();
    };
    s = nullptr; // the record is the last holder
    moveTo(120, 120);
    frame();
    take();
    mouseEvent(MouseEvent::MOUSE_DOWN);
    frame();
    EXPECT_EQ(take(), (Log{"S.down", "T.down"}));
    mouseEvent(MouseEvent::MOUSE_UP);
    frame();
    // S was under the mouse when it was destroyed, so it still gets an out in the next step. T
    // gets its click first and its out a step later.
    EXPECT_EQ(take(), (Log{"S.out", "T.up", "T.click"}));
    click();
    EXPECT_EQ(take(), (Log{"T.out"}));
}

TEST_F(KtMouseEventManagerTest, ACallbackThatEmptiesTheRegistryOrEndsTheManager) {
    auto a = box(100, 100);
    watch(a, "A")->onMouseOver = [&](const std::shared_ptr<KtObject>&) {
        log.push_back("A.over");
        // Ends all records during the over callbacks. B is next in line and must not be called,
        // and A gets no move after its over.
        manager().removeAll();
    };
    auto b = watch(box(100, 100), "B");
    moveTo(120, 120);
    frame();
    frame();
    EXPECT_EQ(take(), (Log{"A.over"}));
    // The test still holds this record, so it can see that removeAll destroyed it and did not
    // merely drop it from the list.
    EXPECT_TRUE(b->destroyed());
    EXPECT_FALSE(manager().get(a.get()));

    watch(a, "A")->onMouseDown = [&](const std::shared_ptr<KtObject>&) {
        log.push_back("A.down");
        // Ends the manager in the middle of the presses: C, added after A, gets no down, and the
        // later release reaches nobody.
        manager().destroy();
    };
    watch(box(100, 100), "C");
    moveTo(130, 130);
    frame();
    take();
    mouseEvent(MouseEvent::MOUSE_DOWN);
    frame();
    mouseEvent(MouseEvent::MOUSE_UP);
    frame();
    EXPECT_EQ(take(), (Log{"A.down"}));
    // The global pointer still leads to the ended manager, so the calls below are possible and
    // must do nothing.
    EXPECT_TRUE(manager().cleared());
    manager().update(0.1); // ended: nothing left to touch
    manager().add(kite::make<KtMouseEvent>(a)); // refused
    EXPECT_TRUE(manager().list().empty());
}

TEST_F(KtMouseEventManagerTest, AStateSwitchDestroysEveryRecord) {
    auto a = box(100, 100);
    // Kept by the test so that the record can be examined after the switch.
    auto e = watch(a, "A");
    moveTo(120, 120);
    frame();
    take();
    KtG::switchState(kite::make<KtState>());
    frame();
    frame();
    // No out is sent although the mouse was over the object, since the record is emptied together
    // with its callbacks.
    EXPECT_EQ(take(), Log{});
    // A destroyed record lets go of its object, callbacks and buttons, even while someone still
    // holds the record.
    EXPECT_FALSE(e->object);
    EXPECT_FALSE(e->onMouseOut);
    EXPECT_TRUE(e->mouseButtons.empty());
    EXPECT_FALSE(manager().get(a.get()));
    EXPECT_TRUE(manager().list().empty());
}
