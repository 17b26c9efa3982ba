/*
 * Renders one crowded scene with the software renderer and with the OpenGL one and compares the
 * two frames pixel by pixel. combinedScene() builds a single stage that both draw in turn, so a
 * difference can come only from the renderers. Neither frame is taken as correct; the test asks
 * for agreement, with a small allowance for rounding and edges.
 */
#include "RenderTestSupport.h"

#include "platform/display/Bitmap.h"
#include "platform/display/GraphicsShader.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

using namespace platform;
using namespace display_test;

namespace {

// Cells are 2 x 2 pixels: (0, 0) gives 0 and is translucent, (2, 0) gives 1 and is opaque, (2, 2)
// gives 2 and is translucent again. The mix puts sampling and blending to the test together.
BitmapDataPtr checker(int w, int h) {
    auto b = BitmapData::create(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->setPixel32(x, y, ((x / 2 + y / 2) % 2) ? 0xFFE0A020 : 0x802060C0);
    return b;
}

std::shared_ptr<Stage> combinedScene() {
    auto stage = Stage::create(160, 120);
    stage->setColor(0x202830);

    auto shapes = std::make_shared<Shape>();
    Matrix box;
    box.createGradientBox(80, 40, 0.3);
    shapes->graphics().beginGradientFill(GradientType::LINEAR, {0xFF0000, 0x00FF00, 0x0000FF}, {1, 0.5, 1},
                                         {0, 128, 255}, box);
    shapes->graphics().drawRoundRect(4, 4, 80, 40, 12, 12);
    shapes->graphics().endFill();
    shapes->graphics().lineStyle(3, 0xFFFF00, 0.8);
    shapes->graphics().beginFill(0x8040C0, 0.7);
    shapes->graphics().drawCircle(120, 30, 22);
    shapes->graphics().endFill();
    // Ends the outline. With it the rectangle below would need a raster, and the scene would lose
    // its solid quad.
    shapes->graphics().lineStyle();
    shapes->graphics().beginFill(0xFFFFFF, 0.5);
    shapes->graphics().drawRect(10, 60, 30, 20);
    shapes->graphics().endFill();
    stage->addChild(shapes);

    auto bmp = std::make_shared<Bitmap>(checker(16, 16));
    bmp->setX(60);
    bmp->setY(60);
    bmp->setScaleX(2);
    bmp->setScaleY(1.5);
    bmp->setAlpha(0.8);
    ColorTransform ct(1, 0.5, 1, 1, 30, 0, -20, 0);
    bmp->transform().setColorTransform(ct);
    stage->addChild(bmp);

    auto turned = std::make_shared<Bitmap>(checker(12, 12));
    turned->setX(130);
    turned->setY(70);
    turned->setRotation(30);
    turned->setBlendMode(BlendMode::ADD);
    stage->addChild(turned);

    auto view = std::make_shared<Sprite>();
    view->setX(8);
    view->setY(88);
    view->setScrollRect(Rectangle(4, 4, 48, 28));
    // This shader is gone when the function returns; the drawing still works because the fill
    // keeps its own copy of the values.
    GraphicsShader shader;
    shader.bitmap()->input = checker(8, 8);
    view->graphics().beginShaderFill(shader);
    std::vector<double> rects, transforms;
    for (int i = 0; i < 12; ++i) {
        // The fourth region of each run covers texels 6 to 10 of a texture 8 wide, so the
        // renderers must also agree past its edge. At scale 2 the quads are 8 pixels wide but step
        // by 5, so neighbours overlap and their order shows.
        rects.insert(rects.end(), {static_cast<double>(i % 4 * 2), 0, 4, 4});
        transforms.insert(transforms.end(), {2, 0, 0, 2, static_cast<double>(i * 5), static_cast<double>(i % 3 * 7)});
    }
    view->graphics().drawQuads(rects, nullptr, &transforms);
    view->graphics().endFill();
    stage->addChild(view);
    return stage;
}

} // namespace

TEST(RendererAgreementTest, CombinedSceneMatchesWithinTolerance) {
    testing_support::GLTestContext ctx(16, 16);
    if (!ctx.ok()) GTEST_SKIP() << ctx.error();
    auto stage = combinedScene();
    SoftwareRenderer software;
    software.render(*stage);
    auto cpu = software.readPixels();
    // Declared outside the block because the frame is compared after the GL renderer is gone.
    BitmapDataPtr gpu;
    {
        OpenGLRenderer gl(OpenGLRenderer::Target::OFFSCREEN);
        gl.render(*stage);
        gpu = gl.readPixels();
    }
    ASSERT_EQ(cpu->width(), gpu->width());
    int differing = 0, worst = 0;
    for (int y = 0; y < cpu->height(); ++y)
        for (int x = 0; x < cpu->width(); ++x) {
            std::uint32_t a = cpu->pixels()[y * cpu->width() + x], b = gpu->pixels()[y * cpu->width() + x];
            int d = 0;
            for (int s : {24, 16, 8, 0}) d = std::max(d, std::abs(channelOf(a, s) - channelOf(b, s)));
            worst = std::max(worst, d);
            if (d > 2) ++differing;
        }
    // For 160 x 120 there are 19200 pixels, so 96 may differ by more than 2 in some channel. The
    // worst difference is reported but not limited.
    int total = cpu->width() * cpu->height();
    EXPECT_LE(differing, total / 200) << "worst difference " << worst;
}
