/*
 * The tests bind a slider to a number on a small owner object, steer it with a simulated mouse and
 * compare the owner's value, the handle and the labels. Input or the owner's value is set first
 * and frame() is run next, because the slider picks up both during a frame. Values flow two ways:
 * the mouse position becomes a write to the owner, and the owner's value, read back, places the
 * handle. Log messages are gathered in a vector, so the tests for bad ranges and bad names can
 * check the exact error.
 */
#include "kite/addons/ui/KtSlider.h"

#include "kite/math/KtRect.h"
#include "kite/sound/KtSound.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/text/KtText.h"

#include "../../ui/ButtonGameFixture.h"

#include <algorithm>
#include <cmath>

using namespace kite;

namespace {

// An owner with a number whose setter keeps it within [lo, hi] and counts
// its writes, a read-only number and a text.
class Owner : public IKtProperties {
public:
    // Tests assign this directly to stand for a change made elsewhere; that way neither the clamp
    // nor the write count is involved.
    double level = 0;
    double lo = -1e9, hi = 1e9;
    int writes = 0;
    double get_level() const { return level; }
    // Counts each call, even one that leaves the value as it was, and returns what was stored
    // rather than what was asked for. With hi = 4, a write of 10 stores and returns 4.
    double set_level(double v) {
        ++writes;
        level = std::clamp(v, lo, hi);
        return level;
    }
    double get_fixed() const { return 4; }
    KtPropertyRef findProperty(std::string_view name) override {
        using Table = KtPropertyTable<Owner>;
        // Built once and shared by all owners; find() ties the entry to this object. "fixed" has
        // no setter and so is read-only, and "title" is a known name without a number behind it,
        // which differs from a name that is not in the table.
        static const Table table{Table::number("level", &Owner::get_level, &Owner::set_level),
                                 Table::number("fixed", &Owner::get_fixed), Table::other("title")};
        return table.find(this, name);
    }
};

// A default slider (track 100 x 15, handle 3 wide) at (100, 200): its
// track's hit area is (107, 218) to (207, 233).
class KtSliderTest : public ButtonGameFixture {
protected:
    Owner owner;
    std::vector<std::string> errors;

    void SetUp() override {
        ButtonGameFixture::SetUp();
        KtG::log->setSink([this](const std::string& message, const LogStyle&) { errors.push_back(message); });
    }
    void TearDown() override {
        // The sink's lambda holds this fixture's address, so it is removed before the fixture goes
        // away; a later message would otherwise be appended to a vector that no longer exists.
        KtG::log->setSink(nullptr);
        ButtonGameFixture::TearDown();
    }
    std::shared_ptr<KtSlider> slider(double min = 0, double max = 10, const std::string& name = "level") {
        return add(make<KtSlider>(&owner, name, 100.0, 200.0, min, max));
    }
    // The height 225 lies inside the track's hit area (218 to 233), so x alone decides whether the
    // mouse is over a slider at the default place.
    void at(double x) { moveTo(x, 225); }
    // Counts the sounds still playing at this moment, not those ever started; empty slots in the
    // list are skipped.
    int playing() {
        int n = 0;
        for (const auto& s : KtG::sound->get_list()->members)
            if (s && s->get_playing()) ++n;
        return n;
    }
};

} // namespace

TEST_F(KtSliderTest, TheDecimalsShownFollowTheRange) {
    struct Case { double min, max; int decimals; };
    // In these cases the count is one more than the decimals of the most finely written bound:
    // 0..360 has none and gives 1, 0.5 has one and gives 2, 0.25 has two and gives 3.
    for (Case c : {Case{0, 1, 1}, Case{0, 360, 1}, Case{0.5, 2, 2}, Case{0, 10, 1}, Case{0.25, 1, 3}}) {
        auto s = make<KtSlider>(&owner, "level", 0.0, 0.0, c.min, c.max);
        EXPECT_EQ(s->decimals, c.decimals) << c.min << ".." << c.max;
    }
    auto s = slider(0, 1);
    struct Shown { double value; const char* text; };
    // With one decimal the floating-point tail of 0.30000000000000004 disappears, 0.25 rounds up
    // to 0.3, and whole numbers show no ".0".
    for (Shown v : {Shown{0.30000000000000004, "0.3"}, Shown{1, "1"}, Shown{0.25, "0.3"}, Shown{0, "0"}}) {
        owner.level = v.value;
        frame();
        EXPECT_EQ(s->valueLabel->get_text(), v.text) << v.value;
    }
}

// The offset (7, 18) added to the slider's position (100, 200) gives the track's corner (107,
// 218). The value label sits 3 below the track's bottom, 218 + 15 + 3 = 236, and the end labels
// start 50 to the left of the track's ends at 107 and 207.
TEST_F(KtSliderTest, TheLayoutAroundTheTrack) {
    auto s = slider();
    EXPECT_DOUBLE_EQ(s->offset->get_x(), 7);
    EXPECT_DOUBLE_EQ(s->offset->get_y(), 18);
    EXPECT_DOUBLE_EQ(s->body->get_x(), 107);
    EXPECT_DOUBLE_EQ(s->body->get_y(), 218);
    EXPECT_DOUBLE_EQ(s->body->get_width(), 100);
    EXPECT_DOUBLE_EQ(s->handle->get_width(), 3);
    EXPECT_DOUBLE_EQ(s->handle->get_height(), 15);
    EXPECT_DOUBLE_EQ(s->nameLabel->get_y(), 200);
    EXPECT_EQ(s->nameLabel->get_text(), "level");
    EXPECT_DOUBLE_EQ(s->valueLabel->get_y(), 236);
    EXPECT_DOUBLE_EQ(s->minLabel->get_x(), 57);
    EXPECT_DOUBLE_EQ(s->maxLabel->get_x(), 157);
    EXPECT_EQ(s->minLabel->get_text(), "0");
    EXPECT_EQ(s->maxLabel->get_text(), "10");
    EXPECT_EQ(s->valueLabel->get_color() & 0xFFFFFF, 0x828282u);
    EXPECT_EQ(s->minLabel->get_color() & 0xFFFFFF, 0u);
    EXPECT_EQ(s->nameLabel->get_alignment(), "center");
    // The track: a line across its middle, transparent above and below.
    auto track = s->body->get_pixels();
    EXPECT_EQ(track->getPixel32(50, 7) >> 24, 0xFFu);
    EXPECT_EQ(track->getPixel32(50, 0) >> 24, 0u);
    EXPECT_EQ(s->handle->get_pixels()->getPixel32(1, 1), 0xFF828282u);
}

// The hit area's left edge is the minimum; 97 pixels on (the width less
// the handle's) the maximum; up to its right edge the position stays 1.
TEST_F(KtSliderTest, TheMousePositionMapsToTheValueBothWays) {
    auto s = slider();
    // The button stays down for the whole loop, so each new position acts as a drag and no further
    // press is needed.
    down();
    struct Case { double mouseX; double relative; double value; double handleX; };
    // Mouse 155 is 48 pixels from the left edge, so the relative position is 48/97 and the value
    // about 4.95. Mouse 207 would be 100/97, which is cut to 1, and the handle stays at 204.
    for (Case c : {Case{107, 0, 0, 107}, Case{204, 1, 10, 204}, Case{207, 1, 10, 204}, Case{155, 48.0 / 97, 480.0 / 97, 155},
                   Case{130, 23.0 / 97, 230.0 / 97, 130}}) {
        SCOPED_TRACE(c.mouseX);
        at(c.mouseX);
        frame();
        EXPECT_NEAR(owner.level, c.value, 1e-9);
        EXPECT_NEAR(s->get_relativePos(), c.relative, 1e-9);
        EXPECT_NEAR(s->handle->get_x(), c.handleX, 1e-9);
    }
    // The button is released and the mouse taken off the track first; a held mouse would write its
    // own value over the ones assigned below.
    up();
    // And from the value to the handle.
    at(0);
    for (double v : {0.0, 2.5, 10.0, 20.0, -3.0}) {
        owner.level = v;
        frame();
        // For a value outside the range the handle is held to the track: 20 would give 301 and
        // becomes 207, -3 would give 77.9 and becomes 107. The upper limit here is the track's
        // right edge, 3 pixels past the 204 that the maximum itself maps to.
        double expected = std::clamp(107 + 97 * v / 10, 107.0, 207.0);
        EXPECT_DOUBLE_EQ(s->get_expectedPos(), expected) << v;
        EXPECT_DOUBLE_EQ(s->handle->get_x(), expected) << v;
    }
}

TEST_F(KtSliderTest, ItWritesThroughTheSetterAndPlacesTheHandleAtTheValueReadBack) {
    // The slider's range still ends at 10, so a press at 204 asks for 10 and the owner keeps 4.
    // The handle must then go to 107 + 97 * 0.4 = 145.8 instead of staying under the mouse.
    owner.hi = 4;
    auto s = slider();
    at(204);
    down();
    frame();
    EXPECT_EQ(owner.writes, 1);
    EXPECT_DOUBLE_EQ(owner.level, 4); // clamped by the owner
    EXPECT_DOUBLE_EQ(s->value, 4);
    EXPECT_NEAR(s->handle->get_x(), 107 + 97 * 0.4, 1e-9);
    EXPECT_EQ(s->valueLabel->get_text(), "4");
}

TEST_F(KtSliderTest, BoundToTheSoundFrontEndsVolumeItClampsThroughTheSetter) {
    // The slider's range reaches 2 but the volume setter stops at 1, so a press at the right end
    // shows whether the slider takes over the value that was really stored.
    auto s = add(make<KtSlider>(KtG::sound.get(), "volume", 100.0, 200.0, 0.0, 2.0));
    EXPECT_EQ(s->get_varString(), std::optional<std::string>("volume"));
    at(204);
    down();
    frame();
    EXPECT_DOUBLE_EQ(KtG::sound->get_volume(), 1);
    EXPECT_DOUBLE_EQ(s->value, 1);
    at(107);
    frame();
    EXPECT_DOUBLE_EQ(KtG::sound->get_volume(), 0);
}

TEST_F(KtSliderTest, AChangeMadeElsewhereMovesTheHandleWithoutTheCallback) {
    auto s = slider();
    std::vector<double> called;
    s->callback = [&](double pos) { called.push_back(pos); };
    // A value of 5 in 0..10 is half of the 97 pixels of travel, hence 48.5. The callback must stay
    // silent because the mouse did not cause the move.
    owner.level = 5;
    frame();
    EXPECT_NEAR(s->handle->get_x(), 107 + 48.5, 1e-9);
    EXPECT_TRUE(called.empty());
    // A press at the relative position of the last value update (0 at
    // first) writes nothing and calls nothing.
    at(107);
    down();
    frame();
    EXPECT_TRUE(called.empty());
    EXPECT_EQ(owner.writes, 0);
    EXPECT_DOUBLE_EQ(owner.level, 5);
    at(204);
    frame();
    ASSERT_EQ(called.size(), 1u);
    EXPECT_DOUBLE_EQ(called[0], 1); // the relative position, not the value
    EXPECT_DOUBLE_EQ(owner.level, 10);
    // The position is compared with that of the last write, not with the owner's value, so the 7
    // brings no second write and no second callback while the mouse rests at 204.
    owner.level = 7;
    frame(); // the mouse puts it back at 1: the same position as last time
    EXPECT_EQ(owner.writes, 1);
    EXPECT_EQ(called.size(), 1u);
}

// The number of playing sounds only grows here, since the earlier ones are still running when the
// next starts: 1 on entering, 2 after the first press, 3 after the second, 4 on entering again.
// Holding the button or dragging adds none.
TEST_F(KtSliderTest, HoverDimsItAndPlaysItsSoundOnceAndEachPressPlaysTheClickOnce) {
    auto s = slider();
    s->hoverSound = "assets/sounds/ui_button.ogg";
    s->clickSound = "assets/sounds/ui_button.ogg";
    at(150);
    frame();
    EXPECT_DOUBLE_EQ(s->get_alpha(), 0.5);
    EXPECT_DOUBLE_EQ(s->handle->get_alpha(), 0.5);
    EXPECT_EQ(playing(), 1);
    frame();
    EXPECT_EQ(playing(), 1);
    down();
    frame();
    frame();
    at(160);
    frame();
    EXPECT_EQ(playing(), 2);
    up();
    frame();
    down();
    frame();
    EXPECT_EQ(playing(), 3);
    up();
    at(500);
    frame();
    EXPECT_DOUBLE_EQ(s->get_alpha(), 1);
    at(150);
    frame();
    EXPECT_EQ(playing(), 4); // hovered anew
}

// With a hover alpha of 1 the slider must not touch its alpha at all; setting it on entering or
// resetting it to 1 on leaving would lose the caller's 0.7.
TEST_F(KtSliderTest, AHoverAlphaOfOneLeavesTheAlpha) {
    auto s = slider();
    s->hoverAlpha = 1;
    s->set_alpha(0.7);
    at(150);
    frame();
    EXPECT_DOUBLE_EQ(s->get_alpha(), 0.7);
    at(500);
    frame();
    EXPECT_DOUBLE_EQ(s->get_alpha(), 0.7);
}

TEST_F(KtSliderTest, SetTextsSetsOrHidesTheLabels) {
    auto s = slider();
    // With no name, no value and the remaining arguments left at their defaults, all four labels
    // are hidden, though the default size of 8 is still applied.
    s->setTexts(std::nullopt, false);
    for (const auto& label : {s->nameLabel, s->valueLabel, s->minLabel, s->maxLabel}) {
        EXPECT_FALSE(label->get_visible());
        EXPECT_EQ(label->get_size(), 8);
    }
    s->setTexts("Music", true, "quiet", "loud", 20);
    EXPECT_EQ(s->nameLabel->get_text(), "Music");
    EXPECT_EQ(s->minLabel->get_text(), "quiet");
    EXPECT_EQ(s->maxLabel->get_text(), "loud");
    for (const auto& label : {s->nameLabel, s->valueLabel, s->minLabel, s->maxLabel}) {
        EXPECT_TRUE(label->get_visible());
        EXPECT_EQ(label->get_size(), 20);
    }
}

TEST_F(KtSliderTest, MovingTheSliderMovesItsHitArea) {
    auto s = slider();
    s->set_x(300);
    s->set_y(50);
    EXPECT_DOUBLE_EQ(s->bounds()->x, 307);
    EXPECT_DOUBLE_EQ(s->bounds()->y, 68);
    EXPECT_DOUBLE_EQ(s->body->get_x(), 307);
    // The press is at 350, 43 pixels right of the moved left edge 307, so the value is 43/97 of
    // 10, about 4.43. A hit area left at the old place would miss it.
    moveTo(350, 75);
    down();
    frame();
    EXPECT_NEAR(owner.level, 43.0 / 97 * 10, 1e-9);
}

// The key is built from width, height, colour and thickness, so sliders with another range or
// position get the same graphic, while a new colour alone makes another one.
TEST_F(KtSliderTest, SlidersThatLookAlikeShareTheirTrackGraphic) {
    auto a = slider();
    auto b = make<KtSlider>(&owner, "level", 0.0, 0.0, 0.0, 1.0);
    EXPECT_EQ(a->body->get_graphic(), b->body->get_graphic());
    EXPECT_EQ(a->body->get_graphic()->key, std::optional<std::string>("slider:W=100H=15C=0xFF000000T=3"));
    auto c = make<KtSlider>(&owner, "level", 0.0, 0.0, 0.0, 1.0, 100, 15, 3, 0xFF00A0FFu);
    EXPECT_NE(c->body->get_graphic(), a->body->get_graphic());
    EXPECT_EQ(c->body->get_graphic()->key, std::optional<std::string>("slider:W=100H=15C=0xFF00A0FFT=3"));
}

// An empty range logs its error; the handle stays at the left end and
// nothing divides by zero.
TEST_F(KtSliderTest, AnEmptyRangeLogsAndKeepsTheHandleAtTheLeft) {
    owner.level = 3;
    auto s = slider(3, 3);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("KtSlider: MinValue and MaxValue can't be the same (3)"), std::string::npos) << errors[0];
    frame();
    EXPECT_DOUBLE_EQ(s->handle->get_x(), 107);
    // The press is within the hit area, so the path from mouse to value is taken too, and has to
    // leave the owner at 3.
    at(180);
    down();
    frame();
    EXPECT_DOUBLE_EQ(owner.level, 3);
    EXPECT_DOUBLE_EQ(s->handle->get_x(), 107);
    EXPECT_TRUE(std::isfinite(s->get_expectedPos()));
}

TEST_F(KtSliderTest, ANameThatIsNoNumericPropertyLogsAndBindsNothing) {
    // Both names end in the same error: one is not in the table, the other is there but is not
    // numeric.
    for (const char* name : {"missing", "title"}) {
        SCOPED_TRACE(name);
        errors.clear();
        auto s = slider(0, 10, name);
        EXPECT_EQ(s->get_varString(), std::nullopt);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(std::string("Could not create KtSlider - '") + name + "' is not a valid field of '"),
                  std::string::npos)
            << errors[0];
        EXPECT_EQ(s->nameLabel->get_text(), "");
        at(150);
        down();
        frame();
        up();
        EXPECT_EQ(owner.writes, 0);
        // Taken out of the state so that the first name's slider plays no part in the frames run
        // for the second.
        state().remove(s);
    }
}

TEST_F(KtSliderTest, AReadOnlyPropertyIsShownButNotWritten) {
    auto s = slider(0, 10, "fixed");
    frame();
    EXPECT_DOUBLE_EQ(s->value, 4);
    // The mouse at 120 asks for another value, but there is no setter; the handle has to stay with
    // the value read, at 145.8, and not follow the mouse.
    at(120);
    down();
    frame();
    EXPECT_DOUBLE_EQ(s->value, 4);
    EXPECT_NEAR(s->handle->get_x(), 107 + 97 * 0.4, 1e-9);
}

TEST_F(KtSliderTest, DestroyReleasesItsMembersAndHitArea) {
    auto s = slider();
    // A second reference keeps the body alive after the slider lets go of its own, so that the
    // body itself can be checked for having been destroyed.
    auto body = s->body;
    state().remove(s);
    s->destroy();
    EXPECT_FALSE(s->body);
    EXPECT_FALSE(s->handle);
    EXPECT_FALSE(s->valueLabel);
    EXPECT_EQ(s->bounds(), nullptr);
    EXPECT_FALSE(body->get_exists());
    s->update(0.1); // safe once destroyed
}
