/*
 * Pins the conversions between packed ARGB colors and hue, saturation and brightness. Fixed tables
 * check each direction alone, then a sweep feeds the result of one direction into the other and
 * accepts a few degrees of drift. The last test covers packing, channel reads and clamping.
 */
#include "kite/util/KtColor.h"

#include <gtest/gtest.h>

#include <cmath>

using kite::KtColor;

TEST(KtColor, FromHSB) {
    // Hues of -60 and below and a NaN hue give 0, alpha included, while -30 still counts as red.
    struct Case {
        double h, s, b, a;
        uint32_t expected;
    } cases[] = {
        {0, 1, 1, 1, 0xFFFF0000},
        {360, 1, 1, 1, 0xFFFF0000},
        {120, 1, 1, 1, 0xFF00FF00},
        {240, 1, 1, 0.5, 0x800000FF},  // floor(0.5 * 255 + 0.5) = 128
        {60, 1, 1, 1, 0xFFFFFF00},
        {300, 1, 1, 1, 0xFFFF00FF},
        {0, 0, 0.5, 1, 0xFF808080},    // grey: every channel the converted brightness
        {123, 0, 1, 1, 0xFFFFFFFF},
        {-90, 1, 1, 1, 0},
        {-60, 1, 1, 1, 0},
        {NAN, 1, 1, 1, 0},
        {-30, 1, 1, 1, 0xFFFF0000},    // sector 0, green clamped at 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(uint32_t(KtColor::fromHSB(c.h, c.s, c.b, c.a)), c.expected) << c.h << " " << c.s << " " << c.b;
    }
}

TEST(KtColor, Hue) {
    struct Case {
        uint32_t color;
        // The hue ignores alpha: 0x00FFFF00 is fully transparent and still gives 60. Grey has no
        // hue and gives 0.
        double hue;
    } cases[] = {{0xFF808080, 0}, {0xFFFF0000, 0}, {0xFF0000FF, 240}, {0xFF00FF00, 120}, {0xFFFF00FF, 300},
                 {0x00FFFF00, 60}};
    for (const auto& c : cases) EXPECT_NEAR(KtColor(c.color).get_hue(), c.hue, 1e-9) << std::hex << c.color;
}

TEST(KtColor, HueRoundTripsThroughFromHSB) {
    for (double hue = 0; hue < 360; hue += 7.5) {
        double back = KtColor::fromHSB(hue, 1, 1).get_hue();
        // The difference is linear, so hue 0 must not come back as 359.
        EXPECT_NEAR(back, hue, 5.0) << hue;  // the circular hue differs from the hexagonal one by a few degrees
        EXPECT_LT(back, 360);
    }
}

TEST(KtColor, ChannelsAndConversions) {
    KtColor c = KtColor::fromRGB(0x12, 0x34, 0x56, 0x78);
    EXPECT_EQ(uint32_t(c), 0x78123456u);
    EXPECT_EQ(c.get_alpha(), 0x78);
    EXPECT_EQ(c.get_red(), 0x12);
    EXPECT_EQ(c.get_green(), 0x34);
    EXPECT_EQ(c.get_blue(), 0x56);
    EXPECT_EQ(c.get_rgb(), 0x123456u);
    EXPECT_EQ(c.toHexString(), "0x78123456");
    EXPECT_EQ(uint32_t(KtColor()), 0u);
    EXPECT_EQ(KtColor::channelFromFraction(-1), 0);
    EXPECT_EQ(KtColor::channelFromFraction(2), 255);
    EXPECT_EQ(KtColor::channelFromFraction(NAN), 0);
}
