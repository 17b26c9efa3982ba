/*
 * Feeds textured quads and triangles from plain number lists, well formed or not, and checks that
 * exactly the usable parts are drawn. Graphics sorts out the triangle lists while recording, so
 * those tests can look at the segment's indices as well as at the pixels. The parameterised tests
 * go on to render() and probe the frame, while GraphicsTrianglesTest needs no renderer.
 */
#include "RenderTestSupport.h"

#include "platform/display/Bitmap.h"
#include "platform/display/GraphicsShader.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "support/Pixels.h"

using namespace platform;
using namespace display_test;

TEST_P(RenderTest, DefaultShaderQuadsPickTheirRegions) {
    auto stage = Stage::create(16, 8);
    stage->setColor(0x000000);
    auto tex = BitmapData::create(2, 1, true, 0);
    tex->setPixel32(0, 0, 0xFFFF0000);
    tex->setPixel32(1, 0, 0xFF0000FF);
    GraphicsShader shader;
    shader.bitmap()->input = tex;
    auto canvas = std::make_shared<Sprite>();
    canvas->graphics().beginShaderFill(shader);
    // Quad 0 shows the blue texel at x 0..4, quad 1 the red one at 8..12 (translation only).
    std::vector<double> rects = {1, 0, 1, 1, 0, 0, 1, 1};
    // A rect only picks texels; the place on the stage comes from the transform. Quad 0 has rect x
    // 1 but is drawn at x 0, and the factor 4 makes one texel a 4 x 4 square.
    std::vector<double> transforms = {4, 0, 0, 4, 0, 0, 4, 0, 0, 4, 8, 0};
    canvas->graphics().drawQuads(rects, nullptr, &transforms);
    canvas->graphics().endFill();
    canvas->setAlpha(0.5);
    stage->addChild(canvas);
    // Changing the shader after the fill does not reach the drawing.
    shader.bitmap()->input = nullptr;
    auto f = render(*stage);
    // The sprite's alpha of 0.5 reaches the quads through the shader: full blue over black becomes
    // 0x80.
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(1, 1), 0xFF000080, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(9, 1), 0xFF800000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(5, 1), 0xFF000000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(1, 5), 0xFF000000, 2));
}

TEST_P(RenderTest, QuadIndicesPickRectsAndBadOnesAreDropped) {
    auto stage = Stage::create(16, 4);
    stage->setColor(0x000000);
    auto tex = BitmapData::create(2, 1, true, 0);
    tex->setPixel32(0, 0, 0xFFFF0000);
    tex->setPixel32(1, 0, 0xFF0000FF);
    auto canvas = std::make_shared<Sprite>();
    canvas->graphics().beginBitmapFill(tex);
    std::vector<double> rects = {0, 0, 1, 1, 1, 0, 1, 1};
    std::vector<std::int32_t> indices = {1, 7, 0};
    // Six numbers for three indices make two per quad. Transforms belong to positions in the index
    // list, so the red quad, third in the list, keeps its place at x 8 even though the one before
    // it is dropped.
    std::vector<double> transforms = {0, 0, 4, 0, 8, 0};  // translations
    canvas->graphics().drawQuads(rects, &indices, &transforms);
    stage->addChild(canvas);
    auto f = render(*stage);
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(0, 0), 0xFF0000FF, 2));
    // The quad with index 7 is gone; the others keep their own transforms.
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(4, 0), 0xFF000000, 2));
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(8, 0), 0xFFFF0000, 2));
}

TEST_P(RenderTest, TrianglesWithBadListsDrawWhatFits) {
    auto stage = Stage::create(20, 20);
    stage->setColor(0x000000);
    auto tex = BitmapData::create(4, 4, true, 0xFF00FF00);
    auto canvas = std::make_shared<Sprite>();
    canvas->graphics().beginBitmapFill(tex);
    // Three whole vertices and a stray number; the second triangle names vertex 5.
    std::vector<double> vertices = {0, 0, 10, 0, 0, 10, 19};
    // The last 2 starts a triangle that is never completed, so it is ignored like the stray vertex
    // number.
    std::vector<std::int32_t> indices = {0, 1, 2, 1, 2, 5, 2};
    std::vector<double> uvt = {0, 0, 1, 0, 0, 1};
    canvas->graphics().drawTriangles(vertices, &indices, &uvt);
    canvas->graphics().endFill();
    stage->addChild(canvas);
    const auto& seg = canvas->graphics().segments();
    ASSERT_EQ(seg.size(), 1u);
    EXPECT_EQ(seg[0].triangles->indices, (std::vector<std::int32_t>{0, 1, 2}));
    auto f = render(*stage);
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(2, 2), 0xFF00FF00, 2));
    // The triangle's long side runs along x + y = 10. Pixel (2, 2) is well inside and (8, 8)
    // beyond it, so a full square drawn by mistake would be noticed.
    EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(8, 8), 0xFF000000, 2));
}

TEST(GraphicsTrianglesTest, ShortTextureListDropsTrianglesWithoutCoordinates) {
    Graphics g;
    auto tex = BitmapData::create(2, 2);
    g.beginBitmapFill(tex);
    std::vector<double> vertices = {0, 0, 1, 0, 0, 1, 1, 1};
    // Only the first triangle has all it needs: the second uses vertex 3, which exists but has no
    // texture coordinates, and the third begins with a negative index.
    std::vector<std::int32_t> indices = {0, 1, 2, 1, 3, 2, -1, 0, 1};
    std::vector<double> uvt = {0, 0, 1, 0, 0, 1};  // none for vertex 3
    g.drawTriangles(vertices, &indices, &uvt);
    ASSERT_EQ(g.segments().size(), 1u);
    EXPECT_EQ(g.segments()[0].triangles->indices, (std::vector<std::int32_t>{0, 1, 2}));
    // No indices: vertices in threes, the leftover one unused.
    Graphics h;
    h.beginBitmapFill(tex);
    // No texture list at all is not the same as a short one: the triangle is kept here although no
    // vertex has coordinates.
    h.drawTriangles(vertices);
    EXPECT_EQ(h.segments()[0].triangles->indices, (std::vector<std::int32_t>{0, 1, 2}));
    // Nothing whole at all: nothing drawn, no crash.
    Graphics e;
    e.beginBitmapFill(tex);
    std::vector<std::int32_t> two = {0, 1};
    e.drawTriangles(vertices, &two);
    // With two indices no triangle is complete, and no empty segment is recorded either, so a
    // renderer never gets to see the call.
    EXPECT_TRUE(e.segments().empty());
}
