/*
 * Builds small stages, renders them and compares single pixels with colours worked out by hand.
 * The RenderTest fixture supplies render(), which goes to the renderer named by the test
 * parameter, so the same expectations hold for the software renderer and both OpenGL variants.
 * Pixels are probed in pairs where possible, the last one inside a shape and the first one
 * outside, which catches an edge that is off by one. Small tolerances leave room for rounding.
 * Some tests change the stage and render it again, to check that the second frame follows the
 * change.
 */
#include "RenderTestSupport.h"

#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "support/Pixels.h"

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
    // The rectangle covers x 2 to 6 and y 2 to 5, end not included. Pixel (5, 4) is therefore its
    // last one, and (6, 4) and (5, 5) already show the background.
    stage->addChild(rectShape(2, 2, 4, 3, 0xFF0000));
    auto f = render(*stage);
    ASSERT_TRUE(f);
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(0, 0), 0xFF0000FF, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(2, 2), 0xFFFF0000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(5, 4), 0xFFFF0000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(6, 4), 0xFF0000FF, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(5, 5), 0xFF0000FF, 2));
}

INSTANTIATE_TEST_SUITE_P(Renderers, RenderTest, ::testing::Values("software", "opengl", "openglQuads"),
                         rendererName);

namespace {

BitmapDataPtr solidBitmap(int w, int h, std::uint32_t argb) { return BitmapData::create(w, h, true, argb); }

} // namespace

TEST_P(RenderTest, BitmapTranslatedScaledAndRotated) {
    auto stage = Stage::create(40, 40);
    stage->setColor(0x000000);
    auto moved = std::make_shared<Bitmap>(solidBitmap(4, 4, 0xFFFF0000));
    moved->setX(10);
    moved->setY(5);
    // Scaling works from the bitmap's own origin, so the left edge stays at 10 and the width of 4
    // becomes 8: x 10 to 18, y 5 to 9. Pixel (17, 8) is the last one inside.
    moved->setScaleX(2);
    stage->addChild(moved);
    // 10 x 4, turned a quarter clockwise about its origin at (30, 20): x 26..30, y 20..30.
    auto turned = std::make_shared<Bitmap>(solidBitmap(10, 4, 0xFF00FF00));
    turned->setX(30);
    turned->setY(20);
    // The turn sends a local point (u, v) to (30 - v, 20 + u). The bitmap therefore lies to the
    // left of its own x, and its 10 pixels of width run downwards.
    turned->setRotation(90);
    stage->addChild(turned);
    auto f = render(*stage);
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(10, 5), 0xFFFF0000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(17, 8), 0xFFFF0000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(18, 8), 0xFF000000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(9, 5), 0xFF000000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(10, 9), 0xFF000000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(26, 20), 0xFF00FF00, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(29, 29), 0xFF00FF00, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(30, 25), 0xFF000000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(25, 25), 0xFF000000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(27, 30), 0xFF000000, 2));
}

TEST_P(RenderTest, AlphaMultipliesThroughTheTree) {
    auto stage = Stage::create(10, 10);
    stage->setColor(0x0000FF);
    auto parent = std::make_shared<Sprite>();
    parent->setAlpha(0.5);
    auto child = rectShape(0, 0, 5, 5, 0xFF0000);
    parent->addChild(child);
    stage->addChild(parent);
    auto f = render(*stage);
    // Half red over blue gives 0x80 in both channels.
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(2, 2), 0xFF800080, 2));
    child->setAlpha(0.5);
    // The same stage is drawn again, so an opacity kept from the first frame would show. The
    // effective alpha is now 0.5 x 0.5 = 0.25: red 255 x 0.25 is 0x40, and the blue left over is
    // 0xBF.
    f = render(*stage);
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(2, 2), 0xFF4000BF, 2));
}

TEST_P(RenderTest, ColorTransformReadModifyAssign) {
    auto stage = Stage::create(10, 10);
    stage->setColor(0x000000);
    auto bmp = std::make_shared<Bitmap>(solidBitmap(4, 4, 0xFFFFFFFF));
    stage->addChild(bmp);
    auto shape = rectShape(5, 0, 4, 4, 0x808080);
    stage->addChild(shape);
    // ct is a copy, so the edits below reach the bitmap only through setColorTransform(). White
    // then loses its red to the multiplier 0 and its blue to 255 - 255, which leaves green.
    auto ct = bmp->transform().colorTransform();
    ct.redMultiplier = 0;
    ct.blueOffset = -255;
    bmp->transform().setColorTransform(ct);
    ColorTransform red;
    // setColor() replaces the colour instead of tinting it: the grey 0x808080 comes out as full
    // red, not half red.
    red.setColor(0xFF0000);
    shape->transform().setColorTransform(red);
    auto f = render(*stage);
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(1, 1), 0xFF00FF00, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(6, 1), 0xFFFF0000, 2));
}

TEST_P(RenderTest, ScrollRectClipsAndOffsets) {
    auto stage = Stage::create(40, 40);
    stage->setColor(0x000000);
    auto view = std::make_shared<Sprite>();
    view->setX(20);
    view->setY(20);
    // The point (5, 5) of the content lands on the sprite's position (20, 20), and 10 x 10 pixels
    // from there stay visible. The red square at (5, 5) thus shows at 20 to 22, and the green one,
    // which would start at 15, is cut off before 20.
    view->setScrollRect(Rectangle(5, 5, 10, 10));
    view->addChild(rectShape(0, 0, 40, 40, 0x00FF00));
    view->addChild(rectShape(5, 5, 2, 2, 0xFF0000));
    stage->addChild(view);
    auto f = render(*stage);
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(20, 20), 0xFFFF0000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(22, 22), 0xFF00FF00, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(29, 29), 0xFF00FF00, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(30, 29), 0xFF000000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(29, 30), 0xFF000000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(19, 19), 0xFF000000, 2));
}

// The expected value is the whole frame pixel, with the alpha of the opaque background.
struct BlendCase {
    BlendMode mode;
    std::uint32_t expected;
};

// By channel, ADD saturates: 0xC0 + 0x80 becomes 0xFF. MULTIPLY gives 128 x 64 / 255 = 32, or
// 0x20, for red. SCREEN adds and takes the product off again: 128 + 64 - 32 = 160, or 0xA0.
TEST_P(RenderTest, BlendModesOverOpaqueBackground) {
    // Source 0x80C040 (alpha 1) over background 0x4080FF.
    const BlendCase cases[] = {
        {BlendMode::NORMAL, 0xFF80C040},
        {BlendMode::ADD, 0xFFC0FFFF},
        {BlendMode::MULTIPLY, 0xFF206040},
        {BlendMode::SCREEN, 0xFFA0E0FF},
    };
    for (const BlendCase& c : cases) {
        auto stage = Stage::create(8, 8);
        stage->setColor(0x4080FF);
        auto s = rectShape(0, 0, 4, 4, 0x80C040);
        s->setBlendMode(c.mode);
        stage->addChild(s);
        auto f = render(*stage);
        EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(1, 1), c.expected, 2)) << blendModeName(c.mode);
        // A pixel outside the shape must keep the background, so a blend mode may not touch more
        // than the area drawn.
        EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(6, 6), 0xFF4080FF, 2)) << blendModeName(c.mode);
    }
}

TEST_P(RenderTest, LinearGradientRunsAcrossItsBox) {
    auto stage = Stage::create(100, 10);
    auto s = std::make_shared<Shape>();
    Matrix box;
    // The box maps the gradient onto x 0 to 100. The centre of pixel 50 is at 50.5 of 100, so red
    // is about 126 and blue about 129, both within the margin of 6 around 127.
    box.createGradientBox(100, 10);
    s->graphics().beginGradientFill(GradientType::LINEAR, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, box);
    s->graphics().drawRect(0, 0, 100, 10);
    s->graphics().endFill();
    stage->addChild(s);
    auto f = render(*stage);
    std::uint32_t left = f->getPixel32(0, 5), mid = f->getPixel32(50, 5), right = f->getPixel32(99, 5);
    EXPECT_GT(channelOf(left, 16), 245);
    EXPECT_LT(channelOf(left, 0), 10);
    EXPECT_GT(channelOf(right, 0), 245);
    EXPECT_NEAR(channelOf(mid, 16), 127, 6);
    EXPECT_NEAR(channelOf(mid, 0), 127, 6);
}

TEST_P(RenderTest, LinearRgbGradientIsBrighterInTheMiddle) {
    auto stage = Stage::create(100, 10);
    stage->setColor(0x000000);
    auto s = std::make_shared<Shape>();
    Matrix box;
    box.createGradientBox(100, 10);
    s->graphics().beginGradientFill(GradientType::LINEAR, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, box,
                                    SpreadMethod::PAD, InterpolationMethod::LINEAR_RGB);
    s->graphics().drawRect(0, 0, 100, 10);
    s->graphics().endFill();
    stage->addChild(s);
    auto f = render(*stage);
    // Half of each in linear light is about 188 in sRGB.
    std::uint32_t mid = f->getPixel32(50, 5);
    // The accepted range is 178 to 194. A blend done directly on the sRGB values would give about
    // 127 and fail, so this tells the two interpolation methods apart.
    EXPECT_NEAR(channelOf(mid, 16), 186, 8);
    EXPECT_NEAR(channelOf(mid, 0), 186, 8);
}

TEST_P(RenderTest, RadialGradientCentreAndEdge) {
    auto stage = Stage::create(40, 40);
    stage->setColor(0x000000);
    auto s = std::make_shared<Shape>();
    Matrix box;
    // The circle of the gradient has its centre at (20, 20) and a radius of 20. All colours here
    // are grey, so reading green alone is enough.
    box.createGradientBox(40, 40);
    s->graphics().beginGradientFill(GradientType::RADIAL, {0xFFFFFF, 0x000000}, {1, 1}, {0, 255}, box);
    s->graphics().drawRect(0, 0, 40, 40);
    s->graphics().endFill();
    stage->addChild(s);
    auto f = render(*stage);
    EXPECT_GT(channelOf(f->getPixel32(20, 20), 8), 230);
    // The centre of pixel (20, 1) is about 18.5 from the middle, 0.925 of the radius, which leaves
    // about 19 of 255. Pixel (1, 1) is about 26 away, outside the circle, where the last colour
    // goes on.
    EXPECT_LT(channelOf(f->getPixel32(20, 1), 8), 30);
    EXPECT_LT(channelOf(f->getPixel32(1, 1), 8), 5);
}

TEST_P(RenderTest, LinesAndCircles) {
    auto stage = Stage::create(60, 60);
    stage->setColor(0x000000);
    auto s = std::make_shared<Shape>();
    s->graphics().lineStyle(2, 0x00FF00);
    s->graphics().moveTo(10, 10);
    s->graphics().lineTo(50, 10);
    // Removes the line style, or the circle would get a green outline as well.
    s->graphics().lineStyle();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawCircle(30, 35, 10);
    s->graphics().endFill();
    stage->addChild(s);
    auto f = render(*stage);
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(30, 9), 0xFF00FF00, 4));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(30, 10), 0xFF00FF00, 4));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(30, 13), 0xFF000000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(54, 10), 0xFF000000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(30, 35), 0xFFFF0000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(21, 35), 0xFFFF0000, 2));
    // This pixel lies inside the circle's bounding box but about 12 from its centre, beyond the
    // radius of 10. It tells a circle from a filled square.
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(21, 26), 0xFF000000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(30, 47), 0xFF000000, 2));
}

TEST_P(RenderTest, MovingVectorContentKeepsItsRaster) {
    auto stage = Stage::create(40, 20);
    stage->setColor(0x000000);
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0xFFFFFF);
    s->graphics().drawEllipse(0, 0, 10, 10);
    s->graphics().endFill();
    stage->addChild(s);
    render(*stage);
    // The object is not scaled, so asking for scale 1 matches the frame just rendered and should
    // give the bitmap it used.
    auto first = s->graphics().raster(s->graphics().segments().at(0), 1, 1).bitmap;
    // A move changes where the raster is drawn, not its content. If position counted towards the
    // cache, every moving object would be rasterised again in each frame.
    s->setX(20);
    auto f = render(*stage);
    EXPECT_EQ(s->graphics().raster(s->graphics().segments().at(0), 1, 1).bitmap, first);
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(25, 5), 0xFFFFFFFF, 2));
    // The old place has to be black again, since each frame starts from the background.
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(5, 5), 0xFF000000, 2));
}

namespace {

// Two rows: red over green.
BitmapDataPtr twoRows(int w) {
    auto b = BitmapData::create(w, 2, true, 0xFFFF0000);
    for (int x = 0; x < w; ++x) b->setPixel32(x, 1, 0xFF00FF00);
    return b;
}

} // namespace

// A bitmap at a half pixel sits on whole pixels when it snaps, so no row is
// doubled or lost: AUTO when drawn at its own size, ALWAYS at any size.
TEST_P(RenderTest, BitmapsSnapToWholePixels) {
    auto stage = Stage::create(30, 20);
    stage->setColor(0x000000);
    auto automatic = std::make_shared<Bitmap>(twoRows(2), PixelSnapping::AUTO);
    // 3.5 snaps to 4 on both axes, so the two rows land whole on y 4 and 5. Pixels (3, 3) and (6,
    // 6) show that nothing spills over on either side.
    automatic->setX(3.5);
    automatic->setY(3.5);
    stage->addChild(automatic);
    auto always = std::make_shared<Bitmap>(twoRows(2), PixelSnapping::ALWAYS);
    always->setX(13.5);
    always->setY(3.5);
    // Snapping also has to work with a scale here. 13.5 becomes 14 and the doubled size is 4, so x
    // runs from 14 to 18, with red on rows 4 and 5 and green on rows 6 and 7.
    always->setScaleX(2);
    always->setScaleY(2);
    stage->addChild(always);
    auto f = render(*stage);
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(4, 4), 0xFFFF0000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(5, 4), 0xFFFF0000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(4, 5), 0xFF00FF00, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(5, 5), 0xFF00FF00, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(3, 3), 0xFF000000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(6, 6), 0xFF000000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(14, 4), 0xFFFF0000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(17, 5), 0xFFFF0000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(14, 6), 0xFF00FF00, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(17, 7), 0xFF00FF00, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(13, 3), 0xFF000000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(18, 8), 0xFF000000, 2));
}

// An opaque fill over the whole stage (a camera's background) shows the same
// as any fill, and the GL renderer makes it a clear: no draw call. A fill
// that leaves a pixel out, a translucent one or a clipped one is drawn.
TEST_P(RenderTest, AnOpaqueFillOverTheWholeStageIsAClear) {
    // drawCalls is checked for the GL renderers alone; the pixel expectations hold for all of
    // them.
    struct Case {
        const char* name;
        double x, y, w, h, alpha;
        bool clipped;
        std::size_t drawCalls;
    };
    const Case cases[] = {
        {"whole stage", 0, 0, 8, 8, 1, false, 0},
        {"beyond the stage", -3, -3, 20, 20, 1, false, 0},
        {"one column short", 0, 0, 7, 8, 1, false, 1},
        {"translucent", 0, 0, 8, 8, 0.5, false, 1},
        {"clipped to a corner", 0, 0, 8, 8, 1, true, 1},
    };
    for (const Case& c : cases) {
        auto stage = Stage::create(8, 8);
        stage->setColor(0x0000FF);
        auto shape = std::make_shared<Shape>();
        shape->graphics().beginFill(0xFF0000, c.alpha);
        shape->graphics().drawRect(c.x, c.y, c.w, c.h);
        shape->graphics().endFill();
        if (c.clipped) shape->setScrollRect(Rectangle(0, 0, 4, 4));
        stage->addChild(shape);
        auto f = render(*stage);
        // The translucent case mixes half red with the blue background, 0x80 of each. Pixel (1, 1)
        // is inside every rectangle and inside the clip, so it shows the fill in all cases.
        const std::uint32_t fill = c.alpha >= 1 ? 0xFFFF0000 : 0xFF800080;
        EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(1, 1), fill, 2)) << c.name;
        // Column 7 is the last of the stage. A rectangle from 0 with width 7 ends before it, one
        // from -3 with width 20 reaches 17, and the 4 x 4 clip cuts it off whatever the
        // rectangle's size.
        const bool coversLastColumn = c.x + c.w >= 8 && !c.clipped;
        EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(7, 1), coversLastColumn ? fill : 0xFF0000FF, 2)) << c.name;
        if (gl_) {
            // One renderer draws all five cases, so the count has to be that of the latest frame.
            // A running total would already be 2 after the fourth case, where 1 is expected.
            EXPECT_EQ(gl_->stats().drawCalls, c.drawCalls) << c.name;
        }
    }
}
