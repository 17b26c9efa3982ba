#include "RenderTestSupport.h"

#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

using namespace platform;
using namespace display_test;

namespace {

ShapePtr rectShape(double x, double y, double w, double h, std::uint32_t rgb, double alpha = 1) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(rgb, alpha);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

} // namespace

TEST_P(RenderTest, SolidRectangleOverBackground) {
    auto stage = Stage::create(20, 10);
    stage->setColor(0x0000FF);
    stage->addChild(rectShape(2, 2, 4, 3, 0xFF0000));
    auto f = render(*stage);
    ASSERT_TRUE(f);
    EXPECT_TRUE(near(f->getPixel32(0, 0), 0xFF0000FF));
    EXPECT_TRUE(near(f->getPixel32(2, 2), 0xFFFF0000));
    EXPECT_TRUE(near(f->getPixel32(5, 4), 0xFFFF0000));
    EXPECT_TRUE(near(f->getPixel32(6, 4), 0xFF0000FF));
    EXPECT_TRUE(near(f->getPixel32(5, 5), 0xFF0000FF));
}

INSTANTIATE_TEST_SUITE_P(Renderers, RenderTest, ::testing::Values("software", "opengl"), rendererName);
