#include "platform/text/TextField.h"

#include "platform/text/TextTestFonts.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

struct Coverage {
    int count = 0;      // pixels with any alpha
    double cx = 0, cy = 0;  // alpha-weighted centre
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};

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
    if (total > 0) {
        c.cx /= total;
        c.cy /= total;
    }
    return c;
}

class TextRenderTest : public ::testing::Test {
protected:
    void SetUp() override { text_test::useBundledFonts(); }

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
    auto bmp = BitmapData::create(200, 100, true, 0);
    Matrix m(1, 0, 0, 1, 30, 20);
    bmp->draw(*tf, &m);
    Coverage c = coverage(*bmp);
    ASSERT_GT(c.count, 50);
    const LayoutLine& line = tf->layout().lines[0];
    double baseline = 20 + line.y + line.ascent;
    // Inside the field, the ink starts near the gutter and sits on the baseline.
    EXPECT_GE(c.minX, 30 + 2 - 1);
    EXPECT_NEAR(c.minX, 30 + 2, 3);
    EXPECT_NEAR(c.maxX, 30 + 2 + tf->textWidth(), 4);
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
            if (p == 0xFFFF8000) ++solid;
        }
    EXPECT_GT(solid, 8);  // the cores of the stems are pure text colour
    EXPECT_EQ(bmp->getPixel32(119, 59), 0xFF0000FFu);
}

TEST_F(TextRenderTest, DrawingIsClippedToTheField) {
    auto tf = field("WWWWWWWWWW");
    tf->setAutoSize(TextFieldAutoSize::NONE);
    tf->setWidth(40);
    tf->setHeight(12);
    auto bmp = BitmapData::create(300, 100, true, 0);
    Matrix m(1, 0, 0, 1, 10, 10);
    bmp->draw(*tf, &m);
    Coverage c = coverage(*bmp);
    ASSERT_GT(c.count, 0);
    EXPECT_GE(c.minX, 10);
    EXPECT_LT(c.maxX, 50);
    EXPECT_GE(c.minY, 10);
    EXPECT_LT(c.maxY, 22);
    // And to a clip rectangle in the target.
    auto clipped = BitmapData::create(300, 100, true, 0);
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
        EXPECT_NEAR(c1.cx - c0.cx, c.dx, 0.3);
        EXPECT_NEAR(c1.cy - c0.cy, c.dy, 0.3);
    }
}

TEST_F(TextRenderTest, RangeFormatColoursOnlyItsCharacters) {
    auto tf = field("HHHH", 0xFFFFFF);
    TextFormat red;
    red.color = 0xFF0000;
    tf->setTextFormat(red, 2, 4);
    auto bmp = BitmapData::create(120, 60, true, 0);
    bmp->draw(*tf);
    double split = 0;
    for (auto& g : tf->layout().glyphs)
        if (g.charIndex == 2) split = g.x;
    int whiteLeft = 0, redLeft = 0, whiteRight = 0, redRight = 0;
    for (int y = 0; y < bmp->height(); ++y)
        for (int x = 0; x < bmp->width(); ++x) {
            std::uint32_t p = bmp->getPixel32(x, y);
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
    EXPECT_NEAR(maxA, 128, 2);

    auto big = BitmapData::create(200, 120, true, 0);
    Matrix twice(2, 0, 0, 2, 0, 0);
    big->draw(*tf, &twice);
    auto small = BitmapData::create(100, 60, true, 0);
    small->draw(*tf);
    Coverage cb = coverage(*big), cs = coverage(*small);
    EXPECT_NEAR(cb.maxX - cb.minX, 2 * (cs.maxX - cs.minX), 4);
}

TEST_F(TextRenderTest, RasterizedFieldIsCachedUntilItChanges) {
    auto tf = field("Hi");
    BitmapDataPtr a = tf->rasterized();
    EXPECT_EQ(a->width(), static_cast<int>(std::ceil(tf->width())));
    EXPECT_EQ(a->height(), static_cast<int>(std::ceil(tf->height())));
    EXPECT_GT(coverage(*a).count, 0);
    std::uint64_t v = a->version();
    EXPECT_EQ(tf->rasterized(), a);
    EXPECT_EQ(a->version(), v);
    tf->setText("Hi there");
    BitmapDataPtr b = tf->rasterized();
    EXPECT_GT(b->width(), a->width() - 1);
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
    int y = static_cast<int>(std::lround(ul.y));
    int covered = 0;
    for (int x = static_cast<int>(ul.x0) + 1; x < static_cast<int>(ul.x1) - 1; ++x) covered += (bmp->getPixel32(x, y) >> 24) > 200;
    EXPECT_GE(covered, static_cast<int>(ul.x1 - ul.x0) - 3);
}
