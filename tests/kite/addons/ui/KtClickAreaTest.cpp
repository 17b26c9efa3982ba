/*
 * Drives a click area with a simulated mouse and checks its status and its clicks. Two paths meet
 * here: frame() runs a step, in which the area sets its status from the mouse, while up()
 * dispatches the release at once, without waiting for a step. A release clicks only if an earlier
 * step left the area PRESSED, so the order of moves, steps and button calls decides each result.
 */
#include "kite/addons/ui/KtClickArea.h"

#include "kite/KtCamera.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"

#include "../../ui/ButtonGameFixture.h"

using namespace kite;

namespace {

// A 200 x 100 area at (100, 100), updated once before each case.
class KtClickAreaTest : public ButtonGameFixture {
protected:
    std::shared_ptr<KtClickArea> area;
    int clicks = 0;

    // The mouse starts outside the area, and the step gives the area the update it needs before it
    // can react to a release.
    void SetUp() override {
        ButtonGameFixture::SetUp();
        area = add(make<KtClickArea>(100, 100, 200, 100, [this] { ++clicks; }));
        moveTo(0, 0);
        frame();
    }
    // Moving the mouse alone leaves the status as it was; a frame() must follow for the area to
    // notice.
    void in() { moveTo(150, 150); }
    void out() { moveTo(500, 500); }
};

} // namespace

TEST_F(KtClickAreaTest, ConstructedWithItsSizeFixedOnTheScreen) {
    auto a = make<KtClickArea>();
    EXPECT_DOUBLE_EQ(a->get_width(), 80);
    EXPECT_DOUBLE_EQ(a->get_height(), 20);
    EXPECT_EQ(a->status, KtClickArea::NORMAL);
    EXPECT_FALSE(a->initialized());
    EXPECT_DOUBLE_EQ(a->scrollFactor->get_x(), 0);
    EXPECT_DOUBLE_EQ(a->scrollFactor->get_y(), 0);
    // The fixture's area has been through a step, unlike the one made above.
    EXPECT_TRUE(area->initialized());
}

// Each case: what happens between the steps, and whether it clicks.
TEST_F(KtClickAreaTest, PressAndReleaseCases) {
    struct Case {
        const char* name;
        std::function<void()> run;
        int clicks;
        int statusAfter;
    };
    // The status at the release decides, not the mouse position. In the fourth case the mouse is
    // already outside, but no step has run since PRESSED was set, so it clicks. In the last case
    // no step ever sees the button down, so there is nothing to release.
    std::vector<Case> cases{
        {"press and release inside", [&] { in(); frame(); down(); frame(); up(); }, 1, KtClickArea::NORMAL},
        {"press outside, move in, release", [&] { out(); frame(); down(); frame(); in(); frame(); up(); }, 0,
         KtClickArea::HIGHLIGHT},
        {"press inside, out for a step, back in, release",
         [&] { in(); frame(); down(); frame(); out(); frame(); in(); frame(); up(); }, 0, KtClickArea::HIGHLIGHT},
        {"press inside, release outside before a step saw it", [&] { in(); frame(); down(); frame(); out(); up(); },
         1, KtClickArea::NORMAL},
        {"press and release between two steps", [&] { in(); frame(); down(); up(); frame(); }, 0,
         KtClickArea::HIGHLIGHT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        c.run();
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(area->status, c.statusAfter);
        // Leaves the area and steps, so the next case starts from NORMAL.
        out();
        frame();
        frame();
    }
}

TEST_F(KtClickAreaTest, StatusFollowsTheMouse) {
    in();
    frame();
    EXPECT_EQ(area->status, KtClickArea::HIGHLIGHT);
    down();
    frame();
    EXPECT_EQ(area->status, KtClickArea::PRESSED);
    // A second step with the button held: PRESSED must last beyond the step that saw the press.
    frame();
    EXPECT_EQ(area->status, KtClickArea::PRESSED);
    out();
    frame();
    EXPECT_EQ(area->status, KtClickArea::NORMAL);
}

TEST_F(KtClickAreaTest, InvisibleInactiveOrKilledAreasDoNotClickAndKeepTheirStatus) {
    struct Case { const char* name; std::function<void(bool)> set; };
    std::vector<Case> cases{{"invisible", [&](bool on) { area->set_visible(!on); }},
                            {"inactive", [&](bool on) { area->set_active(!on); }},
                            {"killed", [&](bool on) { on ? area->kill() : area->revive(); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        in();
        frame();
        down();
        frame();
        // Without this, a missing click below could simply mean the area was never pressed.
        ASSERT_EQ(area->status, KtClickArea::PRESSED);
        c.set(true);
        up();
        EXPECT_EQ(clicks, 0);
        // The release is ignored entirely, so even the reset to NORMAL does not happen.
        EXPECT_EQ(area->status, KtClickArea::PRESSED);
        // Restores the area, then a step with the mouse outside clears the leftover PRESSED for
        // the next case.
        c.set(false);
        out();
        frame();
    }
}

TEST_F(KtClickAreaTest, AnAreaNeverUpdatedNeverClicks) {
    int fresh = 0;
    auto a = make<KtClickArea>(100, 100, 200, 100, [&] { ++fresh; });
    // Set by hand, so the status would allow a click and only the missing update can prevent it.
    a->status = KtClickArea::PRESSED;
    up();
    EXPECT_EQ(fresh, 0);
    EXPECT_EQ(a->status, KtClickArea::PRESSED);
}

TEST_F(KtClickAreaTest, ANullCallbackStillResetsAPressedArea) {
    area->onUp = nullptr;
    in();
    frame();
    down();
    frame();
    up();
    EXPECT_EQ(area->status, KtClickArea::NORMAL);
}

TEST_F(KtClickAreaTest, WithoutCamerasTheAreaIsNormal) {
    in();
    frame();
    // An empty list leaves no camera through which the mouse could be over the area, so HIGHLIGHT
    // falls back to NORMAL though the mouse has not moved.
    area->set_cameras(std::make_shared<KtCameraList>());
    frame();
    EXPECT_EQ(area->status, KtClickArea::NORMAL);
}

TEST_F(KtClickAreaTest, ScrollingLeavesTheAreaInPlace) {
    // With a scroll factor of 1 the area would appear at (-900, -900) and the mouse at (150, 150)
    // would miss it.
    KtG::camera->scroll->set(1000, 1000);
    in();
    frame();
    EXPECT_EQ(area->status, KtClickArea::HIGHLIGHT);
}

// The callback destroys its own area and another pressed one; the release
// that is being dispatched reaches neither again.
TEST_F(KtClickAreaTest, ACallbackMayDestroyAreasDuringTheDispatch) {
    int other = 0;
    // Same place and size as the first area, so both are PRESSED when the release comes.
    auto second = add(make<KtClickArea>(100, 100, 200, 100, [&] { ++other; }));
    area->onUp = [&] {
        ++clicks;
        second->destroy();
        state().remove(second);
        second = nullptr;
        // The area goes away while its own callback is still running.
        area->destroy();
        state().remove(area);
        area = nullptr;
    };
    in();
    frame();
    down();
    frame();
    up();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(other, 0);
    // One more step, to show that the state still runs with both areas removed.
    frame();
}

TEST_F(KtClickAreaTest, DestroyedOrFreedAreasHearNoMore) {
    in();
    frame();
    down();
    frame();
    area->destroy();
    // Puts PRESSED back after destroy(), so silence must come from the destruction and not from
    // the status.
    area->status = KtClickArea::PRESSED;
    up();
    EXPECT_EQ(clicks, 0);
    int loose = 0;
    {
        auto a = make<KtClickArea>(100, 100, 200, 100, [&] { ++loose; });
        // Updated by hand because it was never added to the state. It is then ready to click when
        // the scope drops the test's reference, before the release.
        a->update(0);
        a->status = KtClickArea::PRESSED;
    }
    up();
    EXPECT_EQ(loose, 0);
}
