#include "platform/display/RenderTestSupport.h"
#include "platform/display/Sprite.h"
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

// A field scaled on the stage is drawn at the size it shows, on both
// renderers: the engine's pixel font at size 10 scaled 2 (at a fractional
// place) inks whole pixels only, its letters 6 font pixels of 2.5 pixels high,
// with no stretched and smoothed raster in between.
TEST_P(RenderTest, AScaledFieldIsDrawnAtTheSizeItShows) {
    text_test::useBundledFonts();
    auto stage = Stage::create(200, 60);
    stage->setColor(0x000000);
    auto tray = std::make_shared<Sprite>();
    tray->setX(20.5);
    tray->setY(3.25);
    tray->setScaleX(2);
    tray->setScaleY(2);
    auto field = std::make_shared<TextField>();
    field->setDefaultTextFormat(TextFormat(text_test::kPixelFont, 10.0, 0xFFFFFF));
    field->setAutoSize(TextFieldAutoSize::LEFT);
    field->setText("VOLUME");
    tray->addChild(field);
    stage->addChild(tray);

    auto frame = render(*stage);
    ASSERT_TRUE(frame);
    int white = 0, grey = 0, top = 1000, bottom = -1;
    for (int y = 0; y < frame->height(); ++y)
        for (int x = 0; x < frame->width(); ++x) {
            const int red = channelOf(frame->getPixel32(x, y), 16);
            if (red == 255) {
                ++white;
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            } else if (red > 0) {
                ++grey;
            }
        }
    EXPECT_GT(white, 300);
    EXPECT_EQ(grey, 0);
    EXPECT_EQ(bottom - top, 15);
}
