#include "platform/display/RenderTestSupport.h"
#include "platform/text/TextField.h"
#include "TextTestFonts.h"

using namespace platform;
using namespace display_test;

namespace {

// Brightest red channel inside [x0, x1) x [y0, y1).
int brightest(const BitmapData& frame, int x0, int y0, int x1, int y1) {
    int best = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) best = std::max(best, channelOf(frame.getPixel32(x, y), 16));
    return best;
}

} // namespace

// A text field on the stage shows its glyphs where it stands, and nothing
// outside its box, on both renderers.
TEST_P(RenderTest, TextFieldDrawsItsGlyphsAtItsPosition) {
    text_test::useBundledFonts();
    auto stage = Stage::create(120, 40);
    stage->setColor(0x000000);
    auto field = std::make_shared<TextField>();
    field->setDefaultTextFormat(TextFormat(text_test::kGameFont, 16.0, 0xFFFFFF));
    field->setEmbedFonts(true);
    field->setAutoSize(TextFieldAutoSize::LEFT);
    field->setText("Hello");
    field->setX(30);
    field->setY(8);
    stage->addChild(field);

    auto frame = render(*stage);
    ASSERT_TRUE(frame);
    int right = 30 + static_cast<int>(std::ceil(field->width()));
    int bottom = 8 + static_cast<int>(std::ceil(field->height()));
    ASSERT_LT(right, 120);
    ASSERT_LT(bottom, 40);
    EXPECT_GT(brightest(*frame, 30, 8, right, bottom), 200);
    EXPECT_EQ(brightest(*frame, 0, 0, 30, 40), 0);
    EXPECT_EQ(brightest(*frame, right, 0, 120, 40), 0);
    EXPECT_EQ(brightest(*frame, 0, bottom, 120, 40), 0);
}
