/*
 * Draws text fields into fresh bitmaps and checks the resulting pixels against the field's own
 * layout and colours. Each test builds a field through the fixture, draws it with an optional
 * matrix, colour transform or clip, and either measures the ink with coverage() or walks the
 * pixels itself. Expected places come from layout() in the field's coordinates, so a test that
 * draws with a translation adds it before comparing. The fonts are registered anew before each
 * test, because that registration is shared through static functions of Font.
 */
#include "platform/text/TextField.h"

#include "platform/text/TextTestFonts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace platform;

namespace {

struct Coverage {
    int count = 0;      // pixels with any alpha
    double cx = 0, cy = 0;  // alpha-weighted centre
    // The extents start inverted so that the first inked pixel sets all four. A bitmap with no ink
    // keeps maxX at -1 and minX at 1 << 30, which is why a test may need to check count before it
    // relies on them.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};

// Measures the ink within area, which by default is larger than any bitmap used here. Weighting by
// alpha makes the centre finer than a pixel: a solid pixel at x = 10 moved right by a half leaves
// about 128 at 10 and 127 at 11, so cx becomes about 10.5.
Coverage coverage(const BitmapData& b, Rectangle area = Rectangle(0, 0, 1e9, 1e9)) {
    Coverage c;
    double total = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            if (!area.contains(x, y)) continue;
            double a = b.getPixel32(x, y) >> 24;
            if (a == 0) continue;
            ++c.count;
            total += a;
            c.cx += a * x;
            c.cy += a * y;
            c.minX = std::min(c.minX, x);
            c.maxX = std::max(c.maxX, x);
            c.minY = std::min(c.minY, y);
            c.maxY = std::max(c.maxY, y);
        }
    // With no ink the total is zero, so the division is skipped and the centre stays at 0, 0.
    if (total > 0) {
        c.cx /= total;
        c.cy /= total;
    }
    return c;
}

class TextRenderTest : public ::testing::Test {
protected:
    void SetUp() override { text_test::useBundledFonts(); }

    // Gives a one-format field at size 20 whose box follows its text. A test that needs a fixed
    // box must turn the automatic size off, or the width and height it sets would not hold.
    static TextFieldPtr field(const std::string& text, std::uint32_t color = 0xFFFFFF) {
        auto tf = std::make_shared<TextField>();
        tf->setDefaultTextFormat(TextFormat(text_test::kGameFont, 20.0, color));
        tf->setAutoSize(TextFieldAutoSize::LEFT);
        tf->setText(text);
        return tf;
    }
};

} // namespace

TEST_F(TextRenderTest, GlyphCoverageLiesWhereTheLayoutPutsIt) {
    auto tf = field("HHHH");
    // The bitmap starts fully clear, so whatever alpha is found later was put there by the draw.
    auto bmp = BitmapData::create(200, 100, true, 0);
    Matrix m(1, 0, 0, 1, 30, 20);
    bmp->draw(*tf, &m);
    Coverage c = coverage(*bmp);
    ASSERT_GT(c.count, 50);
    const LayoutLine& line = tf->layout().lines[0];
    // The layout counts from the field's top, so the matrix's 20 is added to get the baseline's
    // row in the bitmap.
    double baseline = 20 + line.y + line.ascent;
    // Inside the field, the ink starts near the gutter and sits on the baseline.
    EXPECT_GE(c.minX, 30 + 2 - 1);
    // The left gutter is 2 pixels wide; the tolerance leaves room for the blank strip a glyph has
    // before its first stem.
    EXPECT_NEAR(c.minX, 30 + 2, 3);
    EXPECT_NEAR(c.maxX, 30 + 2 + tf->textWidth(), 4);
    // "H" has no part below the baseline, so ink further down would mean the glyphs were placed
    // too low.
    EXPECT_LE(c.maxY, baseline + 1);
    EXPECT_GT(c.minY, 20 + line.y);
    EXPECT_LT(c.minY, baseline - 8);  // capitals rise well above the baseline
}

TEST_F(TextRenderTest, CoverageTakesTheTextColourSourceOver) {
    auto tf = field("HHHH", 0xFF8000);
    auto bmp = BitmapData::create(120, 60, true, 0xFF0000FF);  // opaque blue below
    bmp->draw(*tf);
    int solid = 0;
    for (int y = 0; y < bmp->height(); ++y)
        for (int x = 0; x < bmp->width(); ++x) {
            std::uint32_t p = bmp->getPixel32(x, y);
            EXPECT_EQ(p >> 24, 0xFFu);  // an opaque bitmap stays opaque
            // This is the field's 0xFF8000 with full alpha, reached only where the glyph covers
            // the whole pixel; edge pixels are blends with the blue.
            if (p == 0xFFFF8000) ++solid;
        }
    EXPECT_GT(solid, 8);  // the cores of the stems are pure text colour
    // The far corner lies outside the text, so the draw must leave its blue as it was.
    EXPECT_EQ(bmp->getPixel32(119, 59), 0xFF0000FFu);
}

TEST_F(TextRenderTest, DrawingIsClippedToTheField) {
    auto tf = field("WWWWWWWWWW");
    // The automatic size goes off first, so that the small box set next stays narrower and lower
    // than the ten letters.
    tf->setAutoSize(TextFieldAutoSize::NONE);
    tf->setWidth(40);
    tf->setHeight(12);
    auto bmp = BitmapData::create(300, 100, true, 0);
    Matrix m(1, 0, 0, 1, 10, 10);
    bmp->draw(*tf, &m);
    Coverage c = coverage(*bmp);
    ASSERT_GT(c.count, 0);
    // The box is 40 by 12 placed at 10, 10, so ink may lie in columns 10 to 49 and rows 10 to 21
    // only.
    EXPECT_GE(c.minX, 10);
    EXPECT_LT(c.maxX, 50);
    EXPECT_GE(c.minY, 10);
    EXPECT_LT(c.maxY, 22);
    // And to a clip rectangle in the target.
    auto clipped = BitmapData::create(300, 100, true, 0);
    // The clip is in the bitmap's coordinates, not the field's: it cuts the box's columns 10 to 49
    // down to 10 to 24.
    Rectangle clip(0, 0, 25, 100);
    clipped->draw(*tf, &m, nullptr, BlendMode::NORMAL, &clip);
    EXPECT_LT(coverage(*clipped).maxX, 25);
}

TEST_F(TextRenderTest, FractionalOffsetsMoveTheInkByTheFraction) {
    auto tf = field("HH");
    struct Case { double dx, dy; };
    auto base = BitmapData::create(100, 60, true, 0);
    base->draw(*tf);
    Coverage c0 = coverage(*base);
    for (const Case& c : {Case{0.5, 0}, Case{0, 0.5}, Case{1.25, 2.75}}) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        auto bmp = BitmapData::create(100, 60, true, 0);
        Matrix m(1, 0, 0, 1, c.dx, c.dy);
        bmp->draw(*tf, &m);
        Coverage c1 = coverage(*bmp);
        // Rounding the offset to whole pixels would fail here: for dx = 0.5 the ink would move by
        // 0 or 1, which is 0.5 off and beyond the 0.3 allowed.
        EXPECT_NEAR(c1.cx - c0.cx, c.dx, 0.3);
        EXPECT_NEAR(c1.cy - c0.cy, c.dy, 0.3);
    }
}

TEST_F(TextRenderTest, RangeFormatColoursOnlyItsCharacters) {
    auto tf = field("HHHH", 0xFFFFFF);
    TextFormat red;
    red.color = 0xFF0000;
    // The end index is exclusive, so characters 2 and 3 turn red. Only the colour is set in the
    // format; the font and size of the text stay.
    tf->setTextFormat(red, 2, 4);
    auto bmp = BitmapData::create(120, 60, true, 0);
    bmp->draw(*tf);
    // The left edge of the first red glyph divides the bitmap. The field is drawn without a
    // matrix, so layout x and bitmap x are the same.
    double split = 0;
    for (auto& g : tf->layout().glyphs)
        if (g.charIndex == 2) split = g.x;
    int whiteLeft = 0, redLeft = 0, whiteRight = 0, redRight = 0;
    for (int y = 0; y < bmp->height(); ++y)
        for (int x = 0; x < bmp->width(); ++x) {
            std::uint32_t p = bmp->getPixel32(x, y);
            // Faint edge pixels are left out, since a colour stored premultiplied by a low alpha
            // comes back rounded and would match neither pure colour.
            if ((p >> 24) < 0xF0) continue;
            bool white = (p & 0xFFFFFF) == 0xFFFFFF, isRed = (p & 0xFFFFFF) == 0xFF0000;
            (x < split ? whiteLeft : whiteRight) += white;
            (x < split ? redLeft : redRight) += isRed;
        }
    EXPECT_GT(whiteLeft, 10);
    EXPECT_GT(redRight, 10);
    EXPECT_EQ(redLeft, 0);
    EXPECT_EQ(whiteRight, 0);
}

TEST_F(TextRenderTest, ColourTransformAndScaledMatricesApply) {
    auto tf = field("HH", 0xFFFFFF);
    auto half = BitmapData::create(100, 60, true, 0);
    // The multipliers are red, green, blue, alpha: white text becomes pure red at half strength.
    ColorTransform ct(1, 0, 0, 0.5);
    half->draw(*tf, nullptr, &ct);
    std::uint32_t maxA = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) {
            std::uint32_t p = half->getPixel32(x, y);
            maxA = std::max(maxA, p >> 24);
            if ((p >> 24) > 0) {
                EXPECT_EQ(p & 0xFFFF, 0u);  // green and blue multiplied away
            }
        }
    // A fully covered pixel gets 255 * 0.5 = 127.5, so the strongest alpha is about 128.
    EXPECT_NEAR(maxA, 128, 2);

    auto big = BitmapData::create(200, 120, true, 0);
    Matrix twice(2, 0, 0, 2, 0, 0);
    big->draw(*tf, &twice);
    auto small = BitmapData::create(100, 60, true, 0);
    small->draw(*tf);
    Coverage cb = coverage(*big), cs = coverage(*small);
    // Extents are compared rather than pixel counts, because a doubled glyph is drawn with its own
    // edge pixels, and each edge may shift the extent a little.
    EXPECT_NEAR(cb.maxX - cb.minX, 2 * (cs.maxX - cs.minX), 4);
}

TEST_F(TextRenderTest, RasterizedFieldIsCachedUntilItChanges) {
    auto tf = field("Hi");
    BitmapDataPtr a = tf->rasterized();
    // The field's size may be fractional; rounding up keeps its last partial column and row inside
    // the bitmap.
    EXPECT_EQ(a->width(), static_cast<int>(std::ceil(tf->width())));
    EXPECT_EQ(a->height(), static_cast<int>(std::ceil(tf->height())));
    EXPECT_GT(coverage(*a).count, 0);
    std::uint64_t v = a->version();
    // The same pointer shows that no new bitmap was made, and the unchanged version below shows
    // that the old one was not redrawn either.
    EXPECT_EQ(tf->rasterized(), a);
    EXPECT_EQ(a->version(), v);
    tf->setText("Hi there");
    BitmapDataPtr b = tf->rasterized();
    EXPECT_GT(b->width(), a->width() - 1);
    // The ink of "Hi" is counted on a fresh field, so the check holds whether the new text got its
    // own bitmap or was drawn into the one that a points to.
    EXPECT_GT(coverage(*b).count, coverage(*field("Hi")->rasterized()).count);
}

TEST_F(TextRenderTest, UnderlineDrawsALineUnderTheText) {
    auto plain = field("ab");
    TextFormat u;
    u.underline = true;
    plain->setTextFormat(u);
    auto bmp = BitmapData::create(100, 60, true, 0);
    bmp->draw(*plain);
    ASSERT_EQ(plain->layout().underlines.size(), 1u);
    const LayoutUnderline& ul = plain->layout().underlines[0];
    // The underline's y may be fractional, so the nearest pixel row is the one examined.
    int y = static_cast<int>(std::lround(ul.y));
    int covered = 0;
    // One pixel is skipped at each end, where the line may cover a pixel only in part. For x0 = 2
    // and x1 = 22 this looks at columns 3 to 20, 18 pixels, of which 17 must be nearly solid.
    for (int x = static_cast<int>(ul.x0) + 1; x < static_cast<int>(ul.x1) - 1; ++x) covered += (bmp->getPixel32(x, y) >> 24) > 200;
    EXPECT_GE(covered, static_cast<int>(ul.x1 - ul.x0) - 3);
}

// A colour change keeps lines and glyph places (no new layout) and shows at
// once; a format that changes nothing is no change at all.
TEST_F(TextRenderTest, ColourOnlyFormatsRecolourWithoutMovingGlyphs) {
    auto tf = field("Hello wide world", 0xFFFFFF);
    tf->setWidth(90);
    tf->setAutoSize(TextFieldAutoSize::NONE);
    tf->setWordWrap(true);
    // Taken as a copy, because the formats set below change the field's layout while these places
    // must stay for comparison.
    std::vector<LayoutGlyph> before = tf->layout().glyphs;
    int lines = tf->numLines();
    ASSERT_GT(lines, 1);
    std::uint64_t version = tf->contentVersion();

    // Both values are the ones the text already has, so the content version must not move and
    // nothing cached needs a redraw.
    TextFormat same;
    same.color = 0xFFFFFF;
    same.size = 20;
    tf->setTextFormat(same);
    EXPECT_EQ(tf->contentVersion(), version);

    TextFormat blue;
    blue.color = 0x0000FF;
    // Characters 6 to 9 are the word "wide".
    tf->setTextFormat(blue, 6, 10);
    EXPECT_NE(tf->contentVersion(), version);
    const std::vector<LayoutGlyph>& after = tf->layout().glyphs;
    // Sizes are asserted equal first, since the loop reads both vectors by the same index.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].x, before[i].x);
        EXPECT_EQ(after[i].baseline, before[i].baseline);
        EXPECT_EQ(after[i].color, after[i].charIndex >= 6 && after[i].charIndex < 10 ? 0x0000FFu : 0xFFFFFFu);
    }
    EXPECT_EQ(tf->numLines(), lines);
    // What is drawn follows: blue ink, and the cached bitmap is redrawn.
    auto bmp = tf->rasterized();
    int blueInk = 0;
    for (int y = 0; y < bmp->height(); ++y)
        for (int x = 0; x < bmp->width(); ++x) blueInk += bmp->getPixel32(x, y) == 0xFF0000FFu;
    EXPECT_GT(blueInk, 5);

    // A size change still lays the text out again.
    TextFormat bigger;
    bigger.size = 30;
    tf->setTextFormat(bigger);
    EXPECT_GT(tf->textHeight(), 30);
}

// Translations with quarter-pixel fractions draw in place; the field clips
// to its own box at the translated place.
TEST_F(TextRenderTest, FractionalTranslationsKeepTheFieldsClip) {
    auto tf = field("HHHHHH");
    tf->setAutoSize(TextFieldAutoSize::NONE);
    tf->setWidth(30);
    tf->setHeight(40);
    for (double dx : {0.25, 1.5, 2.75}) {
        SCOPED_TRACE(dx);
        auto bmp = BitmapData::create(120, 60, true, 0);
        Matrix m(1, 0, 0, 1, dx, 0);
        bmp->draw(*tf, &m);
        Coverage c = coverage(*bmp);
        EXPECT_GT(c.count, 0);
        // The right edge is dx + 30 rounded, and the last inked column lies one before it: 0.25
        // gives 29, 1.5 gives 31 and 2.75 gives 32.
        EXPECT_LE(c.maxX, static_cast<int>(std::lround(dx + 30)) - 1);
    }
}

// Every glyph pixel is exactly coverage-weighted source-over on the
// premultiplied target, per channel
//   round(src * sa / 255) + round(dst * (255 - sa) / 255),  sa = round(alpha * coverage / 255),
// whatever the pixel's place in the row (four at a time or one by one).
TEST_F(TextRenderTest, GlyphPixelsAreExactSourceOverOfTheCoverage) {
    auto tf = field("W", 0xFFFFFF);
    // The coverage: white at full alpha onto clear pixels leaves alpha = coverage.
    auto mask = BitmapData::create(40, 40, true, 0);
    // The mask and the later draws share this matrix, so the glyph falls on the same pixel
    // fractions and the mask's coverage is valid for them.
    Matrix at(1, 0, 0, 1, 3.25, 1);
    mask->draw(*tf, &at);
    // Division by 255 to the nearest whole: 127 gives 0 and 128 gives 1.
    auto div255 = [](unsigned x) { return (x + 127) / 255; };
    for (bool transparent : {true, false}) {
        for (double alpha : {1.0, 0.6}) {
            SCOPED_TRACE(testing::Message() << "transparent " << transparent << " alpha " << alpha);
            auto under = BitmapData::create(40, 40, transparent, 0);
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x) {
                    // The pattern varies every channel from pixel to pixel, so a mix-up of
                    // channels or neighbours shows. An opaque bitmap gets alpha 255 throughout.
                    std::uint32_t a = transparent ? (x * 37 + y * 11) % 256 : 255;
                    under->setPixel32(x, y, (a << 24) | ((x * 53 % 256) << 16) | ((y * 29 % 256) << 8) | (x ^ y));
                }
            // Drawing goes to a copy, because the untouched pixels of under are the destination
            // values in the formula below.
            auto drawn = under->clone();
            // Only the colour changes, which keeps the glyph in place, so the mask made with white
            // text still fits.
            tf->setTextColor(0x3080F0);
            ColorTransform fade(1, 1, 1, alpha);
            drawn->draw(*tf, &at, &fade);
            tf->setTextColor(0xFFFFFF);
            const unsigned a8 = static_cast<unsigned>(std::lround(255 * alpha));
            // Lowest byte first, to match the shift by 8 * ch in the loop.
            const unsigned src[4] = {0xF0, 0x80, 0x30, 255};  // blue, green, red, alpha
            int mismatches = 0, inked = 0;
            for (int i = 0; i < 40 * 40; ++i) {
                unsigned c = mask->pixels()[i] >> 24;
                // At alpha 0.6, a8 is 153; a coverage of 200 then gives 153 * 200 / 255 = 120.
                unsigned sa = div255(a8 * c);
                std::uint32_t d = under->pixels()[i], expected = 0;
                for (int ch = 0; ch < 4; ++ch) {
                    // Source and destination are rounded separately before they are added. Blue
                    // 240 at sa = 120 over 100 gives 113 + 53 = 166.
                    unsigned v = div255(src[ch] * sa) + div255(((d >> (8 * ch)) & 0xFF) * (255 - sa));
                    expected |= std::uint32_t(v) << (8 * ch);
                }
                if (!transparent) expected |= 0xFF000000u;
                if (sa == 0) expected = d;
                inked += sa > 0;
                // Mismatches are counted and checked once per case, so a failure gives one number
                // instead of up to 1600 messages.
                mismatches += drawn->pixels()[i] != expected;
            }
            // Guards the next check, which would also pass if nothing had been drawn.
            EXPECT_GT(inked, 40);
            EXPECT_EQ(mismatches, 0);
        }
    }
}

// A pixel font is known by its outlines and drawn on whole pixels at any size:
// every glyph pixel fully inked or bare, none half-covered (smoothing would
// blur it, hinting break up letters whose outlines overlap, as "V" and "O").
TEST_F(TextRenderTest, APixelFontIsDrawnOnWholePixelsAtAnySize) {
    // The grid belongs to the font's design and not to the size asked for: a face of size 10 still
    // reports 8. Zero marks an ordinary outline font.
    EXPECT_EQ(Font::findByAssetId(text_test::kPixelFont)->face(10).pixelGrid(), 8);
    EXPECT_EQ(Font::findByAssetId(text_test::kGameFont)->face(10).pixelGrid(), 0);
    ASSERT_TRUE(Font::defaultFont());
    EXPECT_EQ(Font::defaultFont()->face(10).pixelGrid(), 0);
    for (double size : {8.0, 10.0, 13.0, 20.0}) {
        auto tf = std::make_shared<TextField>();
        tf->setDefaultTextFormat(TextFormat(text_test::kPixelFont, size, 0xFFFFFF));
        tf->setAutoSize(TextFieldAutoSize::LEFT);
        tf->setText("VOLUME 0123");
        auto b = BitmapData::create(200, 40, true, 0);
        // Both offsets are fractional on purpose: the glyphs must still land on whole pixels.
        Matrix at(1, 0, 0, 1, 2.3, 1.6);
        b->draw(*tf, &at);
        int inked = 0, partial = 0;
        for (int y = 0; y < b->height(); ++y)
            for (int x = 0; x < b->width(); ++x) {
                const std::uint32_t a = b->getPixel32(x, y) >> 24;
                inked += a == 255;
                partial += a > 0 && a < 255;
            }
        EXPECT_GT(inked, 40) << size;
        EXPECT_EQ(partial, 0) << size;
    }
}
