/*
 * Checks the picker inside a running game: where its sliders lie, what is drawn on their tracks
 * and how a colour passes between them and the three stored parts. set_colour splits a colour into
 * hue, saturation and brightness and redraws the gradients; a press on a slider changes one part;
 * get_colour composes the parts again. Each test gets a new picker that starts white.
 */
#include "game/creator/ColorPicker.h"

#include "CreatorTestSupport.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/text/KtText.h"
#include "kite/util/KtColor.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using creator::ColorPicker;

namespace {

// The picker where the creator puts it.
class ColorPickerTest : public creator_test::CreatorGameTest {
protected:
    std::shared_ptr<ColorPicker> picker;

    void SetUp() override {
        // The skip returns from SetUp, so a test whose game cannot start has no picker and its
        // body is not run.
        if (!start()) GTEST_SKIP() << game->why();
        // The tests below count on these numbers: the corner at 1364, 910, the width of 526, and
        // the height of 150 that gives each of the three sliders 50.
        picker = kite::make<ColorPicker>(0xFFFFFFFFu, 1364.0, 910.0, 526.0, 150.0);
        state().add(picker);
    }
    // This is the bitmap that the slider shows and not a copy, so a test can also paint marks into
    // it.
    static platform::BitmapDataPtr track(kite::KtSlider& slider) {
        return slider.body->get_graphic()->get_bitmap();
    }
    // Reads the middle row of the track, which is row 19 of its 38.
    static uint32_t trackPixel(kite::KtSlider& slider, int x) {
        return track(slider)->getPixel32(x, slider.body->frameHeight / 2);
    }
    // Presses on the slider's track at the relative position and lets go.
    void slide(kite::KtSlider& slider, double position) {
        // For the hue slider, position 0.5 presses at x 1364 + 7 + 0.5 * 523 = 1632.5 and y 910 +
        // 37 = 947.
        double x = slider.get_x() + 7 + position * (526 - 3);
        double y = slider.get_y() + 18 + 19;
        // The tests read the picker as soon as slide returns, so the slider's new value has to
        // arrive within these two calls.
        press(x, y);
        release(x, y);
    }
};

TEST_F(ColorPickerTest, ThreeSlidersOneUnderTheOtherWithHiddenLabels) {
    ASSERT_EQ(picker->members.size(), 3u);
    EXPECT_EQ(picker->members[0], picker->hue);
    EXPECT_EQ(picker->members[2], picker->bri);
    double ys[] = {910, 960, 1010};
    int i = 0;
    for (const auto& slider : {picker->hue, picker->sat, picker->bri}) {
        EXPECT_DOUBLE_EQ(slider->get_x(), 1364);
        EXPECT_DOUBLE_EQ(slider->get_y(), ys[i++]);
        EXPECT_DOUBLE_EQ(slider->body->get_width(), 526);
        EXPECT_DOUBLE_EQ(slider->body->get_height(), 38);
        for (const auto& label : {slider->minLabel, slider->maxLabel, slider->nameLabel, slider->valueLabel})
            EXPECT_FALSE(label->get_visible());
    }
    EXPECT_DOUBLE_EQ(picker->hue->maxValue, 360);
    EXPECT_DOUBLE_EQ(picker->sat->maxValue, 1);
}

TEST_F(ColorPickerTest, TheHueTrackIsARainbowWithoutGaps) {
    // A degree of hue takes about 1.46 pixels, so hue 120 is looked up at x = floor(175.3) = 175.
    double u = 526.0 / 360;
    for (int i : {0, 30, 60, 100, 120, 200, 240, 300, 359}) {
        int x = static_cast<int>(std::floor(u * i));
        EXPECT_TRUE(testing_support::nearArgb(trackPixel(*picker->hue, x), kite::KtColor::fromHSB(i, 1, 1), 3))
            << i << ": " << kite::KtColor(trackPixel(*picker->hue, x)).toHexString();
    }
    // As a degree is not a whole number of pixels wide, rounding could leave columns unpainted;
    // those would show as less than full alpha.
    for (int x = 0; x < 526; ++x) ASSERT_EQ(trackPixel(*picker->hue, x) >> 24, 0xFFu) << x;
    // Hue 359 starts at x 524, so the last column is covered only if the final strip reaches the
    // edge. It is checked over its full height.
    for (int y = 0; y < 38; ++y) ASSERT_EQ(track(*picker->hue)->getPixel32(525, y) >> 24, 0xFFu) << y;
}

TEST_F(ColorPickerTest, WhiteSplitsIntoHue0Saturation0Brightness1) {
    EXPECT_DOUBLE_EQ(picker->colorHue, 0);
    EXPECT_DOUBLE_EQ(picker->colorSat, 0);
    EXPECT_DOUBLE_EQ(picker->colorBri, 1);
    EXPECT_EQ(picker->get_colour(), 0xFFFFFFFFu);
    // Until the first hue change the hue handle stays white.
    EXPECT_EQ(picker->hue->handle->get_color(), 0xFFFFFFu);
    // Setting the colour that is already there must still tint the handles. White has hue 0, and
    // the hue handle takes the inverse of that pure hue, not of white.
    picker->set_colour(0xFFFFFFFFu);
    // The inverse of red.
    EXPECT_EQ(picker->hue->handle->get_color(), 0x00FFFFu);
    // The inverse of white.
    EXPECT_EQ(picker->sat->handle->get_color(), 0x000000u);
}

TEST_F(ColorPickerTest, SettingAColourRedrawsBothGradientTracks) {
    picker->set_colour(0xFFFF0000u);
    EXPECT_TRUE(testing_support::nearArgb(trackPixel(*picker->sat, 0), 0xFFFFFFFFu, 3));
    EXPECT_TRUE(testing_support::nearArgb(trackPixel(*picker->sat, 525), 0xFFFF0000u, 3));
    // Halfway along, the saturation is about 0.5, which leaves green and blue at about 128, or
    // 0x80.
    EXPECT_TRUE(testing_support::nearArgb(trackPixel(*picker->sat, 263), 0xFFFF8080u, 4));
    EXPECT_TRUE(testing_support::nearArgb(trackPixel(*picker->bri, 0), 0xFF000000u, 3));
    EXPECT_TRUE(testing_support::nearArgb(trackPixel(*picker->bri, 525), 0xFFFF0000u, 3));
    EXPECT_EQ(picker->hue->handle->get_color(), 0x00FFFFu);
    EXPECT_EQ(picker->bri->handle->get_color(), 0x00FFFFu);
}

TEST_F(ColorPickerTest, ColoursReadBackThroughTheirHueSaturationAndBrightness) {
    struct Case {
        uint32_t set, read;
    } cases[] = {{0xFFFF4000u, 0xFFFF3B00u}, {0x80FF0000u, 0xFFFF0000u}, {0xFF00FF00u, 0xFF00FF00u},
                 {0xFF0000FFu, 0xFF0000FFu}};
    for (const auto& c : cases) {
        // set_colour returns its argument untouched, alpha included, whereas get_colour gives what
        // the stored parts compose to.
        EXPECT_EQ(picker->set_colour(c.set), c.set);
        EXPECT_EQ(picker->get_colour(), c.read) << kite::KtColor(c.set).toHexString();
    }
    picker->set_colour(0xFFFF4000u);
    EXPECT_NEAR(picker->colorHue, 13.9578, 1e-4);
    // Writing the field alone changes the next get_colour, as the colour is worked out from the
    // parts on each call.
    picker->colorHue = 360;
    EXPECT_EQ(picker->get_colour(), 0xFFFF0000u);
}

TEST_F(ColorPickerTest, PureBlackHasNoSaturationAndStaysUsable) {
    picker->set_colour(0xFF000000u);
    EXPECT_DOUBLE_EQ(picker->colorSat, 0);
    EXPECT_DOUBLE_EQ(picker->colorBri, 0);
    EXPECT_FALSE(std::isnan(picker->colorHue));
    EXPECT_EQ(picker->get_colour(), 0xFF000000u);
    // The brightness track ends at full brightness whatever the current one is, and with
    // saturation 0 that is white. The saturation track uses the current brightness, so at 0 it
    // stays black to its end.
    EXPECT_TRUE(testing_support::nearArgb(trackPixel(*picker->bri, 525), 0xFFFFFFFFu, 3));
    EXPECT_TRUE(testing_support::nearArgb(trackPixel(*picker->sat, 525), 0xFF000000u, 3));
    // Frames in which the sliders update must not write a different value back into the picker.
    step(2);
    EXPECT_EQ(picker->get_colour(), 0xFF000000u);
    // Brightness up again gives grey, not a broken colour.
    slide(*picker->bri, 0.5);
    EXPECT_NEAR(picker->colorBri, 0.5, 0.01);
    uint32_t grey = picker->get_colour();
    EXPECT_EQ(grey >> 24, 0xFFu);
    EXPECT_EQ((grey >> 16) & 0xFF, grey & 0xFF);
    EXPECT_EQ((grey >> 8) & 0xFF, grey & 0xFF);
}

TEST_F(ColorPickerTest, DraggingTheHueSliderWritesTheHueAndRetintsTheHandle) {
    picker->set_colour(0xFFFF0000u);
    slide(*picker->hue, 0.5);
    // One pixel of the track is about 0.7 degrees, so a press can meet 180 only to within a
    // degree.
    EXPECT_NEAR(picker->colorHue, 180, 1);
    EXPECT_TRUE(testing_support::nearArgb(picker->get_colour() | 0xFF000000u, kite::KtColor::fromHSB(picker->colorHue, 1, 1), 3));
    // The inverse of cyan.
    EXPECT_TRUE(testing_support::nearArgb(picker->hue->handle->get_color(), 0xFF0000u, 8));
    EXPECT_TRUE(testing_support::nearArgb(trackPixel(*picker->sat, 525), kite::KtColor::fromHSB(std::round(picker->colorHue), 1, 1), 3));
}

TEST_F(ColorPickerTest, TheSaturationSliderRedrawsOnlyTheBrightnessTrack) {
    // This has to come before the marks, because set_colour redraws the gradient tracks and would
    // wipe them.
    picker->set_colour(0xFFFF0000u);
    // Marks that a redraw would paint over.
    for (const auto& slider : {picker->hue, picker->sat, picker->bri}) track(*slider)->setPixel32(10, 19, 0xFF123456u);
    // The saturation track depends on hue and brightness only, so its mark survives, while the
    // brightness track shows the current saturation and has to be painted again.
    slide(*picker->sat, 0.5);
    EXPECT_NEAR(picker->colorSat, 0.5, 0.01);
    EXPECT_EQ(track(*picker->hue)->getPixel32(10, 19), 0xFF123456u);
    EXPECT_EQ(track(*picker->sat)->getPixel32(10, 19), 0xFF123456u);
    EXPECT_NE(track(*picker->bri)->getPixel32(10, 19), 0xFF123456u);
    EXPECT_TRUE(testing_support::nearArgb(trackPixel(*picker->bri, 525), kite::KtColor::fromHSB(0, picker->colorSat, 1), 3));
}

} // namespace
