/*
 * Checks a text sprite through its getters, its inner text field and the bitmap rendered from that
 * field. A setter marks the bitmap stale in _regen, and a later draw, measurement or pixel read
 * rebuilds it, so the tests change a text, trigger such a use and then compare sizes, ink or
 * pixels. bitmapWidth, bitmapHeight and bitmapStamp read the current bitmap without rebuilding it,
 * which lets a test look at the stale state first. The texts share the bitmap cache and the point
 * pool, so checks on the key "text" or on pool counts hold only if no earlier text still occupies
 * them.
 */
#include "TextTestSupport.h"

#include "kite/KtCamera.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/KtAssets.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/text/KtTextAlign.h"
#include "kite/text/KtTextFormat.h"
#include "kite/text/KtTextFormatRange.h"
#include "platform/text/TextFormatAlign.h"
#include "support/LogCapture.h"

#include <cmath>
#include <functional>
#include <ostream>

using kite::KtText;
using kite::KtTextBorderStyle;
using text_test::bitmapStamp;
using text_test::currentBitmap;
using text_test::PeekText;
using text_test::TextTest;

namespace {

// Gives -1 without a bitmap, a value no real width can equal. It never triggers a rebuild, so
// after a setter it still reports the old width; the tests of lazy rebuilding depend on that.
int bitmapWidth(const KtText& text) { return currentBitmap(text) ? currentBitmap(text)->width() : -1; }
int bitmapHeight(const KtText& text) { return currentBitmap(text) ? currentBitmap(text)->height() : -1; }

// The field drawn alone as the text draws it: one pixel up and left.
platform::BitmapDataPtr fieldAlone(platform::TextField& field, int w, int h) {
    // Starts out fully transparent, so a comparison with a text's bitmap sees the field's own
    // pixels and no background.
    auto bitmap = platform::BitmapData::create(w, h, true, 0);
    // The last two arguments are the translation: what the field has at (2, 2) lands at (1, 1).
    platform::Matrix m(1, 0, 0, 1, -1, -1);
    bitmap->draw(field, &m);
    return bitmap;
}

} // namespace

// ---- construction ----

TEST_F(TextTest, ConstructedEmptyTextHoldsASpaceAndIsOneLineHighPlusTheGutter) {
    // An empty text given to the constructor puts a space in the field, while get_text still
    // answers "". The space gives the field a line to measure; a field that is really empty has a
    // text height of 0.
    auto text = makeText();
    EXPECT_EQ(text->get_text(), "");
    EXPECT_EQ(text->textField->text(), " ");
    EXPECT_TRUE(text->get_autoSize());
    EXPECT_FALSE(text->get_wordWrap());
    EXPECT_FALSE(text->textField->selectable());
    EXPECT_TRUE(text->textField->multiline());
    EXPECT_TRUE(text->textField->embedFonts());
    EXPECT_EQ(text->textField->sharpness(), 100);
    EXPECT_EQ(text->get_allowCollisions(), kite::KtObject::NONE);
    EXPECT_FALSE(text->get_moves());
    ASSERT_NE(text->shadowOffset, nullptr);
    EXPECT_EQ(text->shadowOffset->get_x(), 1);
    EXPECT_EQ(text->shadowOffset->get_y(), 1);
    EXPECT_EQ(text->get_borderStyle(), KtTextBorderStyle::NONE);
    EXPECT_EQ(text->get_borderColor(), 0u);
    EXPECT_EQ(text->get_borderSize(), 1);
    EXPECT_EQ(text->get_borderQuality(), 1);
    EXPECT_FALSE(text->_hasBorderAlpha);
    EXPECT_EQ(text->get_size(), 8);
    // The colour starts without an alpha byte, unlike after setFormat(), whose default reads back
    // as 0xFFFFFFFF.
    EXPECT_EQ(text->get_color(), 0xFFFFFFu);
    EXPECT_EQ(text->get_alignment(), "left");

    // Rendered by the constructor: clean, one line of the default font high.
    EXPECT_FALSE(text->_regen);
    double line = text->textField->textHeight();
    EXPECT_GT(line, 4);
    // The height is rounded up before the gutters of 2 pixels above and below are added: a line of
    // 9.2 pixels gives 10 + 4 = 14.
    EXPECT_EQ(bitmapHeight(*text), static_cast<int>(std::ceil(line)) + 4);
    EXPECT_EQ(bitmapWidth(*text), static_cast<int>(std::ceil(text->textField->width())));
    EXPECT_EQ(text->frameWidth, bitmapWidth(*text));
    EXPECT_EQ(text->get_width(), bitmapWidth(*text));
    EXPECT_EQ(text->get_height(), bitmapHeight(*text));
    ASSERT_TRUE(text->get_graphic());
    // The plain key goes to a text only while no other cached graphic holds it; later keys begin
    // with "text" but differ.
    EXPECT_EQ(text->get_graphic()->key, std::optional<std::string>("text"));
}

// The constructor turns the default font's asset name into the family name, and both the text and
// its field report the family. setFormat() without a font leaves the asset name as it is instead.
TEST_F(TextTest, DefaultFontResolvesToTheFamilyOfItsAsset) {
    auto text = makeText(0, 0, 0, std::string("Hi"));
    // "Kite Pixel" is a font asset of the manifest.
    auto font = platform::Assets::getFont(kite::KtAssets::FONT_DEFAULT);
    // Must stop the test here, since the font is dereferenced next.
    ASSERT_TRUE(font);
    EXPECT_EQ(text->get_font(), std::optional<std::string>(font->fontName()));
    EXPECT_EQ(text->textField->defaultTextFormat().font, std::optional<std::string>(font->fontName()));
}

// A positive field width turns auto-sizing off and wrapping on, and the sprite is then 90 wide
// however short its lines are. The last argument, false, asks for a system font, seen in
// embedFonts().
TEST_F(TextTest, ConstructorArgumentsPlaceSizeAndWrapTheText) {
    auto text = makeText(12.5, -3, 90, std::string("a few words that wrap"), 20, false);
    EXPECT_EQ(text->get_x(), 12.5);
    EXPECT_EQ(text->get_y(), -3);
    EXPECT_EQ(text->get_text(), "a few words that wrap");
    EXPECT_EQ(text->get_size(), 20);
    EXPECT_FALSE(text->textField->embedFonts());
    EXPECT_FALSE(text->get_autoSize());
    EXPECT_TRUE(text->get_wordWrap());
    EXPECT_EQ(text->get_fieldWidth(), 90);
    EXPECT_GT(text->textField->numLines(), 1);
    EXPECT_EQ(text->get_width(), 90);
}

// ---- the bitmap's size ----

struct SizeCase {
    std::string name;
    // Zero or less means auto-sized, which the case with -5 covers; a positive value fixes the
    // width and may have a fraction.
    double fieldWidth;
    std::string text;
};

// GoogleTest finds this by its name and signature and prints the case's name in messages instead
// of the object's raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

// Takes the set-up from TextTest and the parameter from WithParamInterface; TestWithParam would
// bring in a second ::testing::Test base.
class TextSizeTest : public TextTest, public ::testing::WithParamInterface<SizeCase> {};

// Width: the field's width rounded up (the text's width plus the 2-pixel
// gutter on both sides when auto-sized, the field width when fixed); height:
// the text's height rounded up plus the 4-pixel gutter.
TEST_P(TextSizeTest, BitmapFollowsTheFieldAndTheTextHeight) {
    const SizeCase& c = GetParam();
    // Built with another text first, so the sizes checked below come from a rebuild and not from
    // the constructor's rendering.
    auto text = makeText(0, 0, c.fieldWidth, std::string("x"), 16);
    text->set_text(c.text);
    // Measuring comes before the field is read, because it is the rebuild that settles the field's
    // height and the bitmap's size.
    int w = static_cast<int>(text->get_width());
    int h = static_cast<int>(text->get_height());
    platform::TextField& field = *text->textField;
    if (c.fieldWidth <= 0) {
        EXPECT_NEAR(field.width(), field.textWidth() + 4, 1e-9);
        EXPECT_EQ(w, static_cast<int>(std::ceil(field.textWidth() + 4)));
    } else {
        // A fraction rounds up: 80.4 gives a bitmap 81 pixels wide.
        EXPECT_EQ(w, static_cast<int>(std::ceil(c.fieldWidth)));
        // Lines wrap inside the gutters, so a field 80 wide leaves at most 76 pixels for text.
        EXPECT_LE(field.textWidth(), c.fieldWidth - 4);
    }
    EXPECT_EQ(h, static_cast<int>(std::ceil(field.textHeight())) + 4);
    EXPECT_EQ(bitmapWidth(*text), w);
    EXPECT_EQ(bitmapHeight(*text), h);
    EXPECT_EQ(text->frameWidth, w);
    EXPECT_EQ(text->frameHeight, h);
    // The field is as high as the bitmap, so nothing of the text is clipped.
    EXPECT_EQ(field.height(), c.fieldWidth <= 0 ? field.textHeight() + 4 : h);
}

// The last argument builds the test names from the case names, so these must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, TextSizeTest,
    ::testing::Values(SizeCase{"autoOneWord", 0, "Hello"}, SizeCase{"autoNegativeWidth", -5, "Hello there"},
                      SizeCase{"autoTwoLines", 0, "Hello\nthere, world"},
                      SizeCase{"fixedWraps", 80, "the quick brown fox jumps over"},
                      SizeCase{"fixedFraction", 80.4, "the quick brown fox jumps over"},
                      SizeCase{"fixedShort", 200, "ok"}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

TEST_F(TextTest, AFixedWidthWrapsTheTextIntoMoreLines) {
    auto one = makeText(0, 0, 0, std::string("the quick brown fox jumps over the lazy dog"), 16);
    auto wrapped = makeText(0, 0, 100, std::string("the quick brown fox jumps over the lazy dog"), 16);
    EXPECT_EQ(one->textField->numLines(), 1);
    EXPECT_GE(wrapped->textField->numLines(), 3);
    // Taking off the 4-pixel gutter leaves the height of one line. If a line is 20 pixels, the
    // wrapped text must be higher than 50, and three lines with their gutter come to about 64.
    EXPECT_GT(wrapped->get_height(), 2.5 * (one->get_height() - 4));
    EXPECT_EQ(wrapped->get_width(), 100);
}

// set_text("") really empties the field, unlike the constructor. With no text height to go by, the
// rebuild keeps the old height but still narrows the width to 2 + 2 gutter pixels. A single space
// can be measured again, so the height drops to one line.
TEST_F(TextTest, EmptyTextKeepsThePreviousHeightButASpaceHasOneLine) {
    auto text = makeText(0, 0, 0, std::string("two\nlines"), 16);
    int twoLines = static_cast<int>(text->get_height());
    text->set_text("");
    EXPECT_EQ(text->textField->textHeight(), 0);
    EXPECT_EQ(static_cast<int>(text->get_height()), twoLines);
    // Auto-sized, an empty field is only its gutters wide.
    EXPECT_EQ(text->get_width(), 4);
    text->set_text(" ");
    EXPECT_EQ(static_cast<int>(text->get_height()), static_cast<int>(std::ceil(text->textField->textHeight())) + 4);
    EXPECT_LT(text->get_height(), twoLines);
}

TEST_F(TextTest, FieldWidthSwitchesBetweenAutoSizeAndWrapping) {
    auto text = makeText(0, 0, 0, std::string("some words to wrap here"), 16);
    double autoWidth = text->get_width();
    text->set_fieldWidth(60);
    // Has to be read before get_width() below, which rebuilds and clears the flag.
    EXPECT_TRUE(text->_regen);
    EXPECT_FALSE(text->get_autoSize());
    EXPECT_TRUE(text->get_wordWrap());
    EXPECT_EQ(text->get_width(), 60);
    // Going back to 0 undoes both switches, and the width returns to exactly what it was before
    // the fixed one.
    text->set_fieldWidth(0);
    EXPECT_TRUE(text->get_autoSize());
    EXPECT_FALSE(text->get_wordWrap());
    EXPECT_TRUE(text->_autoHeight);
    EXPECT_EQ(text->get_width(), autoWidth);
    EXPECT_EQ(text->textField->numLines(), 1);
}

// The glyphs sit in the field's 2-pixel gutter, and the field is drawn one
// pixel up and left: the bitmap is exactly the field drawn at (-1, -1).
TEST_F(TextTest, BitmapIsTheFieldDrawnOnePixelUpAndLeft) {
    auto text = makeText(0, 0, 0, std::string("Gutter"), 16);
    auto bitmap = text->get_pixels();
    ASSERT_TRUE(bitmap);
    // Made after get_pixels(), so the field is up to date and the copy takes the size of the
    // finished bitmap.
    auto expected = fieldAlone(*text->textField, bitmap->width(), bitmap->height());
    EXPECT_EQ(text_test::differingPixels(*bitmap, *expected), 0);
    text_test::InkBox ink = text_test::inkBox(*bitmap, 0);
    ASSERT_FALSE(ink.empty());
    // Nothing lands in the first column or the last three rows.
    EXPECT_GE(ink.left, 1);
    EXPECT_LE(ink.bottom, bitmap->height() - 2);
}

// ---- lazy rebuilds ----

TEST_F(TextTest, SettersOnlyFlagAndTheBitmapIsRebuiltWhenUsed) {
    auto text = makeText(0, 0, 0, std::string("first"), 16);
    auto before = bitmapStamp(*text);
    text->set_text("second");
    text->set_color(0xFF00FF);
    text->set_size(18);
    EXPECT_TRUE(text->_regen);
    // Three changes have left both the bitmap and its change count alone; the single draw below
    // covers all of them.
    EXPECT_EQ(bitmapStamp(*text), before);
    text->draw();
    EXPECT_FALSE(text->_regen);
    auto after = bitmapStamp(*text);
    EXPECT_NE(after, before);
    // Unchanged, it is never rebuilt again, however often it is drawn or measured.
    for (int i = 0; i < 10; ++i) {
        // Even the forced calcFrame(true) leaves a clean text alone, because force does not stand
        // in for the _regen flag.
        text->draw();
        text->get_width();
        text->calcFrame(true);
    }
    EXPECT_EQ(bitmapStamp(*text), after);
    // The same text again is no change.
    text->set_text("second");
    EXPECT_FALSE(text->_regen);
}

struct UseCase {
    std::string name;
    // Receives a text whose bitmap is out of date and must make the one call under test, since any
    // second call could do the rebuild in its place.
    std::function<void(KtText&)> use;
};

void PrintTo(const UseCase& c, std::ostream* os) { *os << c.name; }

class TextUseTest : public TextTest, public ::testing::WithParamInterface<UseCase> {};

// Shows that each listed call rebuilds by itself. The width is checked as still narrow after
// set_text(), so when it grows, only the call under test can have caused it.
TEST_P(TextUseTest, EveryUseBringsTheBitmapUpToDate) {
    auto text = makeText(0, 0, 0, std::string("ab"), 16);
    int narrow = bitmapWidth(*text);
    text->set_text("a much longer text");
    EXPECT_EQ(bitmapWidth(*text), narrow);
    GetParam().use(*text);
    EXPECT_FALSE(text->_regen);
    EXPECT_GT(bitmapWidth(*text), narrow);
}

// The lambdas drop what the calls return, as only the side effect counts. The screen bounds are
// handed back with put(), because the caller owns the rectangle it gets.
INSTANTIATE_TEST_SUITE_P(
    Uses, TextUseTest,
    ::testing::Values(UseCase{"draw", [](KtText& t) { t.draw(); }},
                      UseCase{"calcFrame", [](KtText& t) { t.calcFrame(); }},
                      UseCase{"width", [](KtText& t) { t.get_width(); }},
                      UseCase{"height", [](KtText& t) { t.get_height(); }},
                      UseCase{"updateHitbox", [](KtText& t) { t.updateHitbox(); }},
                      UseCase{"screenBounds", [](KtText& t) { t.getScreenBounds()->put(); }},
                      UseCase{"pixels", [](KtText& t) { t.get_pixels(); }},
                      UseCase{"pixelsOverlapPoint", [](KtText& t) { t.pixelsOverlapPoint(kite::KtPoint::weak(3, 3)); }},
                      UseCase{"drawFrame", [](KtText& t) { t.drawFrame(); }}),
    [](const ::testing::TestParamInfo<UseCase>& info) { return info.param.name; });

// With quads, a plain calcFrame() leaves the text stale, whereas without them it rebuilds, as the
// "calcFrame" case above shows. Passing true forces the rebuild in either mode.
TEST_F(TextTest, WithQuadsOnlyAForcedFrameCalculationRebuilds) {
    useQuads();
    auto text = makeText(0, 0, 0, std::string("ab"), 16);
    int narrow = bitmapWidth(*text);
    text->set_text("a much longer text");
    text->calcFrame();
    EXPECT_TRUE(text->_regen);
    EXPECT_EQ(bitmapWidth(*text), narrow);
    text->calcFrame(true);
    EXPECT_FALSE(text->_regen);
    EXPECT_GT(bitmapWidth(*text), narrow);
}

// The checks build on one another and their order matters. Border values set while there is no
// border raise no flag but are stored, so the later size 2 is a change from 4 and the later
// quality 0.25 a change from 0.5.
TEST_F(TextTest, SetterTableFlagsARebuildOnlyOnARealChange) {
    auto text = makeText(0, 0, 0, std::string("abc"), 16);
    auto flags = [&](const std::function<void()>& change) {
        // Clears whatever the previous change left behind, so the flag returned belongs to this
        // change alone.
        text->get_width();
        EXPECT_FALSE(text->_regen);
        change();
        return text->_regen;
    };
    // Border settings matter only with a border.
    EXPECT_FALSE(flags([&] { text->set_borderColor(0xFF112233); }));
    EXPECT_FALSE(flags([&] { text->set_borderSize(4); }));
    EXPECT_FALSE(flags([&] { text->set_borderQuality(0.5); }));
    EXPECT_TRUE(flags([&] { text->set_borderStyle(KtTextBorderStyle::OUTLINE); }));
    EXPECT_FALSE(flags([&] { text->set_borderStyle(KtTextBorderStyle::OUTLINE); }));
    EXPECT_TRUE(flags([&] { text->set_borderColor(0xFF000000); }));
    EXPECT_FALSE(flags([&] { text->set_borderColor(0xFF000000); }));
    EXPECT_TRUE(flags([&] { text->set_borderSize(2); }));
    EXPECT_FALSE(flags([&] { text->set_borderSize(2); }));
    EXPECT_TRUE(flags([&] { text->set_borderQuality(0.25); }));
    EXPECT_FALSE(flags([&] { text->set_borderQuality(0.25); }));
    // No change, as a text made with field width 0 does not wrap.
    EXPECT_FALSE(flags([&] { text->set_wordWrap(false); }));
    EXPECT_TRUE(flags([&] { text->set_wordWrap(true); }));
    EXPECT_TRUE(flags([&] { text->set_autoSize(true); }));
    EXPECT_TRUE(flags([&] { text->set_alignment("right"); }));
    EXPECT_TRUE(flags([&] { text->set_size(20); }));
    EXPECT_TRUE(flags([&] { text->set_font(text_test::kGameFont); }));
    EXPECT_TRUE(flags([&] { text->set_text("abcd"); }));
    EXPECT_FALSE(flags([&] { text->set_text("abcd"); }));
}

TEST_F(TextTest, BorderQualityIsClampedAndBorderSizeStoredAsGiven) {
    auto text = makeText();
    // The setter returns the value it stored and not the one it was given: 2 becomes 1, and -1
    // becomes 0.
    EXPECT_EQ(text->set_borderQuality(2), 1);
    EXPECT_EQ(text->get_borderQuality(), 1);
    EXPECT_EQ(text->set_borderQuality(-1), 0);
    EXPECT_EQ(text->get_borderQuality(), 0);
    text->set_borderSize(-2.5);
    EXPECT_EQ(text->get_borderSize(), -2.5);
    EXPECT_EQ(text->set_borderColor(0x80000000), 0x80000000u);
    // The flag follows the colour's top byte: 0x80 raises it and the opaque 0xFF clears it again.
    EXPECT_TRUE(text->_hasBorderAlpha);
    text->set_borderColor(0xFF000000);
    EXPECT_FALSE(text->_hasBorderAlpha);
    // Sizes that make no ring of their own still draw the text; not a
    // number draws nothing, safely.
    text->set_text("abc");
    text->set_borderStyle(KtTextBorderStyle::OUTLINE);
    // The quality is still 0 from the clamping above, so these outlines are drawn at the lowest
    // quality as well as with odd sizes.
    for (double size : {-2.5, 0.0, std::nan("")}) {
        text->set_borderSize(size);
        text->draw();
        EXPECT_FALSE(text->_regen);
        // For a size that is not a number, only the finished rebuild is checked, not the ink.
        if (!std::isnan(size)) {
            EXPECT_GT(text_test::inkBox(*currentBitmap(*text), 0).right, 0) << size;
        }
    }
}

// ---- the cache ----

TEST_F(TextTest, EachSizeChangeTakesANewTextKeyAndDropsTheOldEntry) {
    auto& cache = *kite::KtG::bitmap;
    auto text = makeText(0, 0, 0, std::string("a"), 16);
    // The rest of the test looks for this exact key in the cache, so there is no point in going on
    // without it.
    ASSERT_EQ(text->get_graphic()->key, std::optional<std::string>("text"));
    auto first = text->get_graphic();

    text->set_text("b");  // same size: same graphic, same bitmap, only cleared
    // Taken before the draw, to show that the rebuild reuses this very bitmap. That needs "a" and
    // "b" to round to the same width in the default font; otherwise the change would count as a
    // new size.
    auto firstBitmap = currentBitmap(*text);
    text->draw();
    EXPECT_EQ(text->get_graphic(), first);
    EXPECT_EQ(currentBitmap(*text), firstBitmap);

    text->set_text("a wider text");
    text->draw();
    auto second = text->get_graphic();
    ASSERT_NE(second, first);
    ASSERT_TRUE(second->key);
    EXPECT_NE(*second->key, "text");
    // rfind with position 0 tests for a prefix: a key such as "text1" gives 0, and one without the
    // prefix gives npos.
    EXPECT_EQ(second->key->rfind("text", 0), 0u);
    EXPECT_FALSE(cache.checkCache("text"));
    // The pointer held by the test keeps the object alive after it leaves the cache, so its state
    // can still be asked for.
    EXPECT_TRUE(first->destroyed());
    EXPECT_EQ(cache.get(*second->key), second);

    // Another text never shares the key of a living one.
    auto other = makeText(0, 0, 0, std::string("z"), 16);
    // The plain key is free again, so the new text may take it; all that matters is that it
    // differs from the key still in use.
    EXPECT_NE(other->get_graphic()->key, second->key);
    // Counts the one text showing the graphic; the pointer kept by this test is not a use.
    EXPECT_EQ(second->get_useCount(), 1);
}

// A graphic goes away with its last user and not with the text that made it. The sprite keeps the
// old one under "text" after the text has moved on, and destroying the sprite then removes the
// entry.
TEST_F(TextTest, AnOldGraphicStillShownElsewhereStaysInTheCache) {
    auto text = makeText(0, 0, 0, std::string("a"), 16);
    auto first = text->get_graphic();
    auto sprite = kite::make<kite::KtSprite>();
    sprite->loadGraphic(first);
    text->set_text("much wider");
    text->draw();
    EXPECT_NE(text->get_graphic(), first);
    EXPECT_FALSE(first->destroyed());
    EXPECT_EQ(kite::KtG::bitmap->get("text"), first);
    sprite->destroy();
    EXPECT_FALSE(kite::KtG::bitmap->checkCache("text"));
}

// ---- format and colour ----

TEST_F(TextTest, SetFormatAppliesTheFormatAndResetsTheBorderSizeAndQuality) {
    auto text = makeText(0, 0, 0, std::string("Title"));
    // Values other than the defaults, so the reset to 1 by setFormat() can be seen.
    text->set_borderSize(3);
    text->set_borderQuality(0.5);
    KtText* same = text->setFormat(text_test::kGameFont, 40, 0xFF102030, std::string("center"),
                                   KtTextBorderStyle::OUTLINE, 0xFF000000);
    // setFormat() returns the text itself, so calls can be chained.
    EXPECT_EQ(same, text.get());
    EXPECT_EQ(text->get_borderSize(), 1);
    EXPECT_EQ(text->get_borderQuality(), 1);
    EXPECT_EQ(text->get_borderStyle(), KtTextBorderStyle::OUTLINE);
    EXPECT_EQ(text->get_borderColor(), 0xFF000000u);
    EXPECT_EQ(text->get_size(), 40);
    EXPECT_EQ(text->get_color(), 0xFF102030u);
    EXPECT_EQ(text->get_alignment(), "center");
    EXPECT_EQ(text->get_font(), std::optional<std::string>("Comic Neue"));
    platform::TextFormat applied = text->textField->getTextFormat();
    EXPECT_EQ(applied.font, std::optional<std::string>("Comic Neue"));
    EXPECT_EQ(applied.size, std::optional<double>(40));
    // The field's format takes only the red, green and blue parts, while get_color() above keeps
    // the alpha byte as given.
    EXPECT_EQ(applied.color, std::optional<std::uint32_t>(0x102030));
    EXPECT_EQ(applied.align, std::optional<int>(platform::TextFormatAlign::CENTER));

    // The defaults: no border, the default font, white.
    text->setFormat();
    EXPECT_EQ(text->get_borderStyle(), KtTextBorderStyle::NONE);
    EXPECT_EQ(text->get_borderColor(), 0u);
    EXPECT_EQ(text->get_size(), 8);
    EXPECT_EQ(text->get_color(), 0xFFFFFFFFu);
    EXPECT_EQ(text->get_alignment(), "center");  // no alignment given: kept
    // No font gives the default font's name as it stands (the field finds its asset).
    EXPECT_EQ(text->get_font(), std::optional<std::string>(kite::KtAssets::FONT_DEFAULT));
}

// The last argument, false, selects system fonts. In that mode a missing font keeps the current
// one, while the embedded mode goes back to the default font.
TEST_F(TextTest, SetFormatWithASystemFontKeepsTheFontWhenNoneIsGiven) {
    auto text = makeText(0, 0, 0, std::string("abc"));
    text->setFormat(std::string("DejaVu Sans"), 12, 0xFFFFFFFF, std::nullopt, std::nullopt, 0, false);
    EXPECT_FALSE(text->textField->embedFonts());
    EXPECT_EQ(text->get_systemFont(), std::optional<std::string>("DejaVu Sans"));
    text->setFormat(std::nullopt, 14, 0xFFFFFFFF, std::nullopt, std::nullopt, 0, false);
    EXPECT_EQ(text->get_systemFont(), std::optional<std::string>("DejaVu Sans"));
    EXPECT_EQ(text->get_size(), 14);
}

TEST_F(TextTest, FontByAssetIdDrawsTheFamilysGlyphs) {
    auto byId = makeText(0, 0, 0, std::string("Schoolbell"), 30);
    byId->set_font(text_test::kGameFont);
    EXPECT_EQ(byId->get_font(), std::optional<std::string>("Comic Neue"));
    auto byFamily = makeText(0, 0, 0, std::string("Schoolbell"), 30);
    byFamily->set_systemFont(std::string("Comic Neue"));
    auto plain = makeText(0, 0, 0, std::string("Schoolbell"), 30);
    // A control: had both other texts fallen back to the default face, they would match each other
    // and this one too.
    plain->set_font(std::string("_sans"));
    ASSERT_TRUE(byId->get_pixels() && byFamily->get_pixels() && plain->get_pixels());
    EXPECT_EQ(text_test::differingPixels(*byId->get_pixels(), *byFamily->get_pixels()), 0);
    EXPECT_GT(text_test::differingPixels(*byId->get_pixels(), *plain->get_pixels()), 0);
}

TEST_F(TextTest, UnknownFontIsKeptAsANameAndDrawnWithTheDefaultFaceLoggingOnce) {
    // Has to exist before the first draw with the unknown font, or the one message would be
    // missed.
    testing_support::LogCapture captured;
    auto unknown = makeText(0, 0, 0, std::string("Fallback"), 20);
    unknown->set_font(std::string("No Such Font"));
    unknown->draw();
    unknown->set_text("Fallback!");
    unknown->draw();
    auto again = makeText(0, 0, 0, std::string("Fallback!"), 20);
    again->set_font(std::string("No Such Font"));
    again->draw();
    EXPECT_EQ(unknown->get_font(), std::optional<std::string>("No Such Font"));
    // Two texts and three draws share a single message. Counting the bare name catches other
    // messages about the font, and the next line checks the wording.
    EXPECT_EQ(captured.count("No Such Font"), 1u) << captured.text();
    EXPECT_EQ(captured.count("text: no font named 'No Such Font'"), 1u) << captured.text();
    // Has the same text and size as the unknown one, so the face is the only thing that could
    // differ.
    auto defaultFace = makeText(0, 0, 0, std::string("Fallback!"), 20);
    defaultFace->set_font(std::string("_sans"));
    EXPECT_EQ(text_test::differingPixels(*unknown->get_pixels(), *defaultFace->get_pixels()), 0);
}

TEST_F(TextTest, ColourOfTheSameRgbChangesNothingEvenWithAnotherAlpha) {
    auto text = makeText(0, 0, 0, std::string("abc"), 16);
    text->get_width();
    // Only the low 24 bits are compared. They equal the default white, so the whole call is
    // ignored and the new alpha is not stored either.
    text->set_color(0x80FFFFFF);
    EXPECT_FALSE(text->_regen);
    EXPECT_EQ(text->get_color(), 0xFFFFFFu);
    text->set_color(0xFF00FF00);
    EXPECT_TRUE(text->_regen);
    EXPECT_EQ(text->get_color(), 0xFF00FF00u);
    EXPECT_EQ(text->_defaultFormat->color, std::optional<std::uint32_t>(0x00FF00));
}

// The glyphs are already rendered in the text's colour, so the sprite's colour multipliers must
// stay at 1. Tinting again would darken them: green 0xC0 is 192, and 192 * 192 / 255 is about 145.
TEST_F(TextTest, TheColourIsInTheGlyphsAndTheSpriteCarriesOnlyItsAlpha) {
    auto text = makeText(0, 0, 0, std::string("HHHH"), 24);
    text->set_color(0xFF00C000);
    text->set_alpha(0.5);
    EXPECT_TRUE(text->useColorTransform);
    EXPECT_EQ(text->colorTransform->alphaMultiplier, 0.5);
    EXPECT_EQ(text->colorTransform->redMultiplier, 1);
    EXPECT_EQ(text->colorTransform->greenMultiplier, 1);
    EXPECT_EQ(text->colorTransform->blueMultiplier, 1);
    auto bitmap = text->get_pixels();
    int green = 0;
    for (int y = 0; y < bitmap->height(); ++y)
        for (int x = 0; x < bitmap->width(); ++x) {
            std::uint32_t p = bitmap->getPixel32(x, y);
            // Only fully opaque pixels are compared; partly covered glyph edges are passed over.
            // Finding opaque ones also shows that the alpha of 0.5 is not drawn into the bitmap.
            if ((p >> 24) == 255) {
                EXPECT_EQ(p & 0xFFFFFF, 0x00C000u);
                ++green;
            }
        }
    // Without this, a blank bitmap would pass the loop above.
    EXPECT_GT(green, 20);
    text->set_alpha(1);
    EXPECT_FALSE(text->useColorTransform);
    EXPECT_EQ(text->colorTransform->alphaMultiplier, 1);
}

TEST_F(TextTest, AlignmentMovesTheTextInsideAFixedWidth) {
    auto left = makeText(0, 0, 200, std::string("mid"), 16);
    auto centre = makeText(0, 0, 200, std::string("mid"), 16);
    centre->set_alignment("center");
    auto right = makeText(0, 0, 200, std::string("mid"), 16);
    right->set_alignment("right");
    auto wrong = makeText(0, 0, 200, std::string("mid"), 16);
    // The names are matched by case, so this one is taken as left.
    wrong->set_alignment("Center");
    int l = text_test::inkBox(*left->get_pixels(), 0).left;
    int c = text_test::inkBox(*centre->get_pixels(), 0).left;
    int r = text_test::inkBox(*right->get_pixels(), 0).left;
    EXPECT_LT(l, 5);
    // Ink centred in 200 pixels starts at 100 less half its width: ink from 86 to 114 gives 100 -
    // 28 / 2 = 86. The tolerance of 3 allows for rounding and the drawing offset.
    EXPECT_NEAR(c, 100 - (text_test::inkBox(*centre->get_pixels(), 0).right - c) / 2, 3);
    EXPECT_GT(r, 150);
    EXPECT_EQ(text_test::inkBox(*wrong->get_pixels(), 0).left, l);
    EXPECT_EQ(wrong->get_alignment(), "left");
}

TEST_F(TextTest, RangeFormatsColourTheirCharactersAndStopPastTheEnd) {
    auto text = makeText(0, 0, 0, std::string("AAAABBBB"), 24);
    text->set_borderStyle(KtTextBorderStyle::OUTLINE);
    text->set_borderColor(0xFF0000FF);
    // Pushed straight into the vector, which raises no flag of its own; the new border style above
    // has already left the text stale, so get_pixels() renders with both ranges. This one colours
    // from character 4 on, red with a green border, and its end of 100 is cut to the text's 8
    // characters.
    text->_formatRanges.emplace_back(std::make_shared<kite::KtTextFormat>(0xFF0000u, std::nullopt, std::nullopt,
                                                                          0xFF00FF00u),
                                     4, 100);
    // Starts past the last character: the loop stops there.
    text->_formatRanges.emplace_back(std::make_shared<kite::KtTextFormat>(0x00FF00u), 8, 9);
    text->set_size(24);
    auto bitmap = text->get_pixels();
    // The field's characters end with their own colours.
    EXPECT_EQ(text->textField->getTextFormat(0, 4).color, std::optional<std::uint32_t>(0xFFFFFF));
    EXPECT_EQ(text->textField->getTextFormat(4, 8).color, std::optional<std::uint32_t>(0xFF0000));
    int half = bitmap->width() / 2;
    // Counts the opaque pixels of exactly one colour in the columns from x0 up to but not
    // including x1.
    auto count = [&](int x0, int x1, std::uint32_t rgb) {
        int n = 0;
        for (int y = 0; y < bitmap->height(); ++y)
            for (int x = x0; x < x1; ++x) {
                std::uint32_t p = bitmap->getPixel32(x, y);
                if ((p >> 24) == 255 && (p & 0xFFFFFF) == rgb) ++n;
            }
        return n;
    };
    EXPECT_GT(count(0, half, 0xFFFFFF), 10);
    EXPECT_GT(count(0, half, 0x0000FF), 10);
    // Skips four columns past the middle, since the last A may reach a little over the half;
    // beyond them no default white may remain.
    EXPECT_EQ(count(half + 4, bitmap->width(), 0xFFFFFF), 0);
    EXPECT_GT(count(half, bitmap->width(), 0xFF0000), 10);
    EXPECT_GT(count(half, bitmap->width(), 0x00FF00), 10);
}

TEST_F(TextTest, FormatRecordsAndTheirDefaults) {
    kite::KtTextFormat none;
    EXPECT_EQ(none.borderColor, 0u);
    ASSERT_TRUE(none.format);
    EXPECT_EQ(*none.format, platform::TextFormat());
    kite::KtTextFormat full(0x123456u, true, false, 0x80FF0000u);
    EXPECT_EQ(full.borderColor, 0x80FF0000u);
    // Font and size have no constructor argument and stay unset, so such a format says nothing
    // about them.
    EXPECT_FALSE(full.format->font);
    EXPECT_FALSE(full.format->size);
    EXPECT_EQ(full.format->color, std::optional<std::uint32_t>(0x123456));
    EXPECT_EQ(full.format->bold, std::optional<bool>(true));
    EXPECT_EQ(full.format->italic, std::optional<bool>(false));
    kite::KtTextFormatRange range(std::make_shared<kite::KtTextFormat>(full), 2, 7);
    EXPECT_EQ(range.range.start, 2);
    EXPECT_EQ(range.range.end, 7);
    EXPECT_EQ(range.format->borderColor, 0x80FF0000u);
}

// ---- alignment codes ----

struct AlignCase {
    std::string name;
    // No value and an empty string are separate cases, and both give the code for left.
    std::optional<std::string> value;
    int code;
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

// Needs no text or cache, as the conversion is static, so it does without the TextTest set-up.
class TextAlignTest : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignTest, ToPlatformGivesTheCode) {
    const AlignCase& c = GetParam();
    EXPECT_EQ(kite::KtTextAlign::toPlatform(c.value), c.code);
}

// Only the exact lower-case names are known. A capital letter, a leading space, an empty string or
// no value all fall back to 3, the code for left.
INSTANTIATE_TEST_SUITE_P(Values, TextAlignTest,
                         ::testing::Values(AlignCase{"left", "left", 3}, AlignCase{"center", "center", 0},
                                           AlignCase{"right", "right", 4}, AlignCase{"justify", "justify", 2},
                                           AlignCase{"capitalCenter", "Center", 3}, AlignCase{"empty", "", 3},
                                           AlignCase{"none", std::nullopt, 3}, AlignCase{"spaced", " right", 3}),
                         [](const ::testing::TestParamInfo<AlignCase>& info) { return info.param.name; });

TEST(KtTextAlignTest, FromPlatformGivesTheValueBack) {
    using kite::KtTextAlign;
    for (auto v : {KtTextAlign::LEFT, KtTextAlign::CENTER, KtTextAlign::RIGHT, KtTextAlign::JUSTIFY})
        EXPECT_EQ(KtTextAlign::fromPlatform(KtTextAlign::toPlatform(v)), v);
    // The way back also accepts END and START, which come out as right and left; an unknown code
    // or none gives left.
    EXPECT_EQ(KtTextAlign::fromPlatform(platform::TextFormatAlign::END), "right");
    EXPECT_EQ(KtTextAlign::fromPlatform(platform::TextFormatAlign::START), "left");
    EXPECT_EQ(KtTextAlign::fromPlatform(99), "left");
    EXPECT_EQ(KtTextAlign::fromPlatform(std::nullopt), "left");
    // Pins the numbers, so reordering the border styles fails here.
    EXPECT_EQ(static_cast<int>(KtTextBorderStyle::NONE), 0);
    EXPECT_EQ(static_cast<int>(KtTextBorderStyle::SHADOW), 1);
    EXPECT_EQ(static_cast<int>(KtTextBorderStyle::OUTLINE), 2);
    EXPECT_EQ(static_cast<int>(KtTextBorderStyle::OUTLINE_FAST), 3);
}

// ---- frames and destroy ----

TEST_F(TextTest, AGraphicLoadedIntoATextIsShownUntilTheNextChange) {
    auto text = makeText(0, 0, 0, std::string("abc"), 16);
    text->set_text("abcdef");
    text->makeGraphic(7, 5, 0xFFFF0000);
    EXPECT_FALSE(text->_regen);
    text->draw();
    EXPECT_EQ(bitmapWidth(*text), 7);
    text->set_text("again");
    text->draw();
    EXPECT_NE(bitmapWidth(*text), 7);
}

TEST_F(TextTest, UseAfterDestroyIsSafeAndDoesNothing) {
    auto& points = kite::KtPoint::pool();
    // Taken before the text exists, so an equal count after destroy() shows that the text gave
    // back every point it took.
    size_t inUse = points.inUse();
    auto text = makeText(0, 0, 0, std::string("gone"), 16);
    text->set_borderStyle(KtTextBorderStyle::OUTLINE);
    // A half-clear border, rendered by get_width() below, so that destroy() has a text with border
    // alpha to clear up.
    text->set_borderColor(0x80000000);
    text->get_width();
    auto graphic = text->get_graphic();
    text->destroy();
    EXPECT_EQ(text->textField, nullptr);
    EXPECT_EQ(text->shadowOffset, nullptr);
    EXPECT_EQ(text->_borderPixels, nullptr);
    EXPECT_EQ(text->get_font(), std::nullopt);
    EXPECT_TRUE(graphic->destroyed());
    EXPECT_EQ(kite::KtG::bitmap->size(), 0u);
    EXPECT_EQ(points.inUse(), inUse);

    // From here on there is no field, so each setter has to cope with null. The two field widths
    // cover both the fixed and the auto-sized path.
    text->set_text("still gone");
    text->set_size(30);
    text->set_font(text_test::kGameFont);
    text->set_systemFont(std::string("x"));
    text->set_color(0xFF0000);
    text->set_alignment("center");
    text->set_fieldWidth(100);
    text->set_fieldWidth(0);
    text->set_autoSize(true);
    text->set_wordWrap(true);
    text->set_borderSize(5);
    text->set_alpha(0.5);
    EXPECT_EQ(text->setFormat(text_test::kGameFont, 20), text.get());
    text->drawFrame(true);
    text->calcFrame(true);
    text->draw();
    text->updateHitbox();
    kite::KtRect* bounds = text->getScreenBounds();
    // A destroyed text still hands out a rectangle, and the caller still has to give it back.
    bounds->put();
    EXPECT_EQ(text->get_pixels(), nullptr);
    // Without a field the getters fall back to 0, false or null.
    EXPECT_EQ(text->get_size(), 0);
    EXPECT_EQ(text->get_fieldWidth(), 0);
    EXPECT_FALSE(text->get_autoSize());
    EXPECT_EQ(text->get_graphic(), nullptr);
    EXPECT_EQ(kite::KtG::bitmap->size(), 0u);
    // A second destroy() must not return the same points again, which the unchanged pool count
    // confirms.
    text->destroy();
    EXPECT_EQ(points.inUse(), inUse);
}
