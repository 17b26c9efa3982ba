/*
 * Checks the colour arithmetic of ColorPicker with no game running. split takes an ARGB colour
 * apart into hue, saturation and brightness, and compose builds an opaque colour from the three.
 * The cases send a colour through both, and the result may differ from what went in, since alpha
 * is dropped and the two do not use the same hue.
 */
#include "game/creator/ColorPicker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using creator::ColorPicker;
using creator::HsbColour;

namespace {

struct SplitCase {
    const char* name;
    uint32_t colour;
    double hue, saturation, brightness;
    uint32_t readBack;
};

class ColorPickerSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ColorPickerSplitTest, SplitsAndReadsBack) {
    const SplitCase& c = GetParam();
    HsbColour hsb = ColorPicker::split(c.colour);
    EXPECT_FALSE(std::isnan(hsb.hue) || std::isnan(hsb.saturation) || std::isnan(hsb.brightness));
    // The hue gets a wider tolerance because the table gives it to four decimals only; the other
    // two are written exactly, as 128 / 255.0.
    EXPECT_NEAR(hsb.hue, c.hue, 1e-4);
    EXPECT_NEAR(hsb.saturation, c.saturation, 1e-12);
    EXPECT_NEAR(hsb.brightness, c.brightness, 1e-12);
    // The parts go in as split gave them, unrounded. For orange, 13.9578 / 60 * 255 is about 59.3,
    // hence the 0x3B in green where 0x40 went in.
    EXPECT_EQ(ColorPicker::compose(hsb.hue, hsb.saturation, hsb.brightness), c.readBack);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, ColorPickerSplitTest,
    ::testing::Values(SplitCase{"White", 0xFFFFFFFF, 0, 0, 1, 0xFFFFFFFF},
                      SplitCase{"Red", 0xFFFF0000, 0, 1, 1, 0xFFFF0000},
                      SplitCase{"Green", 0xFF00FF00, 120, 1, 1, 0xFF00FF00},
                      SplitCase{"Blue", 0xFF0000FF, 240, 1, 1, 0xFF0000FF},
                      SplitCase{"Yellow", 0xFFFFFF00, 60, 1, 1, 0xFFFFFF00},
                      SplitCase{"Cyan", 0xFF00FFFF, 180, 1, 1, 0xFF00FFFF},
                      SplitCase{"Magenta", 0xFFFF00FF, 300, 1, 1, 0xFFFF00FF},
                      // The hue is not the hexagonal one: 64 of green reads back as 59.
                      SplitCase{"Orange", 0xFFFF4000, 13.9578, 1, 1, 0xFFFF3B00},
                      SplitCase{"AlphaDropped", 0x80FF0000, 0, 1, 1, 0xFFFF0000},
                      SplitCase{"TransparentWhite", 0x00FFFFFF, 0, 0, 1, 0xFFFFFFFF},
                      SplitCase{"Grey", 0xFF808080, 0, 0, 128 / 255.0, 0xFF808080},
                      // Black: 0 / 0 saturation is taken as 0.
                      SplitCase{"Black", 0xFF000000, 0, 0, 0, 0xFF000000},
                      SplitCase{"TransparentBlack", 0x00000000, 0, 0, 0, 0xFF000000}),
    [](const auto& info) { return std::string(info.param.name); });

// The hue slider's range ends at 360, so that value has to wrap round to red.
TEST(ColorPickerComposeTest, Hue360IsHue0) {
    for (double s : {0.25, 1.0})
        for (double b : {0.5, 1.0}) EXPECT_EQ(ColorPicker::compose(360, s, b), ColorPicker::compose(0, s, b));
    EXPECT_EQ(ColorPicker::compose(360, 1, 1), 0xFFFF0000u);
}

// With no brightness the hue must not leak into any channel, while alpha stays full.
TEST(ColorPickerComposeTest, BrightnessZeroIsOpaqueBlackAtEveryHue) {
    for (double h : {0.0, 13.9578, 120.0, 359.0, 360.0}) EXPECT_EQ(ColorPicker::compose(h, 1, 0), 0xFF000000u);
}

} // namespace
