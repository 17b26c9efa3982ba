/*
 * Checks the outline effect on its own, without a game: small bitmaps go into apply() and the
 * returned pixels are compared. The three modes build the outline in different ways, from shifted
 * silhouettes or from a square per pixel, and the source is then drawn on top. The effect keeps
 * its outline bitmap between calls and rebuilds it when dirty is set, so several tests call
 * apply() repeatedly on one effect and the order of those calls matters. The last tests cover
 * negative thickness and use after destroy().
 */
#include "kite/addons/effects/chainable/KtOutlineEffect.h"

#include "kite/math/KtPoint.h"
#include "platform/display/BitmapData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kite;
using platform::BitmapData;
using platform::BitmapDataPtr;

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t BLACK = 0xFF000000;
constexpr uint32_t CLEAR = 0x00000000;

// width x height transparent, with opaque black pixels where listed.
BitmapDataPtr source(int width, int height, std::vector<std::pair<int, int>> opaque = {{0, 0}}) {
    auto b = BitmapData::create(width, height, true, CLEAR);
    for (auto [x, y] : opaque) b->setPixel32(x, y, BLACK);
    return b;
}

// The pixels of a bitmap as rows of '#' (the source's black), 'o' (outline
// white) and '.' (clear), for readable comparisons.
std::vector<std::string> picture(const BitmapData& b) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.height(); ++y) {
        std::string row;
        for (int x = 0; x < b.width(); ++x) {
            uint32_t p = b.getPixel32(x, y);
            // Anything else, such as a red or half-transparent pixel, becomes '?', which appears
            // in no expected picture and so makes the comparison fail visibly.
            row += p == BLACK ? '#' : p == WHITE ? 'o' : (p >> 24) == 0 ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

using Rows = std::vector<std::string>;

} // namespace

TEST(KtOutlineEffectTest, DefaultsAreAFastOpaqueWhiteOnePixelOutlineOfOneRing) {
    KtOutlineEffect effect;
    EXPECT_EQ(effect.mode, KtOutlineMode::FAST);
    EXPECT_EQ(effect.color, WHITE);
    EXPECT_EQ(effect.thickness, 1);
    EXPECT_EQ(effect.threshold, 0);
    EXPECT_DOUBLE_EQ(effect.quality, 1.0);
    EXPECT_TRUE(effect.active);
    EXPECT_TRUE(effect.dirty);
    ASSERT_TRUE(effect.offset);
    EXPECT_DOUBLE_EQ(effect.offset->get_x(), 0);
    auto src = source(1, 1);
    auto out = effect.apply(src);
    // apply() uses up its input: the source is disposed and the caller must go on with the
    // returned bitmap.
    EXPECT_TRUE(src->disposed());
    EXPECT_FALSE(effect.dirty);
    // Four diagonal copies of the silhouette at (+-1, +-1).
    EXPECT_EQ(picture(*out), (Rows{"o.o", ".#.", "o.o"}));
    // The offset is set by apply(), not by the constructor, which leaves it at 0. It is minus the
    // thickness, so the source stays in place on screen when the grown bitmap is drawn.
    EXPECT_DOUBLE_EQ(effect.offset->get_x(), -1);
    EXPECT_DOUBLE_EQ(effect.offset->get_y(), -1);
    EXPECT_EQ(toString(KtOutlineMode::FAST), "KtOutlineMode.FAST");
    EXPECT_EQ(toString(KtOutlineMode::NORMAL), "KtOutlineMode.NORMAL");
    EXPECT_EQ(toString(KtOutlineMode::PIXEL_BY_PIXEL), "KtOutlineMode.PIXEL_BY_PIXEL");
}

TEST(KtOutlineEffectTest, NormalDrawsEightCopiesPerRing) {
    KtOutlineEffect effect(KtOutlineMode::NORMAL, WHITE, 2);
    auto out = effect.apply(source(1, 1));
    // Two rings, at distances 1 and 2, each with four diagonal and four straight copies. The clear
    // gaps in the outer rows lie between the directions and are not filled.
    EXPECT_EQ(picture(*out), (Rows{"o.o.o", ".ooo.", "oo#oo", ".ooo.", "o.o.o"}));
}

// Rings sit at step x i, step = thickness / n, n = int(max(1, quality x thickness)).
TEST(KtOutlineEffectTest, QualitySetsTheNumberOfRings) {
    // For quality 0.5 and thickness 20, n = 10 and the step is 2. Quality 0 still gives one ring
    // because of the lower limit of 1, and 0.3 * 4 = 1.2 is cut to 1, which puts the single ring
    // at the full thickness, 4.
    struct Case { double quality; int thickness; std::vector<int> rings; };
    for (const Case& c : {Case{0.5, 20, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20}}, Case{0, 20, {20}},
                          Case{1, 4, {1, 2, 3, 4}}, Case{0.3, 4, {4}}}) {
        SCOPED_TRACE(testing::Message() << "quality " << c.quality << " thickness " << c.thickness);
        KtOutlineEffect effect(KtOutlineMode::FAST, WHITE, c.thickness, 0, c.quality);
        auto out = effect.apply(source(1, 1));
        const int t = c.thickness;
        ASSERT_EQ(out->width(), 2 * t + 1);
        // The source is one pixel at the centre (t, t), so a ring at distance d shows as single
        // pixels d away along the diagonals.
        for (int d = 1; d <= t; ++d) {
            bool ring = std::find(c.rings.begin(), c.rings.end(), d) != c.rings.end();
            EXPECT_EQ(out->getPixel32(t - d, t - d), ring ? WHITE : CLEAR) << d;
            EXPECT_EQ(out->getPixel32(t + d, t + d), ring ? WHITE : CLEAR) << d;
            EXPECT_EQ(out->getPixel32(t + d, t - d), ring ? WHITE : CLEAR) << d;
            EXPECT_EQ(out->getPixel32(t, t - d), CLEAR) << d; // FAST: no straight copies
        }
        EXPECT_EQ(out->getPixel32(t, t), BLACK);
    }
}

TEST(KtOutlineEffectTest, TheResultGrowsByTheThicknessOnEachSideAndIsDrawnThatMuchUpAndLeft) {
    KtOutlineEffect effect(KtOutlineMode::NORMAL, WHITE, 20);
    auto src = BitmapData::create(100, 50, true, BLACK);
    auto out = effect.apply(src);
    EXPECT_EQ(out->width(), 140);
    EXPECT_EQ(out->height(), 90);
    EXPECT_DOUBLE_EQ(effect.offset->get_x(), -20);
    EXPECT_DOUBLE_EQ(effect.offset->get_y(), -20);
    EXPECT_EQ(out->getPixel32(20, 20), BLACK);
    // The source's last pixel, (99, 49), moved in by the thickness: 99 + 20 and 49 + 20.
    EXPECT_EQ(out->getPixel32(119, 69), BLACK);
    EXPECT_EQ(out->getPixel32(0, 0), WHITE);    // the outmost ring's corner copy
    EXPECT_EQ(out->getPixel32(70, 0), WHITE);   // straight above
    // The copy shifted straight right covers columns 40 to 139 and rows 20 to 69, so it reaches
    // the last column.
    EXPECT_EQ(out->getPixel32(139, 45), WHITE); // straight right
}

TEST(KtOutlineEffectTest, PixelByPixelOutlinesOnlyPixelsAboveTheThreshold) {
    KtOutlineEffect effect(KtOutlineMode::PIXEL_BY_PIXEL, WHITE, 1, 100);
    auto src = BitmapData::create(5, 1, true, CLEAR);
    src->setPixel32(1, 0, 0x64000000); // alpha 100 = threshold: nothing
    src->setPixel32(3, 0, 0x65000000); // 101: a square of 2 x 2 at (3, 0)
    auto out = effect.apply(src);
    ASSERT_EQ(out->width(), 7);
    ASSERT_EQ(out->height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) {
            // Source pixel (3, 0) lands at (4, 1) in the grown bitmap. Its square has sides of 2 *
            // thickness = 2 and starts one thickness up and left, at (3, 0), so it ends on the
            // pixel itself and does not reach beyond it.
            bool square = (x == 3 || x == 4) && (y == 0 || y == 1);
            uint32_t p = out->getPixel32(x, y);
            if (x == 4 && y == 1) continue; // the source pixel drawn over its square
            if (x == 2 && y == 1) continue; // the pixel at the threshold, drawn over nothing
            EXPECT_EQ(p, square ? WHITE : CLEAR) << x << "," << y;
        }
    // The pixel at the threshold gets no square but is still drawn as part of the source, with its
    // alpha of 100 unchanged.
    EXPECT_EQ(out->getPixel32(2, 1) >> 24, 100u);
}

// Outside PIXEL_BY_PIXEL every partly opaque pixel gives its silhouette
// with its own alpha, whatever the threshold.
TEST(KtOutlineEffectTest, TheThresholdDoesNothingInTheOtherModes) {
    for (KtOutlineMode mode : {KtOutlineMode::FAST, KtOutlineMode::NORMAL}) {
        SCOPED_TRACE(toString(mode));
        // The threshold of 200 is well above the pixel's alpha of 0x40, or 64, so PIXEL_BY_PIXEL
        // would leave this pixel without an outline.
        KtOutlineEffect effect(mode, WHITE, 1, 200);
        auto src = BitmapData::create(1, 1, true, 0x40000000);
        auto out = effect.apply(src);
        // Just one diagonal copy reaches the corner, so its alpha is that of a single silhouette
        // and not of several laid over each other.
        uint32_t corner = out->getPixel32(0, 0);
        EXPECT_EQ(corner >> 24, 0x40u);
        EXPECT_EQ(corner & 0xFFFFFF, 0xFFFFFFu);
    }
}

// Built once: later sources are drawn over the kept outline until dirty is
// set; a new colour or thickness alone does not rebuild it.
TEST(KtOutlineEffectTest, TheOutlineIsRebuiltOnlyWhenDirty) {
    KtOutlineEffect effect(KtOutlineMode::NORMAL, WHITE, 1);
    effect.apply(source(3, 1, {{0, 0}}));
    effect.color = 0xFFFF0000;
    auto again = effect.apply(source(3, 1, {{2, 0}}));
    // The first silhouette's ring and both sources; no red anywhere.
    EXPECT_EQ(picture(*again), (Rows{"ooo..", "o#o#.", "ooo.."}));
    effect.dirty = true;
    auto rebuilt = effect.apply(source(3, 1, {{2, 0}}));
    EXPECT_EQ(rebuilt->getPixel32(4, 1), 0xFFFF0000u);
    // A rebuild clears the old picture first, so nothing of the ring around the first source
    // remains.
    EXPECT_EQ(rebuilt->getPixel32(0, 1), CLEAR);
    EXPECT_FALSE(effect.dirty);
    // A thickness changed without dirty: the same outline, the source moved.
    effect.thickness = 2;
    auto moved = effect.apply(source(1, 1, {{0, 0}}));
    EXPECT_DOUBLE_EQ(effect.offset->get_x(), -2);
    EXPECT_EQ(moved->width(), 5);
    EXPECT_EQ(moved->getPixel32(2, 2), BLACK);
    // The red pixel is where it was before the thickness changed. Size, offset and source position
    // follow the new thickness at once, while the old outline is left unshifted.
    EXPECT_EQ(moved->getPixel32(4, 1), 0xFFFF0000u);
}

TEST(KtOutlineEffectTest, TheKeptBitmapsAreReusedWhileLargeEnough) {
    KtOutlineEffect effect(KtOutlineMode::FAST, WHITE, 2);
    effect.apply(source(10, 10));
    // Sized 10 + 2 * 2 = 14 each way. The 4 x 4 source needs 8 x 8 and fits. The 11 x 4 source
    // needs a width of 15, so the bitmap is replaced although its height would do, and the old one
    // is disposed.
    BitmapDataPtr kept = effect.outlinePixels();
    effect.dirty = true;
    effect.apply(source(4, 4));
    EXPECT_EQ(effect.outlinePixels(), kept);
    effect.dirty = true;
    effect.apply(source(11, 4));
    EXPECT_NE(effect.outlinePixels(), kept);
    EXPECT_TRUE(kept->disposed());
    EXPECT_EQ(effect.outlinePixels()->width(), 15);
}

TEST(KtOutlineEffectTest, ANegativeThicknessActsAsZero) {
    for (KtOutlineMode mode : {KtOutlineMode::FAST, KtOutlineMode::NORMAL, KtOutlineMode::PIXEL_BY_PIXEL}) {
        SCOPED_TRACE(toString(mode));
        // With the thickness taken as 0, the result keeps the source's size and offset. Used as it
        // stands, -3 would give a width of 2 - 6 = -4.
        KtOutlineEffect effect(mode, WHITE, -3);
        auto out = effect.apply(source(2, 2, {{0, 0}}));
        ASSERT_TRUE(out);
        EXPECT_EQ(out->width(), 2);
        EXPECT_EQ(out->height(), 2);
        EXPECT_DOUBLE_EQ(effect.offset->get_x(), 0);
        EXPECT_DOUBLE_EQ(effect.offset->get_y(), 0);
        EXPECT_EQ(out->getPixel32(0, 0), BLACK);
    }
}

TEST(KtOutlineEffectTest, DestroyReleasesTheBitmapsAndThePoint) {
    KtOutlineEffect effect;
    effect.apply(source(2, 2));
    auto kept = effect.outlinePixels();
    effect.destroy();
    EXPECT_TRUE(kept->disposed());
    EXPECT_FALSE(effect.outlinePixels());
    EXPECT_EQ(effect.offset, nullptr);
    auto src = source(1, 1);
    // Without its bitmaps and offset the effect hands back the very bitmap it was given, so a
    // caller still has a picture to show.
    EXPECT_EQ(effect.apply(src), src); // safe after destroy
    // A second destroy() has to cope with bitmaps and a point that are already released.
    effect.destroy();
}
