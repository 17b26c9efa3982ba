/*
 * Renders a small stage holding one filled shape and reads single pixels back from the renderer's
 * frame. The order matters: the shape is drawn and added first, then the stage is rendered, then
 * the frame is fetched. Pixels read as 0xAARRGGBB, so the 24-bit colours come back with 0xFF on
 * top.
 */
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/SoftwareRenderer.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(SoftwareRendererTest, SolidRectangleAndBackground) {
    auto stage = Stage::create(20, 10);
    stage->setColor(0x0000FF);
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(2, 2, 4, 3);
    s->graphics().endFill();
    stage->addChild(s);
    SoftwareRenderer r;
    r.render(*stage);
    auto f = r.frame();
    EXPECT_EQ(f->getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_EQ(f->getPixel32(2, 2), 0xFFFF0000u);
    // The rectangle covers x 2 to 5 and y 2 to 4; 2 + 4 = 6 and 2 + 3 = 5 are the first column and
    // row outside it.
    EXPECT_EQ(f->getPixel32(5, 4), 0xFFFF0000u);
    EXPECT_EQ(f->getPixel32(6, 4), 0xFF0000FFu);
    EXPECT_EQ(f->getPixel32(5, 5), 0xFF0000FFu);
}

TEST(SoftwareRendererTest, CircleIsRasterised) {
    auto stage = Stage::create(40, 40);
    stage->setColor(0x000000);
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0x00FF00);
    s->graphics().drawCircle(20, 20, 10);
    s->graphics().endFill();
    stage->addChild(s);
    SoftwareRenderer r;
    r.render(*stage);
    auto f = r.frame();
    EXPECT_EQ(f->getPixel32(20, 20), 0xFF00FF00u);
    EXPECT_EQ(f->getPixel32(12, 20), 0xFF00FF00u);
    EXPECT_EQ(f->getPixel32(3, 3), 0xFF000000u);
    // (28, 28) lies inside the circle's bounding box but about 11.3 from its centre, so a filled
    // box would fail here.
    EXPECT_EQ(f->getPixel32(28, 28), 0xFF000000u);
}
