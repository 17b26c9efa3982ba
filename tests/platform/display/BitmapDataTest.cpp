/*
 * Builds small bitmaps, runs one pixel operation on each and compares what getPixel32 returns with
 * an ARGB value worked out by hand or by a second formula. Storage is premultiplied, so opaque and
 * fully transparent results are often compared exactly, while half-transparent ones go through
 * nearArgb with a small tolerance for the rounding on the way in and out. Sources mostly come from
 * numbered(), whose pixels all differ, so a copy that is off by one column or row shows up. The
 * version counter serves as the witness for whether an operation counted as a change.
 */
#include "platform/display/BitmapData.h"
#include "platform/errors/Error.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

using namespace platform;

namespace {

// Takes one byte out of an ARGB word: shift 24 gives alpha, 16 red, 8 green and 0 blue.
std::uint32_t dataChannel(std::uint32_t p, int shift) { return (p >> shift) & 0xFF; }

// A source whose every pixel is distinct and opaque.
BitmapDataPtr numbered(int w, int h) {
    // Red holds x + 1 and blue holds y + 1, so pixel (2, 1) is 0xFF030002. Counting from 1 keeps
    // each pixel apart from opaque black, and the full alpha lets values survive premultiplying
    // unchanged. Sides must stay below 256 or red would run into alpha.
    auto b = BitmapData::create(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->setPixel32(x, y, 0xFF000000u | (std::uint32_t(x + 1) << 16) | (y + 1));
    return b;
}

} // namespace

TEST(BitmapData, ConstructionFillsAndPremultiplies) {
    BitmapData t(3, 2, true, 0x80FF0000);
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(t.height(), 2);
    EXPECT_EQ(t.rect(), Rectangle(0, 0, 3, 2));
    // Red is stored as 255 * 128 / 255 = 128, which is 0x80, next to the untouched alpha 0x80.
    EXPECT_EQ(t.pixels()[0], 0x80800000u); // premultiplied in memory
    EXPECT_TRUE(testing_support::nearArgb(t.getPixel32(2, 1), 0x80FF0000, 1));
    BitmapData o(2, 2, false, 0x00123456);
    EXPECT_EQ(o.getPixel32(1, 1), 0xFF123456u); // opaque forces alpha
    BitmapData def(1, 1);
    EXPECT_EQ(def.getPixel32(0, 0), 0xFFFFFFFFu);
}

TEST(BitmapData, InvalidSizesThrowClearErrors) {
    // Each pair has one bad side and one valid side, so both dimensions are checked separately for
    // zero or negative values and for one step past the maximum.
    const int sizes[][2] = {{0, 1}, {1, 0}, {-5, 3}, {BitmapData::kMaxSide + 1, 1}, {1, BitmapData::kMaxSide + 1}};
    for (auto& s : sizes) {
        try {
            BitmapData b(s[0], s[1]);
            // ADD_FAILURE records the failure without leaving the test, so the remaining sizes are
            // still tried.
            ADD_FAILURE() << s[0] << "x" << s[1] << " accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("Invalid BitmapData size"), std::string::npos);
        }
    }
    // The limit is inclusive: kMaxSide itself is a valid side.
    EXPECT_NO_THROW(BitmapData(BitmapData::kMaxSide, 1));
}

TEST(BitmapData, SinglePixelsReadBackUnpremultiplied) {
    BitmapData b(4, 4, true, 0);
    const std::uint32_t colours[] = {0x80FF0000, 0x01FFFFFF, 0x7F102030, 0xFFABCDEF, 0xC0008040};
    for (std::uint32_t c : colours) {
        b.setPixel32(1, 2, c);
        // The shift binds tighter than the comparison, so this tests the alpha byte. At alpha 1 a
        // premultiplied channel can hold only 0 or 1, so the straight colour cannot be recovered
        // and the tolerance is opened to 255; from alpha 16 upwards a difference of 1 is enough
        // for these colours.
        EXPECT_TRUE(testing_support::nearArgb(b.getPixel32(1, 2), c, c >> 24 < 16 ? 255 : 1)) << std::hex << c;
    }
    b.setPixel32(0, 0, 0x00FF00FF);
    EXPECT_EQ(b.getPixel32(0, 0), 0u); // no alpha, no colour
    b.setPixel32(3, 3, 0xFF112233);
    EXPECT_EQ(b.getPixel32(3, 3), 0xFF112233u);
    EXPECT_EQ(b.getPixel(3, 3), 0x112233u);
    b.setPixel32(2, 2, 0x80FFFFFF);
    // setPixel takes only RGB, so the pixel has to be premultiplied again with the alpha it
    // already had, here 0x80.
    b.setPixel(2, 2, 0x00FF00);
    EXPECT_TRUE(testing_support::nearArgb(b.getPixel32(2, 2), 0x8000FF00, 1)); // keeps alpha
    // One step outside each of the four edges: the write is dropped and the read gives 0 instead
    // of touching a neighbouring row.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 4}}) {
        b.setPixel32(x, y, 0xFFFFFFFF);
        EXPECT_EQ(b.getPixel32(x, y), 0u);
    }
    BitmapData o(2, 2, false, 0);
    // On an opaque bitmap the given alpha 0x10 is discarded before it can darken the colour;
    // FF8000 is kept at full strength.
    o.setPixel32(0, 0, 0x10FF8000);
    EXPECT_EQ(o.getPixel32(0, 0), 0xFFFF8000u);
}

TEST(BitmapData, FillRectReplacesAlphaAndClips) {
    BitmapData b(4, 3, true, 0xFF0000FF);
    b.fillRect(Rectangle(-2, -2, 4, 3), 0x00000000); // covers (0..1, 0)
    b.fillRect(Rectangle(3, 1, 10, 10), 0x80FF0000); // covers (3, 1..2)
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // The two filled areas do not overlap, so each pixel has one expected colour: cleared
            // at the top left, half red in the right column from row 1, and the original blue
            // elsewhere.
            std::uint32_t want = (y == 0 && x < 2) ? 0 : (x == 3 && y >= 1) ? 0x80FF0000 : 0xFF0000FF;
            EXPECT_TRUE(testing_support::nearArgb(b.getPixel32(x, y), want, 1)) << x << "," << y;
        }
    // Both fills below clip to nothing, and a fill that touches no pixel must not move the
    // version.
    std::uint64_t v = b.version();
    b.fillRect(Rectangle(5, 5, 2, 2), 0xFFFFFFFF); // entirely outside
    b.fillRect(Rectangle(0, 0, 0, 2), 0xFFFFFFFF); // empty
    EXPECT_EQ(b.version(), v);
    BitmapData o(2, 1, false, 0xFF000000);
    // The fill colour has alpha 0, yet an opaque target ends up solid white, not cleared.
    o.fillRect(o.rect(), 0x00FFFFFF);
    EXPECT_EQ(o.getPixel32(1, 0), 0xFFFFFFFFu);
}

TEST(BitmapData, CopyPixelsClipsOnEverySide) {
    struct Case { Rectangle src; Point dest; };
    // The cases push the source rectangle or the destination over each edge, and some miss the
    // target entirely. When the source starts at (-2, -2), cutting off the missing part must also
    // move the landing point: source pixel (0, 0) arrives at (2, 2), not at (0, 0).
    const Case cases[] = {
        {{0, 0, 4, 4}, {-2, -1}}, {{0, 0, 4, 4}, {4, 5}},  {{-2, -2, 4, 4}, {0, 0}},
        {{2, 2, 10, 10}, {1, 1}}, {{1, 1, 2, 2}, {5, 5}},  {{0, 0, 4, 4}, {10, 10}},
        {{0, 0, 4, 4}, {-4, 0}},  {{3, 0, 4, 1}, {0, 5}},
    };
    auto source = numbered(4, 4);
    for (const Case& c : cases) {
        BitmapData target(6, 6, true, 0);
        target.copyPixels(*source, c.src, c.dest);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                // Works backwards from the target pixel to the source pixel that should have
                // landed there. With dest (-2, -1), target (0, 0) comes from source (2, 1).
                int sx = x - int(c.dest.x) + int(c.src.x), sy = y - int(c.dest.y) + int(c.src.y);
                bool inside = sx >= c.src.x && sx < c.src.right() && sy >= c.src.y && sy < c.src.bottom() &&
                              sx >= 0 && sy >= 0 && sx < 4 && sy < 4;
                // The target starts transparent, so a pixel that nothing was copied to must still
                // read 0.
                std::uint32_t want = inside ? source->getPixel32(sx, sy) : 0;
                ASSERT_EQ(target.getPixel32(x, y), want)
                    << "case src " << c.src.x << "," << c.src.y << " dest " << c.dest.x << "," << c.dest.y
                    << " at " << x << "," << y;
            }
    }
}

TEST(BitmapData, CopyPixelsReplacesOrMerges) {
    BitmapData src(1, 1, true, 0x80FF0000);
    BitmapData replace(1, 1, true, 0xFF0000FF);
    replace.copyPixels(src, src.rect(), Point(0, 0));
    EXPECT_TRUE(testing_support::nearArgb(replace.getPixel32(0, 0), 0x80FF0000, 1));
    BitmapData merge(1, 1, true, 0xFF0000FF);
    // The last argument turns replacing into source-over blending: red is 128 and blue keeps 255 *
    // 127 / 255 = 127, giving 0xFF80007F.
    merge.copyPixels(src, src.rect(), Point(0, 0), nullptr, nullptr, true);
    EXPECT_TRUE(testing_support::nearArgb(merge.getPixel32(0, 0), 0xFF80007F, 1));
    // An opaque target keeps its alpha even when replaced.
    BitmapData opaque(1, 1, false, 0xFF0000FF);
    // The source's straight red is written at full strength. Copying the premultiplied bytes and
    // forcing alpha would give a darker 0xFF800000.
    opaque.copyPixels(src, src.rect(), Point(0, 0));
    EXPECT_EQ(opaque.getPixel32(0, 0) >> 24, 0xFFu);
    EXPECT_TRUE(testing_support::nearArgb(opaque.getPixel32(0, 0), 0xFFFF0000, 1));
}

TEST(BitmapData, CopyPixelsWithAlphaBitmapClipsToIt) {
    BitmapData src(3, 3, true, 0xFFFF0000);
    BitmapData mask(3, 3, true, 0xFF000000);
    // The mask is opaque except for two pixels, which fall under target (0, 0) and (1, 0) once the
    // alpha point is applied.
    mask.setPixel32(1, 1, 0x80000000);
    mask.setPixel32(2, 1, 0x00000000);
    BitmapData target(3, 3, true, 0xFF00FF00);
    Point alphaPoint(1, 1);
    // Source offset (i, j) reads the mask at (1 + i, 1 + j): only i, j < 2 are covered.
    target.copyPixels(src, src.rect(), Point(0, 0), &mask, &alphaPoint, false);
    EXPECT_TRUE(testing_support::nearArgb(target.getPixel32(0, 0), 0x80FF0000, 1));
    // Without merging, a mask alpha of 0 still writes: the green is replaced by a transparent
    // pixel. The merged copy further down leaves the same pixel green.
    EXPECT_EQ(target.getPixel32(1, 0), 0u);
    EXPECT_EQ(target.getPixel32(0, 1), 0xFFFF0000u);
    EXPECT_EQ(target.getPixel32(1, 1), 0xFFFF0000u);
    // For these pixels the mask would be read at column or row 3, outside its 3x3 area, so they
    // are not written at all.
    for (auto [x, y] : {std::pair{2, 0}, {2, 1}, {2, 2}, {0, 2}, {1, 2}})
        EXPECT_EQ(target.getPixel32(x, y), 0xFF00FF00u) << x << "," << y;
    // Merged: the half-covered pixel blends over green.
    BitmapData merged(3, 3, true, 0xFF00FF00);
    merged.copyPixels(src, src.rect(), Point(0, 0), &mask, &alphaPoint, true);
    // Red at alpha 128 over opaque green gives red 128 and green 255 * 127 / 255 = 127.
    EXPECT_TRUE(testing_support::nearArgb(merged.getPixel32(0, 0), 0xFF807F00, 1));
    EXPECT_EQ(merged.getPixel32(1, 0), 0xFF00FF00u);
}

TEST(BitmapData, CopyPixelsOntoItselfReadsTheOldPixels) {
    auto b = numbered(4, 1);
    auto before = b->clone();
    // Source and destination overlap by two pixels. A plain left-to-right copy would read pixels
    // it had just written and smear pixel 0 along the row.
    b->copyPixels(*b, Rectangle(0, 0, 3, 1), Point(1, 0));
    EXPECT_EQ(b->getPixel32(0, 0), before->getPixel32(0, 0));
    for (int x = 1; x < 4; ++x) EXPECT_EQ(b->getPixel32(x, 0), before->getPixel32(x - 1, 0));
}

TEST(BitmapData, DrawTranslatesAndClips) {
    auto src = numbered(2, 2);
    BitmapData t(5, 5, true, 0);
    Matrix m(1, 0, 0, 1, 2, 3);
    // Covers columns 0 to 2, so of the source drawn at columns 2 and 3 only the first column
    // survives.
    Rectangle clip(0, 0, 3, 5);
    t.draw(*src, &m, nullptr, BlendMode::NORMAL, &clip);
    EXPECT_EQ(t.getPixel32(2, 3), src->getPixel32(0, 0));
    EXPECT_EQ(t.getPixel32(2, 4), src->getPixel32(0, 1));
    EXPECT_EQ(t.getPixel32(3, 3), 0u); // clipped away
    EXPECT_EQ(t.getPixel32(1, 3), 0u);
    // Fractional offsets without smoothing pick the pixel whose centre lands.
    const std::pair<double, int> shifts[] = {{0.4, 0}, {0.6, 1}, {-0.4, 0}, {-0.6, -1}};
    for (auto [tx, shift] : shifts) {
        BitmapData u(4, 1, true, 0);
        Matrix mm(1, 0, 0, 1, 1 + tx, 0);
        u.draw(*src, &mm);
        EXPECT_EQ(u.getPixel32(1 + shift, 0), src->getPixel32(0, 0)) << tx;
        EXPECT_EQ(u.getPixel32(2 + shift, 0), src->getPixel32(1, 0)) << tx;
    }
}

TEST(BitmapData, DrawScaledNearestAndSmoothed) {
    auto src = numbered(2, 2);
    BitmapData big(4, 4, true, 0);
    Matrix twice(2, 0, 0, 2, 0, 0);
    big.draw(*src, &twice);
    // Each source pixel becomes a 2x2 block, so integer division by 2 finds its origin.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(big.getPixel32(x, y), src->getPixel32(x / 2, y / 2));

    BitmapData ramp(2, 1, true, 0xFF000000);
    ramp.setPixel32(1, 0, 0xFFFFFFFF);
    BitmapData wide(8, 1, true, 0);
    Matrix four(4, 0, 0, 1, 0, 0);
    wide.draw(ramp, &four, nullptr, BlendMode::NORMAL, nullptr, true);
    // A target centre maps to (x + 0.5) / 4 - 0.5 between the two source samples. For x = 2 that
    // is 0.125, and 0.125 * 255 rounds to 32; for x = 5 it is 0.875, giving 223. Results below 0
    // or above 1 clamp to the end pixels, which gives the flat ends.
    const int expected[] = {0, 0, 32, 96, 159, 223, 255, 255};
    for (int x = 0; x < 8; ++x) {
        std::uint32_t p = wide.getPixel32(x, 0);
        EXPECT_EQ(p >> 24, 0xFFu);
        EXPECT_NEAR(int(dataChannel(p, 16)), expected[x], 1) << x;
        EXPECT_EQ(dataChannel(p, 16), dataChannel(p, 0));
    }
    BitmapData narrow(8, 1, true, 0);
    narrow.draw(ramp, &four, nullptr, BlendMode::NORMAL, nullptr, false);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(narrow.getPixel32(x, 0), x < 4 ? 0xFF000000u : 0xFFFFFFFFu);
}

TEST(BitmapData, DrawRotatedQuarterTurn) {
    auto src = numbered(3, 2);
    for (bool smooth : {false, true}) {
        BitmapData t(2, 3, true, 0);
        Matrix m;
        m.rotate(std::numbers::pi / 2); // (x, y) -> (-y, x)
        // The turn leaves the image at x from -2 to 0, so it must be moved right by its new width
        // after rotating. Source centres then fall exactly on target centres, which is why
        // smoothing is expected to give the same pixels.
        m.translate(2, 0);
        t.draw(*src, &m, nullptr, BlendMode::NORMAL, nullptr, smooth);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(t.getPixel32(x, y), src->getPixel32(y, 1 - x)) << x << "," << y << " smooth " << smooth;
    }
}

TEST(BitmapData, DrawRotatedDiagonalCoversTheRightArea) {
    BitmapData red(10, 10, true, 0xFFFF0000);
    for (bool smooth : {false, true}) {
        BitmapData t(20, 20, true, 0);
        Matrix m(1, 0, 0, 1, -5, -5); // centre on the origin, turn, move to (10, 10)
        m.rotate(std::numbers::pi / 4);
        m.translate(10, 10);
        t.draw(red, &m, nullptr, BlendMode::NORMAL, nullptr, smooth);
        // A pixel is inside the diamond when the distances of its centre from (10, 10) along x and
        // y add up to less than 7.07. Pixel (10, 4) gives 0.5 + 5.5 = 6, (16, 10) gives 7.0 and is
        // only just inside, and (10, 2) gives 8. Pixel (4, 4) gives 11 although it lies within the
        // diamond's bounding box.
        EXPECT_EQ(t.getPixel32(10, 10), 0xFFFF0000u);
        EXPECT_EQ(t.getPixel32(10, 4), 0xFFFF0000u);  // inside the diamond, half-diagonal 7.07
        EXPECT_EQ(t.getPixel32(10, 2), 0u);           // beyond the top corner
        EXPECT_EQ(t.getPixel32(4, 4), 0u);            // outside, beside the diagonal edge
        EXPECT_EQ(t.getPixel32(16, 10), 0xFFFF0000u);
    }
}

TEST(BitmapData, DrawWithColourTransformOffsets) {
    BitmapData src(1, 1, true, 0x80FF0000);
    BitmapData t(1, 1, true, 0);
    // Four multipliers come first, then four offsets, in the order red, green, blue, alpha. They
    // apply to the straight colour: red 255 * 0.5 is about 128, green 0 + 100 is 0x64, and alpha
    // 128 + 127 reaches 255.
    ColorTransform ct(0.5, 1, 1, 1, 0, 100, 0, 127);
    t.draw(src, nullptr, &ct);
    EXPECT_TRUE(testing_support::nearArgb(t.getPixel32(0, 0), 0xFF806400, 1));
    // An alpha-only transform fades the source.
    BitmapData u(1, 1, true, 0xFF0000FF);
    BitmapData white(1, 1, true, 0xFFFFFFFF);
    ColorTransform half(1, 1, 1, 0.5);
    u.draw(white, nullptr, &half);
    EXPECT_TRUE(testing_support::nearArgb(u.getPixel32(0, 0), 0xFF8080FF, 1));
}

TEST(BitmapData, NonInvertibleMatrixDrawsNothing) {
    BitmapData src(2, 2, true, 0xFFFFFFFF);
    BitmapData t(2, 2, true, 0);
    // Scaling x by 0 makes the determinant 0, so no target pixel can be mapped back to the source.
    // The draw must then be a no-op for the version as well as for the pixels.
    Matrix flat(0, 0, 0, 1, 0, 0);
    std::uint64_t v = t.version();
    t.draw(src, &flat);
    EXPECT_EQ(t.getPixel32(0, 0), 0u);
    EXPECT_EQ(t.version(), v);
}

TEST(BitmapData, DrawingOntoItself) {
    auto b = numbered(3, 1);
    auto before = b->clone();
    Matrix m(1, 0, 0, 1, 1, 0);
    // Source and target share their pixels, so pixel 2 must receive the old pixel 1 and not the
    // value the draw has just put there.
    b->draw(*b, &m);
    EXPECT_EQ(b->getPixel32(1, 0), before->getPixel32(0, 0));
    EXPECT_EQ(b->getPixel32(2, 0), before->getPixel32(1, 0));
}

TEST(BitmapData, ColorTransformRectClampsAndClips) {
    BitmapData b(3, 1, true, 0x80804020);
    ColorTransform ct(2, 1, 0, 1, 10, -300, 300, 0);
    // The rectangle starts at x = 1 and runs past the right edge; it is cut to the bitmap and
    // leaves pixel 0 as it was.
    b.colorTransform(Rectangle(1, 0, 10, 1), ct);
    EXPECT_TRUE(testing_support::nearArgb(b.getPixel32(0, 0), 0x80804020, 1));
    EXPECT_TRUE(testing_support::nearArgb(b.getPixel32(1, 0), 0x80FF00FF, 1)); // 128*2+10 clamps to 255, -300 -> 0, 300 -> 255
    ColorTransform fade(1, 1, 1, 0.5, 0, 0, 0, 0);
    b.colorTransform(b.rect(), fade);
    // Alpha halves from 128 to 64 while the straight colour stays. The tolerance is 2 because
    // fewer premultiplied steps remain at the lower alpha.
    EXPECT_TRUE(testing_support::nearArgb(b.getPixel32(0, 0), 0x40804020, 2));
    ColorTransform solid;
    solid.setColor(0x336699);
    solid.alphaOffset = 255;
    BitmapData t(1, 1, true, 0);
    t.colorTransform(t.rect(), solid);
    EXPECT_EQ(t.getPixel32(0, 0), 0xFF336699u); // transparent pixels take the offsets
    BitmapData o(1, 1, false, 0xFF808080);
    // A zero alpha multiplier would empty a transparent bitmap; here the grey must also not be
    // darkened by it.
    o.colorTransform(o.rect(), ColorTransform(1, 1, 1, 0));
    EXPECT_EQ(o.getPixel32(0, 0), 0xFF808080u); // opaque keeps alpha
}

TEST(BitmapData, BlendModesOnChosenPixels) {
    struct Case { BlendMode mode; std::uint32_t src; std::uint32_t dst; std::uint32_t want; };
    // As red, green, blue, the destination is 128, 64, 32 and the source 64, 192, 255. MULTIPLY
    // gives 64 * 128 / 255 = 32 in red, SUBTRACT takes source from destination and stops at 0, and
    // INVERT uses 255 minus the destination. OVERLAY picks its formula by the destination channel
    // and HARDLIGHT by the source channel, so the two differ in green: 0x60 against 0xA1.
    const std::uint32_t d = 0xFF804020, s = 0xFF40C0FF;
    const Case cases[] = {
        {BlendMode::NORMAL, s, d, s},
        {BlendMode::LAYER, s, d, s},
        {BlendMode::NORMAL, 0x80FF0000, d, 0xFFC02010},
        {BlendMode::ADD, s, d, 0xFFC0FFFF},
        {BlendMode::ADD, 0x80FF0000, d, 0xFFFF4020},
        {BlendMode::MULTIPLY, s, d, 0xFF203020},
        {BlendMode::MULTIPLY, 0x80FFFFFF, d, d},
        {BlendMode::SCREEN, s, d, 0xFFA0D0FF},
        {BlendMode::SUBTRACT, s, d, 0xFF400000},
        {BlendMode::DIFFERENCE, s, d, 0xFF4080DF},
        {BlendMode::LIGHTEN, s, d, 0xFF80C0FF},
        {BlendMode::DARKEN, s, d, 0xFF404020},
        {BlendMode::OVERLAY, s, d, 0xFF416040},
        {BlendMode::HARDLIGHT, s, d, 0xFF40A1FF},
        {BlendMode::INVERT, s, d, 0xFF7FBFDF},
        {BlendMode::ALPHA, 0x80000000, d, 0x80804020},
        {BlendMode::ERASE, 0xC0000000, d, 0x3F804020},
        {BlendMode::ADD, s, 0, s},        // nothing below: the source as it is
        {BlendMode::MULTIPLY, s, 0, s},
        {BlendMode::SCREEN, s, 0, s},
        {BlendMode::NORMAL, 0, d, d},     // transparent source changes nothing
        {BlendMode::SCREEN, 0, d, d},
    };
    for (const Case& c : cases) {
        BitmapData src(1, 1, true, c.src);
        BitmapData t(1, 1, true, c.dst);
        t.draw(src, nullptr, nullptr, c.mode);
        // ALPHA and ERASE lower the target's alpha, which makes reading back coarser. Red 128 at
        // alpha 63 is 31.6 when premultiplied, and the stored 32 converts back to about 129.5, so
        // 2 is allowed.
        EXPECT_TRUE(testing_support::nearArgb(t.getPixel32(0, 0), c.want, c.mode == BlendMode::ALPHA || c.mode == BlendMode::ERASE ? 2 : 1))
            << blendModeName(c.mode) << " src " << std::hex << c.src;
    }
}

TEST(BitmapData, MultiplyAndScreenAreExactOnOpaquePixels) {
    // Source red = x, destination red = y: every pair of channel values.
    BitmapData src(256, 256, true, 0xFF000000);
    // Column gives the source value and row the destination value, so one draw covers all 65536
    // pairs.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) src.setPixel32(x, y, 0xFF000000u | std::uint32_t(x) << 16);
    for (BlendMode mode : {BlendMode::MULTIPLY, BlendMode::SCREEN, BlendMode::ADD}) {
        BitmapData t(256, 256, true, 0xFF000000);
        for (int y = 0; y < 256; ++y) t.fillRect(Rectangle(0, y, 256, 1), 0xFF000000u | std::uint32_t(y) << 16);
        t.draw(src, nullptr, nullptr, mode);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                // Since 255 is odd, x * y / 255 never ends in exactly one half, so the rounded
                // result is unambiguous and can be compared without tolerance.
                long want = mode == BlendMode::MULTIPLY ? std::lround(x * y / 255.0)
                            : mode == BlendMode::SCREEN ? std::lround(x + y - x * y / 255.0)
                                                        : std::min(255, x + y);
                ASSERT_EQ(long(dataChannel(t.getPixel32(x, y), 16)), want) << blendModeName(mode) << " " << x << "," << y;
            }
    }
}

TEST(BitmapData, NormalIsExactOverOpaque) {
    // Straight colour c at alpha a over opaque d: round(c a / 255) + round(d (255 - a) / 255).
    for (int a = 0; a < 256; a += 5)
        for (int c = 0; c < 256; c += 17)
            for (int dv : {0, 77, 255}) {
                // The steps of 5 and 17 both divide 255, so the loops reach the end values 0 and
                // 255 as well as values between.
                BitmapData src(1, 1, true, std::uint32_t(a) << 24 | std::uint32_t(c) << 16);
                BitmapData t(1, 1, true, 0xFF000000u | std::uint32_t(dv) << 16);
                t.draw(src);
                // The two products are rounded separately, which can differ from rounding their
                // sum. For a = 5, c = 17 and dv = 77 the terms are 0.33 and 75.49, giving 0 + 75 =
                // 75, while the sum 75.82 would round to 76.
                long want = std::lround(c * a / 255.0) + std::lround(dv * (255 - a) / 255.0);
                ASSERT_EQ(long(dataChannel(t.getPixel32(0, 0), 16)), want) << a << " " << c << " " << dv;
            }
}

TEST(BitmapData, AlphaAndEraseLeaveOpaqueTargetsAlone) {
    BitmapData src(1, 1, true, 0x40000000);
    BitmapData o(1, 1, false, 0xFF123456);
    o.draw(src, nullptr, nullptr, BlendMode::ERASE);
    o.draw(src, nullptr, nullptr, BlendMode::ALPHA);
    EXPECT_EQ(o.getPixel32(0, 0), 0xFF123456u);
}

TEST(BitmapData, VersionMovesOnEveryChangeAndOnceAtUnlock) {
    BitmapData b(2, 2, true, 0);
    BitmapData other(1, 1, true, 0xFFFFFFFF);
    // v follows the expected version. Each ++v below demands a step of exactly one, so an
    // operation that counted twice would fail too.
    std::uint64_t v = b.version();
    b.setPixel32(0, 0, 0xFFFFFFFF);
    EXPECT_EQ(b.version(), ++v);
    b.fillRect(b.rect(), 0);
    EXPECT_EQ(b.version(), ++v);
    b.copyPixels(other, other.rect(), Point(0, 0));
    EXPECT_EQ(b.version(), ++v);
    b.draw(other);
    EXPECT_EQ(b.version(), ++v);
    b.colorTransform(b.rect(), ColorTransform(0.5));
    EXPECT_EQ(b.version(), ++v);
    // Reading and encoding are not changes and must leave the version alone.
    b.getPixel32(0, 0);
    b.encode(b.rect());
    EXPECT_EQ(b.version(), v);

    // Locks nest. The two writes are held back through the inner unlock and show up as a single
    // step at the outer one.
    b.lock();
    b.lock();
    b.setPixel32(0, 0, 0);
    b.setPixel32(1, 0, 0);
    b.unlock();
    EXPECT_EQ(b.version(), v);
    b.unlock();
    EXPECT_EQ(b.version(), ++v);
    b.lock();
    b.unlock(); // nothing changed
    EXPECT_EQ(b.version(), v);
    b.unlock(); // unbalanced: ignored
    // After the surplus unlock the lock depth must still be zero: a change made now counts at
    // once.
    b.markChanged();
    EXPECT_EQ(b.version(), ++v);
}

TEST(BitmapData, CloneIsIndependent) {
    auto a = numbered(2, 2);
    auto b = a->clone();
    b->setPixel32(0, 0, 0);
    EXPECT_NE(a->getPixel32(0, 0), 0u);
    EXPECT_EQ(b->getPixel32(1, 1), a->getPixel32(1, 1));
    BitmapData o(1, 1, false, 0xFF000000);
    // The clone carries over the opaque flag along with the pixels.
    EXPECT_FALSE(o.clone()->transparent());
}

TEST(BitmapData, DisposedBitmapIsSafe) {
    auto b = numbered(3, 3);
    auto live = numbered(3, 3);
    b->dispose();
    // Disposing twice is allowed; the second call has nothing left to do.
    b->dispose();
    EXPECT_TRUE(b->disposed());
    EXPECT_EQ(b->width(), 0);
    EXPECT_EQ(b->height(), 0);
    EXPECT_EQ(b->getPixel32(0, 0), 0u);
    b->setPixel32(0, 0, 0xFFFFFFFF);
    b->setPixel(0, 0, 0xFFFFFF);
    b->fillRect(Rectangle(0, 0, 3, 3), 0xFFFFFFFF);
    b->copyPixels(*live, live->rect(), Point(0, 0));
    b->draw(*live);
    b->colorTransform(Rectangle(0, 0, 3, 3), ColorTransform(0.5));
    EXPECT_TRUE(b->encode(Rectangle(0, 0, 3, 3)).empty());
    // Cloning a disposed bitmap yields another disposed one, not null or an empty live bitmap.
    EXPECT_TRUE(b->clone()->disposed());
    b->lock();
    b->unlock();
    // As a source it draws nothing.
    auto before = live->clone();
    live->draw(*b);
    live->copyPixels(*b, Rectangle(0, 0, 3, 3), Point(0, 0));
    live->copyPixels(*before, before->rect(), Point(0, 0), b.get(), nullptr, false);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(live->getPixel32(x, y), before->getPixel32(x, y));
}

TEST(BlendMode, NamesRoundTrip) {
    // Relies on the enumerators running without gaps from 0 to INVERT. A mode added after INVERT
    // is not covered until this bound moves.
    for (int i = 0; i <= static_cast<int>(BlendMode::INVERT); ++i) {
        auto mode = static_cast<BlendMode>(i);
        auto back = blendModeFromName(blendModeName(mode));
        ASSERT_TRUE(back.has_value()) << i;
        EXPECT_EQ(*back, mode);
    }
    EXPECT_EQ(blendModeName(BlendMode::HARDLIGHT), "hardlight");
    EXPECT_EQ(blendModeFromName("multiply"), BlendMode::MULTIPLY);
    // Lookup is case-sensitive, and an unknown name gives an empty optional instead of a default
    // mode.
    EXPECT_FALSE(blendModeFromName("Normal").has_value());
    EXPECT_FALSE(blendModeFromName("").has_value());
}

TEST(BitmapData, DrawClipsAtEveryEdge) {
    auto src = numbered(3, 3);
    struct Case { double tx, ty; bool scaled; };
    const Case cases[] = {{-1, -2, false}, {3, 3, false}, {-2, 4, false}, {4, -1, false},
                          {-1, -1, true},  {3, 3, true}};
    for (const Case& c : cases) {
        BitmapData t(5, 5, true, 0);
        double k = c.scaled ? 2 : 1;
        Matrix m(k, 0, 0, k, c.tx, c.ty);
        t.draw(*src, &m);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                // Maps the pixel centre back through the matrix. With scale 2 and tx -1, x = 0
                // gives 0.75, source column 0, and x = 1 gives 1.25, column 1. The casts to int
                // below truncate, which is right only because they run after u and v are known not
                // to be negative.
                double u = (x + 0.5 - c.tx) / k, v = (y + 0.5 - c.ty) / k;
                bool inside = u >= 0 && v >= 0 && u < 3 && v < 3;
                std::uint32_t want = inside ? src->getPixel32(int(u), int(v)) : 0;
                ASSERT_EQ(t.getPixel32(x, y), want) << c.tx << "," << c.ty << " k " << k << " at " << x << "," << y;
            }
    }
    // A clip rectangle reaching past the bitmap is cut to it.
    BitmapData t(4, 4, true, 0);
    Rectangle clip(-10, 2, 100, 100);
    Matrix twice(2, 0, 0, 2, 0, 0);
    t.draw(*src, &twice, nullptr, BlendMode::NORMAL, &clip, true);
    EXPECT_EQ(t.getPixel32(0, 1), 0u);
    // Smoothing mixes rows 0 and 1 here with weights 0.25 and 0.75. Blue becomes 0.25 * 1 + 0.75 *
    // 2 = 1.75, which rounds to the 2 of row 1, so the exact comparison holds.
    EXPECT_EQ(t.getPixel32(0, 2), src->getPixel32(0, 1));
    EXPECT_EQ(t.getPixel32(3, 3) >> 24, 0xFFu);
}

TEST(BitmapData, SmoothedHalfPixelShiftAveragesNeighbours) {
    BitmapData ramp(2, 1, true, 0xFF000000);
    ramp.setPixel32(1, 0, 0xFFFFFFFF);
    BitmapData t(3, 1, true, 0);
    Matrix half(1, 0, 0, 1, 0.5, 0);
    t.draw(ramp, &half, nullptr, BlendMode::NORMAL, nullptr, true);
    // Centres 0.5, 1.5, 2.5 map to 0, 1, 2: the first two land inside the
    // source, the edge clamps, and the middle mixes both pixels evenly.
    EXPECT_EQ(t.getPixel32(0, 0), 0xFF000000u);
    EXPECT_TRUE(testing_support::nearArgb(t.getPixel32(1, 0), 0xFF808080, 1));
    // The source covers 0 up to but not including 2, so a centre mapping exactly to 2 draws
    // nothing, while one mapping exactly to 0 is drawn.
    EXPECT_EQ(t.getPixel32(2, 0), 0u);
}
