/*
 * Draws lines, rectangles and gradients into small bitmaps and reads single pixels back. Shapes go
 * onto a blank sprite through KtSpriteUtil, while KtGradient builds bitmaps or sprites of its own
 * or stamps a gradient onto an existing sprite. Coordinates are chosen so that edges fall on pixel
 * borders, which lets most tests expect exact colours; a small tolerance is used where lines or
 * half transparent fills are blended.
 */
#include "../SpriteTestSupport.h"

#include "kite/util/KtGradient.h"
#include "kite/util/KtSpriteUtil.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kite;

namespace {

} // namespace

// Provides a transparent sprite to draw on and a shortcut for reading one pixel as 32-bit ARGB,
// where 0 means untouched.
class KtSpriteUtilTest : public sprite_test::SpriteTest {
protected:
    std::shared_ptr<KtSprite> blank(int w = 10, int h = 10) {
        auto s = make<KtSprite>();
        s->makeGraphic(w, h, 0, true);
        // Cleared after the graphic is made, so that a test finding it true knows the draw call
        // set it.
        s->dirty = false;
        return s;
    }
    static uint32_t px(const std::shared_ptr<KtSprite>& s, int x, int y) { return s->get_pixels()->getPixel32(x, y); }
};

TEST_F(KtSpriteUtilTest, LineDefaultsToOnePixelOpaqueWhite) {
    auto s = blank();
    // y = 5.5 is the middle of pixel row 5, so a line one pixel thick covers exactly 5.0 to 6.0.
    // At y = 5 it would straddle rows 4 and 5.
    KtSpriteUtil::drawLine(s.get(), 0, 5.5, 10, 5.5);
    EXPECT_TRUE(testing_support::nearArgb(px(s, 5, 5), 0xFFFFFFFF, 2));
    EXPECT_EQ(px(s, 5, 3), 0u);
    EXPECT_EQ(px(s, 5, 7), 0u);
    EXPECT_TRUE(s->dirty);
}

TEST_F(KtSpriteUtilTest, LineStyleGetsItsDefaultsWrittenBack) {
    auto s = blank();
    LineStyleOptions style;
    style.thickness = 3;
    KtSpriteUtil::drawLine(s.get(), 5.5, 0, 5.5, 10, &style);
    // Options left unset are filled in within the caller's own struct, so a style that is reused
    // carries these values into the next call.
    EXPECT_EQ(style.color, 0xFFFFFFFFu);
    EXPECT_EQ(style.pixelHinting, false);
    EXPECT_EQ(style.miterLimit, 3);
    // Thickness 3 around x = 5.5 reaches from 4.0 to 7.0, which is columns 4, 5 and 6.
    for (int x : {4, 5, 6}) EXPECT_TRUE(testing_support::nearArgb(px(s, x, 5), 0xFFFFFFFF, 2)) << x;
    EXPECT_EQ(px(s, 2, 5), 0u);
}

TEST_F(KtSpriteUtilTest, RectanglesFillWithoutOutlineAndAccumulate) {
    auto s = blank();
    KtSpriteUtil::drawRect(s.get(), 2, 2, 3, 3);
    KtSpriteUtil::drawRect(s.get(), 6, 6, 2, 2, 0x80FF0000);
    EXPECT_EQ(px(s, 2, 2), 0xFFFFFFFFu);
    // Start 2 and size 3 cover pixels 2 to 4, so 5 is the first one outside. The second rectangle
    // likewise covers 6 and 7 but not 8.
    EXPECT_EQ(px(s, 4, 4), 0xFFFFFFFFu);
    EXPECT_EQ(px(s, 5, 5), 0u);
    EXPECT_EQ(px(s, 1, 1), 0u);
    EXPECT_TRUE(testing_support::nearArgb(px(s, 7, 7), 0x80FF0000, 2));
    EXPECT_EQ(px(s, 8, 8), 0u);
}

TEST_F(KtSpriteUtilTest, TransparentFillDrawsOnlyTheOutline) {
    auto s = blank(20, 20);
    LineStyleOptions style;
    style.thickness = 2;
    // A fill colour of 0 has no alpha, so the inside stays clear. The outline is centred on the
    // edge: thickness 2 at x = 4 covers columns 3 and 4.
    KtSpriteUtil::drawRect(s.get(), 4, 4, 12, 12, 0, &style);
    // No colour given: the outline is opaque black.
    EXPECT_TRUE(testing_support::nearArgb(px(s, 10, 4), 0xFF000000, 2));
    EXPECT_TRUE(testing_support::nearArgb(px(s, 4, 10), 0xFF000000, 2));
    EXPECT_EQ(px(s, 10, 10), 0u);
}

TEST_F(KtSpriteUtilTest, DrawStyleMovesAndClipsTheShape) {
    auto s = blank();
    DrawStyleOptions style;
    style.matrix = platform::Matrix();
    style.matrix->translate(5, 0);
    style.clipRect = platform::Rectangle(0, 0, 7, 10);
    // The matrix moves columns 0 to 3 to 5 to 8, but the clip rectangle is not moved with them.
    // Its width of 7 cuts off columns 7 and 8, leaving 5 and 6.
    KtSpriteUtil::drawRect(s.get(), 0, 0, 4, 4, 0xFF00FF00, nullptr, &style);
    EXPECT_EQ(px(s, 1, 1), 0u);
    EXPECT_EQ(px(s, 5, 1), 0xFF00FF00u);
    EXPECT_EQ(px(s, 6, 1), 0xFF00FF00u);
    EXPECT_EQ(px(s, 7, 1), 0u);  // clipped
    EXPECT_EQ(style.smoothing, false);
}

TEST_F(KtSpriteUtilTest, GradientStopsFollowTheColourCount) {
    struct Case {
        std::vector<uint32_t> colors;
        std::vector<int32_t> ratio;
    };
    // The step between stops is truncated once and then multiplied. Five colours give 255 / 4 =
    // 63, hence 0, 63, 126, 189; the last stop is set to 255, as 4 * 63 would give only 252. A
    // single colour sits at 0.
    for (const Case& c : {Case{{0xFF000000, 0x80FFFFFF}, {0, 255}},
                          Case{{1u << 24, 2u << 24, 3u << 24}, {0, 127, 255}},
                          Case{{0, 0, 0, 0, 0}, {0, 63, 126, 189, 255}},
                          Case{{0xFF123456}, {0}},
                          Case{{}, {}}}) {
        GradientDescription g = KtGradient::createGradientMatrix(10, 10, c.colors);
        EXPECT_EQ(g.ratio, c.ratio);
        ASSERT_EQ(g.alpha.size(), c.colors.size());
        // Alpha is the top byte scaled to 0..1, for example 0x80 gives 128 / 255, about 0.502.
        for (size_t i = 0; i < c.colors.size(); ++i) EXPECT_DOUBLE_EQ(g.alpha[i], (c.colors[i] >> 24) / 255.0);
    }
}

TEST_F(KtSpriteUtilTest, VerticalGradientRunsFromTheFirstColourToTheLast) {
    auto data = KtGradient::createGradientBitmapData(4, 16, {0xFFFF0000, 0xFF0000FF});
    ASSERT_EQ(data->width(), 4);
    ASSERT_EQ(data->height(), 16);
    uint32_t top = data->getPixel32(0, 0), bottom = data->getPixel32(0, 15);
    // The end rows need not hit the pure colours exactly, so each channel is only required to be
    // near its limit.
    EXPECT_GT((top >> 16) & 0xFF, 0xE0u);
    EXPECT_LT(top & 0xFF, 0x20u);
    EXPECT_GT(bottom & 0xFF, 0xE0u);
    EXPECT_LT((bottom >> 16) & 0xFF, 0x20u);
    int lastBlue = -1;
    for (int y = 0; y < 16; ++y) {
        int blue = int(data->getPixel32(2, y) & 0xFF);
        // Blue may stay level from one row to the next but must not fall on the way down, and
        // columns 0 and 3 must agree in every row.
        EXPECT_GE(blue, lastBlue) << y;
        lastBlue = blue;
        EXPECT_EQ(data->getPixel32(0, y), data->getPixel32(3, y));
    }
}

TEST_F(KtSpriteUtilTest, ChunkedGradientPaintsBandsAndFillsTheRest) {
    // Height 10 holds three whole bands of 3 rows, rows 0 to 8. The remaining row 9 is filled with
    // the last colour.
    auto data = KtGradient::createGradientBitmapData(10, 10, {0xFFFF0000, 0xFF0000FF}, 3);
    for (int band = 0; band < 3; ++band)
        for (int row = 1; row < 3; ++row)
            EXPECT_EQ(data->getPixel32(5, band * 3 + row), data->getPixel32(5, band * 3)) << band << "," << row;
    EXPECT_NE(data->getPixel32(5, 0), data->getPixel32(5, 3));
    EXPECT_EQ(data->getPixel32(5, 9), 0xFF0000FFu);
    EXPECT_EQ(data->getPixel32(0, 9), 0xFF0000FFu);
}

TEST_F(KtSpriteUtilTest, DegenerateGradientArgumentsGiveDefinedBitmaps) {
    // A size of zero is raised to one pixel in both directions.
    auto tiny = KtGradient::createGradientBitmapData(0, 0, {0xFFFF0000, 0xFF0000FF});
    EXPECT_EQ(tiny->width(), 1);
    EXPECT_EQ(tiny->height(), 1);
    // Chunk 0 paints like chunk 1.
    auto zero = KtGradient::createGradientBitmapData(4, 8, {0xFFFF0000, 0xFF0000FF}, 0);
    auto one = KtGradient::createGradientBitmapData(4, 8, {0xFFFF0000, 0xFF0000FF}, 1);
    for (int y = 0; y < 8; ++y) EXPECT_EQ(zero->getPixel32(1, y), one->getPixel32(1, y));
    // One colour fills everything with it; none leaves the bitmap clear.
    auto single = KtGradient::createGradientBitmapData(4, 4, {0xFF00FF00});
    EXPECT_EQ(single->getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(single->getPixel32(3, 3), 0xFF00FF00u);
    auto none = KtGradient::createGradientBitmapData(4, 4, {}, 2);
    EXPECT_EQ(none->getPixel32(1, 1), 0u);
    // Bands taller than the bitmap: all rows take the last colour.
    auto tall = KtGradient::createGradientBitmapData(4, 4, {0xFFFF0000, 0xFF0000FF}, 10);
    // 4 / 10 leaves no whole band, so the part filled with the last colour is the entire bitmap.
    EXPECT_EQ(tall->getPixel32(0, 0), 0xFF0000FFu);
}

TEST_F(KtSpriteUtilTest, GradientSpriteShowsTheGradientBitmap) {
    auto s = KtGradient::createGradientKtSprite(6, 12, {0xFF000000, 0xFFFFFFFF});
    EXPECT_EQ(s->frameWidth, 6);
    EXPECT_EQ(s->frameHeight, 12);
    EXPECT_EQ(s->get_width(), 6);
    ASSERT_TRUE(s->get_pixels());
    EXPECT_LT(s->get_pixels()->getPixel32(0, 0) & 0xFF, 0x20u);
    EXPECT_GT(s->get_pixels()->getPixel32(0, 11) & 0xFF, 0xE0u);
}

TEST_F(KtSpriteUtilTest, OverlayIsCutToTheHitBoxAndStampedAtItsPlace) {
    auto dest = make<KtSprite>();
    dest->makeGraphic(20, 10, 0, true);
    const size_t graphicsBefore = KtG::bitmap->size();
    // The overlay asks for width 50 on a sprite 20 wide, so it is cut at column 19. Height 4 from
    // y = 3 covers rows 3 to 6, which is why rows 2 and 7 must stay clear. Using the same colour
    // twice gives every overlaid pixel one exact value.
    KtGradient::overlayGradientOnKtSprite(dest.get(), 50, 4, {0xFFFF0000, 0xFFFF0000}, 0, 3);
    for (int x : {0, 10, 19}) EXPECT_EQ(dest->get_pixels()->getPixel32(x, 4), 0xFFFF0000u) << x;
    EXPECT_EQ(dest->get_pixels()->getPixel32(5, 2), 0u);
    EXPECT_EQ(dest->get_pixels()->getPixel32(5, 7), 0u);
    EXPECT_GE(KtG::bitmap->size(), graphicsBefore);
}
