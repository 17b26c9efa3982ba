#include "TextTestSupport.h"

#include "kite/math/KtPoint.h"
#include "platform/geom/ColorTransform.h"
#include "platform/text/TextFormat.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using kite::KtText;
using kite::KtTextBorderStyle;
using text_test::differingPixels;
using text_test::PeekText;
using text_test::savePng;
using text_test::TextTest;

namespace {

struct Offset {
    double x, y;
};

// The places of the border passes, written out from the rules: rings of
// borderSize x borderQuality (at least one), each `step` = size / rings.
std::vector<Offset> outlinePasses(int rings, double step) {
    std::vector<Offset> out;
    for (int k = 1; k <= rings; ++k) {
        double d = k * step;
        // Clockwise from the top left.
        for (Offset o : {Offset{-d, -d}, Offset{0, -d}, Offset{d, -d}, Offset{d, 0}, Offset{d, d}, Offset{0, d},
                         Offset{-d, d}, Offset{-d, 0}})
            out.push_back(o);
    }
    return out;
}

std::vector<Offset> outlineFastPasses(int rings, double step) {
    std::vector<Offset> out;
    for (int k = 1; k <= rings; ++k) {
        double d = k * step;
        for (Offset o : {Offset{-d, -d}, Offset{d, -d}, Offset{d, d}, Offset{-d, d}}) out.push_back(o);
    }
    return out;
}

std::vector<Offset> shadowPasses(int rings, double step) {
    std::vector<Offset> out;
    for (int k = 1; k <= rings; ++k) out.push_back({k * step, k * step});
    return out;
}

void drawFieldAt(platform::TextField& field, platform::BitmapData& into, Offset at) {
    platform::Matrix m(1, 0, 0, 1, at.x - 1, at.y - 1);
    into.draw(field, &m, nullptr, platform::BlendMode::NORMAL, nullptr, false);
}

void colourField(platform::TextField& field, std::uint32_t rgb) {
    platform::TextFormat f;
    f.color = rgb & 0xFFFFFF;
    field.setTextFormat(f);
}

// What the text's bitmap must hold: each pass in the border colour (through
// a separate buffer faded to the border's alpha when that is below 255),
// then the text in its own colour at textAt.
platform::BitmapDataPtr expectedBitmap(KtText& text, const std::vector<Offset>& passes, Offset textAt) {
    platform::TextField& field = *text.textField;
    const std::uint32_t border = text.get_borderColor();
    const std::uint32_t own = text.get_color() & 0xFFFFFF;
    auto bitmap = platform::BitmapData::create(text.frameWidth, text.frameHeight, true, 0);
    const bool buffered = (border >> 24) < 255;
    auto target = buffered ? platform::BitmapData::create(text.frameWidth, text.frameHeight, true, 0) : bitmap;
    colourField(field, border);
    for (Offset o : passes) drawFieldAt(field, *target, o);
    if (buffered) {
        platform::ColorTransform fade;
        fade.alphaMultiplier = (border >> 24) / 255.0;
        target->colorTransform(target->rect(), fade);
        bitmap->draw(*target);
    }
    colourField(field, own);
    drawFieldAt(field, *bitmap, textAt);
    return bitmap;
}

struct BorderCase {
    std::string name;
    KtTextBorderStyle style;
    double size;
    double quality;
    std::uint32_t color;
    Offset shadowOffset{1, 1};

void PrintTo(const BorderCase& c, std::ostream* os) { *os << c.name; }
    // Expected: the passes in order and where the text lands.
    std::vector<Offset> passes;
    Offset textAt{0, 0};
};

std::vector<BorderCase> borderCases() {
    const std::uint32_t black = 0xFF000000, red = 0xFFE02020;
    return {
        // Size 3, quality 1: rings at 1, 2 and 3 pixels, 24 passes.
        {"outline3", KtTextBorderStyle::OUTLINE, 3, 1, black, {1, 1}, outlinePasses(3, 1), {0, 0}},
        {"outline1", KtTextBorderStyle::OUTLINE, 1, 1, red, {1, 1}, outlinePasses(1, 1), {0, 0}},
        // Two rings of 1.25 pixels: fractional places.
        {"outline2point5", KtTextBorderStyle::OUTLINE, 2.5, 1, black, {1, 1}, outlinePasses(2, 1.25), {0, 0}},
        // Quality 0: one ring of the full size.
        {"outlineQuality0", KtTextBorderStyle::OUTLINE, 2, 0, black, {1, 1}, outlinePasses(1, 2), {0, 0}},
        // Size 2, quality 0.5: one ring, four passes at (+-2, +-2).
        {"outlineFast2Half", KtTextBorderStyle::OUTLINE_FAST, 2, 0.5, black, {1, 1}, outlineFastPasses(1, 2), {0, 0}},
        {"outlineFast3", KtTextBorderStyle::OUTLINE_FAST, 3, 1, red, {1, 1}, outlineFastPasses(3, 1), {0, 0}},
        // Size 2: passes at (1, 1) and (2, 2), the text at its own place.
        {"shadow2", KtTextBorderStyle::SHADOW, 2, 1, black, {1, 1}, shadowPasses(2, 1), {0, 0}},
        {"shadow3Half", KtTextBorderStyle::SHADOW, 3, 0.5, black, {1, 1}, shadowPasses(1, 3), {0, 0}},
        // Another offset moves the text by size x (1 - offset).
        {"shadowOffset", KtTextBorderStyle::SHADOW, 2, 1, red, {0.5, 0}, shadowPasses(2, 1), {1, 2}},
        // Translucent colours go through the border buffer.
        {"outlineTranslucent", KtTextBorderStyle::OUTLINE, 2, 1, 0x80000000, {1, 1}, outlinePasses(2, 1), {0, 0}},
        {"shadowTranslucent", KtTextBorderStyle::SHADOW, 2, 0.5, 0x4020A0FF, {1, 1}, shadowPasses(1, 2), {0, 0}},
        {"outlineFastTranslucent", KtTextBorderStyle::OUTLINE_FAST, 1, 1, 0xC0FF0000, {1, 1}, outlineFastPasses(1, 1),
         {0, 0}},
        {"none", KtTextBorderStyle::NONE, 3, 1, black, {1, 1}, {}, {0, 0}},
    };
}

class TextBorderTest : public TextTest, public ::testing::WithParamInterface<BorderCase> {
protected:
    std::shared_ptr<PeekText> bordered(const BorderCase& c) {
        auto text = makeText(0, 0, 0, std::string("Quorlet gem"), 24);
        text->setFormat(text_test::kGameFont, 24, 0xFFFFF0A0, std::nullopt, c.style, c.color);
        text->set_borderSize(c.size);
        text->set_borderQuality(c.quality);
        text->shadowOffset->set(c.shadowOffset.x, c.shadowOffset.y);
        text->draw();
        return text;
    }
};

} // namespace

// The bitmap holds exactly the passes of the rules: every place, every pass
// (a pass more or less changes the edges' alpha), then the text.
TEST_P(TextBorderTest, PassesLieAtTheirPlacesInThePixels) {
    const BorderCase& c = GetParam();
    auto text = bordered(c);
    auto bitmap = currentBitmap(*text);
    ASSERT_TRUE(bitmap);
    savePng(*bitmap, "text-border-" + c.name + ".png");
    auto expected = expectedBitmap(*text, c.passes, c.textAt);
    EXPECT_EQ(differingPixels(*bitmap, *expected), 0);
    if (!c.passes.empty()) {
        // The comparison sees a missing pass.
        std::vector<Offset> fewer(c.passes.begin(), c.passes.end() - 1);
        EXPECT_GT(differingPixels(*bitmap, *expectedBitmap(*text, fewer, c.textAt)), 0);
    }
    // The buffer exists only while the border is translucent.
    const bool translucent = c.style != KtTextBorderStyle::NONE && (c.color >> 24) < 255;
    EXPECT_EQ(text->_borderPixels != nullptr, translucent);
    if (translucent) {
        EXPECT_EQ(text->_borderPixels->width(), bitmap->width());
        EXPECT_EQ(text->_borderPixels->height(), bitmap->height());
        ASSERT_TRUE(text->_borderColorTransform);
        EXPECT_DOUBLE_EQ(text->_borderColorTransform->alphaMultiplier, (c.color >> 24) / 255.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, TextBorderTest, ::testing::ValuesIn(borderCases()),
                         [](const ::testing::TestParamInfo<BorderCase>& info) { return info.param.name; });

namespace {

// A square glyph, centred in a wide field so that no border is clipped.
std::shared_ptr<PeekText> square(KtTextBorderStyle style, double size, std::uint32_t color) {
    auto text = kite::make<PeekText>(0, 0, 120, std::string("\u25A0"), 24);
    text->setFormat(std::string("_sans"), 24, 0xFFFFFFFF, std::string("center"), style, color);
    text->set_borderSize(size);
    text->draw();
    return text;
}

} // namespace

// Seen on a square: an outline of size s grows the ink by s on every side,
// a shadow of size s only to the right and down; the inside keeps the text colour.
TEST_F(TextTest, BordersGrowASquareByTheirSize) {
    auto plain = square(KtTextBorderStyle::NONE, 1, 0xFF000000);
    // Any ink: the square's edges are partly covered, and whole-pixel passes
    // move those partial edges by exactly their offsets.
    text_test::InkBox ink = text_test::inkBox(*currentBitmap(*plain), 0);
    ASSERT_FALSE(ink.empty());
    ASSERT_GT(ink.top, 3);
    ASSERT_LT(ink.bottom, currentBitmap(*plain)->height() - 3);

    struct Expect {
        KtTextBorderStyle style;
        double size;
        int left, top, right, bottom;
    };
    for (Expect e : {Expect{KtTextBorderStyle::OUTLINE, 3, -3, -3, 3, 3}, Expect{KtTextBorderStyle::OUTLINE, 2, -2, -2, 2, 2},
                     Expect{KtTextBorderStyle::OUTLINE_FAST, 3, -3, -3, 3, 3},
                     Expect{KtTextBorderStyle::SHADOW, 3, 0, 0, 3, 3}}) {
        auto text = square(e.style, e.size, 0xFF0000FF);
        auto bitmap = currentBitmap(*text);
        text_test::InkBox grown = text_test::inkBox(*bitmap, 0);
        EXPECT_EQ(grown.left - ink.left, e.left) << static_cast<int>(e.style) << " " << e.size;
        EXPECT_EQ(grown.top - ink.top, e.top) << static_cast<int>(e.style) << " " << e.size;
        EXPECT_EQ(grown.right - ink.right, e.right) << static_cast<int>(e.style) << " " << e.size;
        EXPECT_EQ(grown.bottom - ink.bottom, e.bottom) << static_cast<int>(e.style) << " " << e.size;
        // The square's own pixels stay white, the added ones are the border's
        // blue (one pixel in from the partly covered outer edge).
        int cx = (ink.left + ink.right) / 2, cy = (ink.top + ink.bottom) / 2;
        EXPECT_EQ(bitmap->getPixel32(cx, cy), 0xFFFFFFFFu);
        EXPECT_EQ(bitmap->getPixel32(grown.left + 1, cy), e.left < 0 ? 0xFF0000FFu : 0xFFFFFFFFu);
        EXPECT_EQ(bitmap->getPixel32(cx, grown.bottom - 2), 0xFF0000FFu);
        EXPECT_EQ(bitmap->getPixel32(grown.right - 2, grown.bottom - 2), 0xFF0000FFu);
    }
}

TEST_F(TextTest, ATranslucentBorderIsFadedToItsAlphaBeforeTheText) {
    auto opaque = square(KtTextBorderStyle::OUTLINE, 3, 0xFF000000);
    auto faded = square(KtTextBorderStyle::OUTLINE, 3, 0x80000000);
    EXPECT_EQ(opaque->_borderPixels, nullptr);
    ASSERT_NE(faded->_borderPixels, nullptr);
    text_test::InkBox ink = text_test::inkBox(*currentBitmap(*opaque));
    int cy = (ink.top + ink.bottom) / 2;
    // One pixel inside the left edge of the border: covered by every ring.
    EXPECT_EQ(currentBitmap(*opaque)->getPixel32(ink.left + 1, cy), 0xFF000000u);
    EXPECT_EQ(currentBitmap(*faded)->getPixel32(ink.left + 1, cy), 0x80000000u);
    // The text itself is drawn after the faded border, at full strength.
    int cx = (ink.left + ink.right) / 2;
    EXPECT_EQ(currentBitmap(*faded)->getPixel32(cx, cy), 0xFFFFFFFFu);
}

// The border buffer follows the frame: a text that grew while its border was
// opaque, then turned translucent again, gets a buffer of its new size, so
// its border is drawn in full.
TEST_F(TextTest, TheBorderBufferFollowsTheFrameAndGoesWhenTheBorderIsOpaque) {
    auto text = makeText(0, 0, 0, std::string("ab"), 24);
    text->setFormat(text_test::kGameFont, 24, 0xFFFFFFFF, std::nullopt, KtTextBorderStyle::OUTLINE, 0x80000000);
    text->draw();
    ASSERT_TRUE(text->_borderPixels);
    int small = text->_borderPixels->width();

    text->set_borderColor(0xFF000000);
    text->draw();
    EXPECT_EQ(text->_borderPixels, nullptr);

    text->set_text("a much wider text");
    text->draw();
    text->set_borderColor(0x80000000);
    text->draw();
    ASSERT_TRUE(text->_borderPixels);
    EXPECT_GT(text->_borderPixels->width(), small);
    EXPECT_EQ(text->_borderPixels->width(), text->frameWidth);
    EXPECT_EQ(text->_borderPixels->height(), text->frameHeight);

    auto fresh = makeText(0, 0, 0, std::string("a much wider text"), 24);
    fresh->setFormat(text_test::kGameFont, 24, 0xFFFFFFFF, std::nullopt, KtTextBorderStyle::OUTLINE, 0x80000000);
    EXPECT_EQ(differingPixels(*text->get_pixels(), *fresh->get_pixels()), 0);

    // A border style of NONE needs no buffer either.
    text->set_borderStyle(KtTextBorderStyle::NONE);
    text->draw();
    EXPECT_EQ(text->_borderPixels, nullptr);
}

// The game's headings: OUTLINE in opaque black, border size 3 after setFormat.
TEST_F(TextTest, HeadingsOfTheGameDrawAThreePixelOutline) {
    auto heading = makeText();
    heading->setFormat(text_test::kGameFont, 50, 0xFFFFFFFF, std::string("center"), KtTextBorderStyle::OUTLINE,
                       0xFF000000);
    heading->set_borderSize(3);
    heading->set_text("Loading Quorlets");
    auto bitmap = heading->get_pixels();
    savePng(*bitmap, "text-heading.png");
    auto expected = expectedBitmap(*heading, outlinePasses(3, 1), {0, 0});
    EXPECT_EQ(differingPixels(*bitmap, *expected), 0);
    int black = 0, white = 0;
    for (int y = 0; y < bitmap->height(); ++y)
        for (int x = 0; x < bitmap->width(); ++x) {
            std::uint32_t p = bitmap->getPixel32(x, y);
            black += p == 0xFF000000u;
            white += p == 0xFFFFFFFFu;
        }
    EXPECT_GT(black, 500);
    EXPECT_GT(white, 500);
}
