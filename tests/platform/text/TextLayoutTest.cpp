/*
 * Checks how TextField splits, measures, aligns and formats text, and which font face it ends up
 * with. The fixture loads the bundled fonts and keeps the line height of one face at size 16. Most
 * expected sizes are built from that height and from widths measured by other fields, so they
 * follow the font files and not fixed pixel numbers. Fonts are registered globally, so the test
 * that replaces the default font path has to restore it at its end.
 */
#include "platform/text/TextField.h"

#include "platform/text/TextTestFonts.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        text_test::useBundledFonts();
        // Dereferences the lookup directly, so the bundled fonts have to be registered first.
        face = &Font::findByAssetId(text_test::kGameFont)->face(16);
        lineHeight = face->ascent() + face->descent();
    }

    // Builds an auto-sized, single-format field. The default format is set before the text because
    // setText applies it to the new characters; in the other order the text would keep the earlier
    // format.
    static TextFieldPtr field(const std::string& text, std::optional<int> align = std::nullopt, double leading = 0) {
        auto tf = std::make_shared<TextField>();
        TextFormat f(text_test::kGameFont, 16.0, 0xFFFFFF);
        f.align = align;
        f.leading = leading;
        tf->setDefaultTextFormat(f);
        tf->setEmbedFonts(true);
        tf->setAutoSize(TextFieldAutoSize::LEFT);
        tf->setText(text);
        return tf;
    }

    // Measures through field() as well, so expected widths come from the same font, size and
    // layout code as the fields under test.
    static double widthOf(const std::string& text) { return field(text)->textWidth(); }

    // Each pair is a range of character indices with the end excluded. A space at a wrap stays in
    // the line it ends, while a line break belongs to no line.
    static std::vector<std::pair<int, int>> lines(TextField& tf) {
        std::vector<std::pair<int, int>> out;
        for (auto& l : tf.layout().lines) out.emplace_back(l.begin, l.end);
        return out;
    }

    FontFace* face = nullptr;
    double lineHeight = 0;
};

} // namespace

TEST_F(TextLayoutTest, FaceHasSensibleMetrics) {
    EXPECT_GT(face->ascent(), 8);
    EXPECT_GT(face->descent(), 0);
    // Twice the font size, a loose upper bound that catches metrics in the wrong unit.
    EXPECT_LT(lineHeight, 32);
}

TEST_F(TextLayoutTest, SizesOfSingleAndSeveralLines) {
    // Empty text has no line at all. A break always opens another line, even with nothing after
    // it, so "a\n" has 2, and "\r\n" counts as one break.
    struct Case { const char* text; int lines; };
    const Case cases[] = {
        {"", 0}, {" ", 1}, {"A", 1}, {"Hello world", 1}, {"a\nb", 2}, {"a\rb", 2},
        {"a\r\nb", 2}, {"a\n\nb", 3}, {"a\n", 2}, {"\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        auto tf = field(c.text);
        EXPECT_EQ(tf->numLines(), c.lines);
        EXPECT_DOUBLE_EQ(tf->textHeight(), c.lines * lineHeight);
        // The gutter of 2 pixels on every side.
        EXPECT_DOUBLE_EQ(tf->width(), tf->textWidth() + 4);
        EXPECT_DOUBLE_EQ(tf->height(), tf->textHeight() + 4);
    }
}

TEST_F(TextLayoutTest, EmptyTextHasNoHeightButOneSpaceHasALine) {
    EXPECT_EQ(field("")->textHeight(), 0);
    EXPECT_EQ(field("")->textWidth(), 0);
    // The two gutters of 2 pixels remain when there is no text.
    EXPECT_EQ(field("")->height(), 4);
    EXPECT_EQ(field(" ")->textHeight(), lineHeight);
    EXPECT_GT(field("A")->textWidth(), 0);
}

TEST_F(TextLayoutTest, WidestLineGivesTheTextWidth) {
    // Breaks do not add to the width: the result is that of the widest line alone.
    EXPECT_DOUBLE_EQ(field("ab\nWWWWW\nc")->textWidth(), widthOf("WWWWW"));
    EXPECT_DOUBLE_EQ(field("ab ")->textWidth(), widthOf("ab"));  // trailing spaces hang outside
}

TEST_F(TextLayoutTest, LeadingGoesBetweenLinesOnly) {
    // height is a number of lines, not pixels. Three lines with leading 5 have 2 gaps, so the text
    // is 3 * lineHeight + 10 high; leading -3 on two lines takes 3 away.
    struct Case { const char* text; double leading; double height; };
    for (const Case& c : {Case{"a", 5, 1}, Case{"a\nb", 5, 2}, Case{"a\nb\nc", 5, 3}, Case{"a\nb", -3, 2}}) {
        SCOPED_TRACE(c.text);
        auto tf = field(c.text, std::nullopt, c.leading);
        int gaps = static_cast<int>(c.height) - 1;
        EXPECT_DOUBLE_EQ(tf->textHeight(), c.height * lineHeight + gaps * c.leading);
        const auto& l = tf->layout().lines;
        for (std::size_t k = 1; k < l.size(); ++k) EXPECT_DOUBLE_EQ(l[k].y - l[k - 1].y, lineHeight + c.leading);
        // The first line starts at the gutter; leading is not added above it.
        EXPECT_DOUBLE_EQ(l[0].y, 2);
    }
}

TEST_F(TextLayoutTest, WordWrapBreaksAtSpacesWithinTheWidthLessGutters) {
    // The measured width of the whole text puts the cases exactly on the edge between fitting and
    // wrapping.
    double both = widthOf("aaa bbb");
    struct Case { double width; std::vector<std::pair<int, int>> lines; };
    const Case cases[] = {
        {both + 4, {{0, 7}}},                  // exactly fits
        {both + 3, {{0, 4}, {4, 7}}},          // one pixel short: "aaa " / "bbb"
        {std::max(widthOf("aaa"), widthOf("bbb")) + 4, {{0, 4}, {4, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        auto tf = field("aaa bbb");
        // With automatic sizing off, the box must keep the width it is given, which the last check
        // of the loop confirms.
        tf->setAutoSize(TextFieldAutoSize::NONE);
        tf->setWordWrap(true);
        tf->setWidth(c.width);
        EXPECT_EQ(lines(*tf), c.lines);
        EXPECT_DOUBLE_EQ(tf->width(), c.width);
    }
}

TEST_F(TextLayoutTest, OverLongWordsBreakByCharacter) {
    auto tf = field("WWWWWWWW");
    tf->setWordWrap(true);  // autoSize LEFT with wrap: the width stays, the height follows
    // Room for three letters once the gutters are taken off; the extra half pixel keeps rounding
    // from pushing the third one out. Eight letters then split into 3, 3 and 2.
    tf->setWidth(widthOf("WWW") + 4 + 0.5);
    EXPECT_EQ(lines(*tf), (std::vector<std::pair<int, int>>{{0, 3}, {3, 6}, {6, 8}}));
    EXPECT_DOUBLE_EQ(tf->height(), 3 * lineHeight + 4);
    // After a broken word the next word starts its own line when it does not fit.
    tf->setText("ab WWWWWWWW");
    // "ab " takes indices 0 to 3, its space included, and the long word splits from index 3 on
    // into 3, 3 and 2 letters.
    EXPECT_EQ(lines(*tf), (std::vector<std::pair<int, int>>{{0, 3}, {3, 6}, {6, 9}, {9, 11}}));
    // A width below one character still puts one character on each line.
    tf->setText("WWWWWWWW");
    tf->setWidth(3);
    // Width 3 less 4 for the gutters leaves negative room. Each line must still take one
    // character, or the layout would make no progress.
    EXPECT_EQ(tf->numLines(), 8);
}

TEST_F(TextLayoutTest, WithoutWordWrapOnlyLineBreaksBreak) {
    auto tf = field("aaa bbb ccc\nd");
    tf->setAutoSize(TextFieldAutoSize::NONE);
    tf->setWidth(20);
    // Index 11 is the line break itself and falls in neither range. The narrow width has no effect
    // on the lines.
    EXPECT_EQ(lines(*tf), (std::vector<std::pair<int, int>>{{0, 11}, {12, 13}}));
}

TEST_F(TextLayoutTest, AlignmentOffsetsPerLine) {
    double w1 = widthOf("ab"), w2 = widthOf("WWWW");
    struct Case { int align; double x1, x2; };
    // 196 pixels lie between the gutters, and every x below counts from the left gutter at 2.
    const double room = 200 - 4;
    const Case cases[] = {
        {TextFormatAlign::LEFT, 2, 2},
        {TextFormatAlign::CENTER, 2 + (room - w1) / 2, 2 + (room - w2) / 2},
        {TextFormatAlign::RIGHT, 2 + room - w1, 2 + room - w2},
        {TextFormatAlign::JUSTIFY, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        auto tf = field("ab\nWWWW", c.align);
        tf->setAutoSize(TextFieldAutoSize::NONE);
        tf->setWidth(200);
        const auto& l = tf->layout().lines;
        ASSERT_EQ(l.size(), 2u);
        EXPECT_DOUBLE_EQ(l[0].x, c.x1);
        EXPECT_DOUBLE_EQ(l[1].x, c.x2);
    }
    // Centred in an auto-sized field: the narrower line sits in the middle of the wider.
    auto tf = field("ab\nWWWW", TextFormatAlign::CENTER);
    EXPECT_DOUBLE_EQ(tf->layout().lines[0].x, 2 + (w2 - w1) / 2);
    EXPECT_DOUBLE_EQ(tf->layout().lines[1].x, 2);
}

TEST_F(TextLayoutTest, JustifySpreadsAllButTheLastLineOfAParagraph) {
    auto tf = field("aa bb cc dd", TextFormatAlign::JUSTIFY);
    tf->setAutoSize(TextFieldAutoSize::NONE);
    tf->setWordWrap(true);
    // One pixel more than "aa bb cc" needs, so "dd" wraps and the first line has a little slack to
    // spread over its spaces.
    tf->setWidth(widthOf("aa bb cc") + 4 + 1);
    // A reference into the field's own layout; the glyph pointer below relies on it too, so the
    // field must not change until both are done with.
    const auto& lay = tf->layout();
    ASSERT_EQ(lay.lines.size(), 2u);
    // The first line's last glyph ends at the right edge of the room.
    const LayoutGlyph* lastOfFirst = nullptr;
    // Index 7 is the second c, the last visible character before the wrap.
    for (auto& g : lay.glyphs)
        if (g.charIndex == 7) lastOfFirst = &g;
    ASSERT_NE(lastOfFirst, nullptr);
    // A glyph's x is its left edge. The difference between the two widths is the advance of the
    // final c, which gives the right edge.
    double end = lastOfFirst->x + (widthOf("aa bb cc") - widthOf("aa bb c"));
    EXPECT_NEAR(end, tf->width() - 2, 0.01);
    EXPECT_DOUBLE_EQ(lay.lines[1].x, 2);  // the last line stays left
}

TEST_F(TextLayoutTest, SetTextFormatOverARangeChangesOnlyThatRange) {
    auto tf = field("abcd");
    // Only colour and size are set. Fields left empty must not touch the text, as the font check
    // further down confirms.
    TextFormat red;
    red.color = 0xFF0000;
    red.size = 32;
    // The end is excluded, so this covers b and c.
    tf->setTextFormat(red, 1, 3);
    EXPECT_EQ(*tf->getTextFormat(0, 1).color, 0xFFFFFFu);
    EXPECT_EQ(*tf->getTextFormat(1, 3).color, 0xFF0000u);
    EXPECT_EQ(*tf->getTextFormat(3, 4).color, 0xFFFFFFu);
    // Characters that disagree give an empty value, not the colour of the first one.
    EXPECT_FALSE(tf->getTextFormat(0, 4).color.has_value());
    EXPECT_EQ(*tf->getTextFormat(0, 4).font, text_test::kGameFont);  // untouched fields stay
    EXPECT_EQ(*tf->getTextFormat(2).size, 32);
    EXPECT_EQ(*tf->getTextFormat(3).size, 16);
    // The bigger characters raise the line.
    FontFace& big = Font::findByAssetId(text_test::kGameFont)->face(32);
    // The tallest characters set the height of the whole line, although a and d are still size 16.
    EXPECT_DOUBLE_EQ(tf->textHeight(), big.ascent() + big.descent());
    for (auto& g : tf->layout().glyphs)
        EXPECT_EQ(g.color, g.charIndex == 1 || g.charIndex == 2 ? 0xFF0000u : 0xFFFFFFu);
    // A single character when only the start is given; the default format is untouched.
    TextFormat green;
    green.color = 0x00FF00;
    tf->setTextFormat(green, 0);
    EXPECT_EQ(*tf->getTextFormat(0, 1).color, 0x00FF00u);
    EXPECT_EQ(*tf->getTextFormat(1, 2).color, 0xFF0000u);
    EXPECT_EQ(*tf->defaultTextFormat().color, 0xFFFFFFu);
    // Out-of-range indices are clamped, never a crash.
    tf->setTextFormat(green, 3, 99);
    // A range wholly past the end must be harmless; character 3 turned green through the clamped
    // range before it.
    tf->setTextFormat(green, 50, 60);
    EXPECT_EQ(*tf->getTextFormat(3).color, 0x00FF00u);
}

TEST_F(TextLayoutTest, SettingTextAppliesTheDefaultFormat) {
    auto tf = field("abc");
    TextFormat red;
    red.color = 0xFF0000;
    tf->setTextFormat(red);
    // Setting the same text again must still reset its format, so setText may not return early
    // when nothing seems to change.
    tf->setText("abc");
    EXPECT_EQ(*tf->getTextFormat().color, 0xFFFFFFu);
    EXPECT_EQ(tf->text(), "abc");
    // This changes the default format too, which is why text set afterwards takes the new colour.
    tf->setTextColor(0x123456);
    tf->setText("xyz");
    EXPECT_EQ(*tf->getTextFormat().color, 0x123456u);
}

TEST_F(TextLayoutTest, UnknownFontFallsBackToTheDefaultFaceWithOneLogLine) {
    testing_support::LogCapture captured;
    auto tf = std::make_shared<TextField>();
    tf->setDefaultTextFormat(TextFormat("No Such Font", 16.0));
    tf->setAutoSize(TextFieldAutoSize::LEFT);
    tf->setText("Hello");
    double h = tf->textHeight();
    // A second text in the same unknown font needs the fallback again, but must not log it again.
    tf->setText("Hello again");
    tf->textHeight();
    FontFace& def = Font::defaultFont()->face(16);
    EXPECT_DOUBLE_EQ(h, def.ascent() + def.descent());
    EXPECT_GT(tf->textWidth(), 0);
    EXPECT_EQ(captured.count("No Such Font"), 1u) << captured.text();
}

TEST_F(TextLayoutTest, FontsAreFoundByAssetIdAndFamilyWithTheirOwnStyles) {
    EXPECT_EQ(Font::familyForName(text_test::kGameFont), "Comic Neue");
    EXPECT_EQ(Font::familyForName("Something"), "Something");
    FontChoice bold = chooseFont(text_test::kGameFont, true, false);
    ASSERT_NE(bold.font, nullptr);
    EXPECT_TRUE(bold.font->bold());
    EXPECT_FALSE(bold.synthBold);
    // The family is registered as "Comic Neue", so the lower-case name also checks that case is
    // ignored. A real italic file exists, so no slant is synthesised.
    FontChoice byFamily = chooseFont("comic neue", false, true);
    ASSERT_NE(byFamily.font, nullptr);
    EXPECT_TRUE(byFamily.font->italic());
    EXPECT_FALSE(byFamily.synthItalic);
    // The default face has no bold file here: bold is synthesised and wider.
    FontChoice synth = chooseFont("_sans", true, true);
    EXPECT_TRUE(synth.synthBold);
    EXPECT_TRUE(synth.synthItalic);
    // Neither field names a font, so both use the default face and differ only in the bold flag.
    auto plain = std::make_shared<TextField>();
    plain->setAutoSize(TextFieldAutoSize::LEFT);
    plain->setText("Hello");
    auto heavy = std::make_shared<TextField>();
    heavy->setAutoSize(TextFieldAutoSize::LEFT);
    TextFormat b;
    b.bold = true;
    heavy->setDefaultTextFormat(b);
    heavy->setText("Hello");
    EXPECT_GT(heavy->textWidth(), plain->textWidth());
}

TEST_F(TextLayoutTest, FontFilesThatFailToLoadAreALogLineNotACrash) {
    testing_support::LogCapture captured;
    // Three ways to fail: a missing file, 500 bytes that are not a font, and no bytes at all. Each
    // must give null.
    EXPECT_EQ(Font::registerFont("/nonexistent/font.ttf", "broken/one"), nullptr);
    EXPECT_EQ(Font::registerFontBytes(std::vector<std::uint8_t>(500, 0x42), "broken/two"), nullptr);
    EXPECT_EQ(Font::registerFontBytes({}, "broken/three"), nullptr);
    EXPECT_TRUE(captured.contains("/nonexistent/font.ttf")) << captured.text();
    EXPECT_TRUE(captured.contains("broken/two")) << captured.text();
    auto tf = std::make_shared<TextField>();
    // The failed id is then used like any unknown name, and the text is measured with the default
    // face.
    tf->setDefaultTextFormat(TextFormat("broken/two", 12.0));
    tf->setText("still drawn");
    EXPECT_GT(tf->textWidth(), 0);
}

TEST_F(TextLayoutTest, MissingDefaultFaceStillLaysOutWithoutGlyphs) {
    // This path is shared by all tests, so the last line restores it. The checks use EXPECT
    // because a failed ASSERT would return before that.
    Font::setDefaultFontPath("/nonexistent/default.ttf");
    testing_support::LogCapture quiet;
    auto tf = std::make_shared<TextField>();
    tf->setAutoSize(TextFieldAutoSize::LEFT);
    tf->setText("abc");
    EXPECT_EQ(tf->numLines(), 1);
    // Even without a face the line needs some height, so that fields keep a usable box.
    EXPECT_GT(tf->textHeight(), 0);
    auto bmp = BitmapData::create(50, 50, true, 0);
    // Drawing has to cope with a layout that holds a line but no glyphs.
    bmp->draw(*tf);
    EXPECT_TRUE(quiet.contains("text: default font '/nonexistent/default.ttf' missing")) << quiet.text();
    text_test::useBundledFonts();
}
