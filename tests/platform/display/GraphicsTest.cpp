/*
 * Draws into a Graphics with no renderer involved and inspects what was recorded: the list of
 * segments, the bounds, and the bitmaps raster() makes of vector content. Drawing calls add to
 * that list in order, the fill and overrides in force decide what a later shape becomes, and
 * clear() empties it. The kinds() helper reduces the list to its segment kinds, so a test can
 * compare the whole sequence at once. The last tests leave Graphics aside and check how
 * declarations in shader source text turn into parameters and inputs that hold values.
 */
#include "platform/display/Graphics.h"
#include "platform/display/GraphicsShader.h"

#include <gtest/gtest.h>

using namespace platform;
using Kind = GraphicsSegment::Kind;

namespace {

std::vector<Kind> kinds(const Graphics& g) {
    std::vector<Kind> out;
    for (const auto& s : g.segments()) out.push_back(s.kind);
    return out;
}

} // namespace

// Five shapes give four segments: rectangles stay separate quads even within one fill, while the
// circle and the ellipse end up together. The sequence follows the drawing order, so a rectangle
// drawn after the vector content also comes after it in the list.
TEST(GraphicsTest, SolidRectanglesBecomeQuadsAndOtherShapesARaster) {
    Graphics g;
    g.beginFill(0x112233, 0.5);
    g.drawRect(0, 0, 10, 5);
    g.drawRect(20, 0, 10, 5);
    g.endFill();
    g.beginFill(0xFF0000);
    g.drawCircle(5, 5, 5);
    g.endFill();
    g.beginFill(0x00FF00);
    g.drawEllipse(0, 0, 4, 4);
    g.endFill();
    g.beginFill(0x0000FF);
    // A negative size extends left and up from the start point. The segment stores the same area
    // with positive sizes: the corner is 0 + -3 = -3 and the size 3 on both axes.
    g.drawRect(0, 0, -3, -3);
    g.endFill();
    EXPECT_EQ(kinds(g), (std::vector<Kind>{Kind::SOLID_RECT, Kind::SOLID_RECT, Kind::RASTER, Kind::SOLID_RECT}));
    EXPECT_EQ(g.segments()[0].rgb, 0x112233u);
    EXPECT_DOUBLE_EQ(g.segments()[0].alpha, 0.5);
    // Consecutive vector blocks share one raster.
    EXPECT_EQ(g.segments()[2].first, 5u);
    EXPECT_EQ(g.segments()[3].rect, Rectangle(-3, -3, 3, 3));
}

// A quad can replace a rectangle only if painting it alone gives the right pixels. In the first
// case the square from 5 to 10 on both axes is covered twice and must stay a hole, which two quads
// painted one after the other would fill.
TEST(GraphicsTest, RectanglesThatNeedCairo) {
    struct Case {
        const char* name;
        void (*draw)(Graphics&);
    };
    const Case cases[] = {
        {"overlapping rectangles of one fill cancel (even-odd)",
         [](Graphics& g) { g.beginFill(0); g.drawRect(0, 0, 10, 10); g.drawRect(5, 5, 10, 10); g.endFill(); }},
        {"outlined rectangle", [](Graphics& g) { g.lineStyle(1, 0); g.beginFill(0); g.drawRect(0, 0, 4, 4); }},
        {"gradient rectangle",
         [](Graphics& g) { g.beginGradientFill(GradientType::LINEAR, {0, 0xFFFFFF}, {1, 1}, {0, 255}); g.drawRect(0, 0, 4, 4); }},
    };
    for (const Case& c : cases) {
        Graphics g;
        c.draw(g);
        // The last two cases never call endFill(), so this also requires segments() to report a
        // shape whose fill is still open.
        EXPECT_EQ(kinds(g), (std::vector<Kind>{Kind::RASTER})) << c.name;
    }
}

TEST(GraphicsTest, ShaderFillCopiesValuesAtTheCall) {
    GraphicsShader shader;
    auto tex = BitmapData::create(2, 2);
    shader.bitmap()->input = tex;
    shader.bitmap()->filter = ShaderFilter::LINEAR;
    Graphics g;
    g.beginShaderFill(shader);
    std::vector<double> rects = {0, 0, 2, 2};
    g.drawQuads(rects);
    // Both settings change after the quads were recorded. The segment has to keep its own copy of
    // the shader values, or a shader reused for the next fill would alter drawings already made.
    shader.bitmap()->input = nullptr;
    shader.bitmap()->filter = ShaderFilter::NEAREST;
    ASSERT_EQ(kinds(g), (std::vector<Kind>{Kind::SHADER_QUADS}));
    const ShaderInput* in = g.segments()[0].shader->data.input("bitmap");
    // The recorded input is the same bitmap object, compared by pointer: the setting is copied,
    // not the pixels.
    EXPECT_EQ(in->input, tex);
    EXPECT_EQ(in->filter, ShaderFilter::LINEAR);
    EXPECT_EQ(g.segments()[0].quads->count, 1u);
    // A stride of 0 stands for quads drawn without a transform list.
    EXPECT_EQ(g.segments()[0].quads->transformStride, 0);
}

TEST(GraphicsTest, QuadsWithoutATextureFillDrawNothing) {
    Graphics g;
    std::vector<double> rects = {0, 0, 2, 2};
    g.drawQuads(rects);
    // Quads take their pixels from a texture, so a plain colour fill is no more use to them than
    // no fill at all. The same valid list adds no segment either way.
    g.beginFill(0xFF0000);
    g.drawQuads(rects);
    EXPECT_TRUE(g.segments().empty());
}

TEST(GraphicsTest, ShortTransformListsDrawWholeQuadsOnly) {
    GraphicsShader shader;
    shader.bitmap()->input = BitmapData::create(2, 2);
    Graphics g;
    g.beginShaderFill(shader);
    std::vector<double> rects = {0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 7};
    std::vector<double> transforms = {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 5, 5, 1, 0};
    // The 13 rect numbers hold three whole quads and a stray 7; the 14 transform numbers hold two
    // whole matrices of six and two left over. The smaller number of whole entries wins, so two
    // quads are drawn.
    g.drawQuads(rects, nullptr, &transforms);
    ASSERT_EQ(g.segments().size(), 1u);
    EXPECT_EQ(g.segments()[0].quads->count, 2u);
    EXPECT_EQ(g.segments()[0].quads->transformStride, 6);
    // Exactly two numbers per quad are translations.
    std::vector<double> three = {0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1};
    // Six numbers could also be read as one matrix. The exact match of 2 x 3 quads takes
    // precedence, so all three quads are drawn instead of one.
    std::vector<double> moves = {1, 2, 3, 4, 5, 6};
    Graphics h;
    h.beginShaderFill(shader);
    h.drawQuads(three, nullptr, &moves);
    EXPECT_EQ(h.segments()[0].quads->transformStride, 2);
    EXPECT_EQ(h.segments()[0].quads->count, 3u);
}

TEST(GraphicsTest, MovedQuadListsDrawAsCopiedOnesAndComeBackEmptyWithEarlierStorage) {
    GraphicsShader shader;
    shader.bitmap()->input = BitmapData::create(2, 2);
    Graphics g;
    g.beginShaderFill(shader);
    // The rules of drawQuads: whole quads only, as many as the placements.
    std::vector<double> rects = {0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 7};
    std::vector<double> transforms = {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 5, 5, 1, 0};
    // The call takes over the contents of both lists and hands back the batch that now holds them.
    // The caller must not expect its numbers to be in the lists afterwards.
    auto batch = g.drawQuadsMoving(rects, transforms);
    ASSERT_TRUE(batch);
    EXPECT_TRUE(rects.empty());
    EXPECT_TRUE(transforms.empty());
    EXPECT_EQ(batch->count, 2u);
    EXPECT_EQ(batch->transformStride, 6);
    // The stray 13th number is cut off, but the third rect stays although it has no transform;
    // count, not the size of rects, says how many quads to draw. Element 10 below is the x move of
    // the second matrix, which starts at element 6.
    EXPECT_EQ(batch->rects.size(), 12u);
    EXPECT_EQ(batch->transforms[10], 5);
    // Drawn again, the same batch is shared, not copied.
    g.drawQuads(batch);
    ASSERT_EQ(g.segments().size(), 2u);
    EXPECT_EQ(g.segments()[0].quads, batch);
    EXPECT_EQ(g.segments()[1].quads, batch);

    // Two numbers per quad are translations.
    std::vector<double> three = {0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1};
    std::vector<double> moves = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(g.drawQuadsMoving(three, moves)->transformStride, 2);

    // Once nothing holds the first batch, its storage is what the next
    // caller's lists get back: a list refilled every frame grows once.
    batch = nullptr;
    // Both holders have to let go before storage can be reused: the local pointer, and the
    // segments that refer to the batch. Clearing also ends the fill, so a new one is begun before
    // the next quads.
    g.clear();
    g.beginShaderFill(shader);
    std::vector<double> next = {0, 0, 1, 1};
    std::vector<double> nextMoves = {1, 0, 0, 1, 0, 0};
    g.drawQuadsMoving(next, nextMoves);
    EXPECT_TRUE(next.empty());
    // These lists came in with 4 and 6 numbers, 10 in all. Room for 12 shows that they received
    // the larger storage of an earlier batch in exchange.
    EXPECT_GE(next.capacity() + nextMoves.capacity(), 12u);
    // A null batch is accepted and records nothing, so the count below stays at the one segment
    // drawn since the clear.
    g.drawQuads(nullptr);
    EXPECT_EQ(g.segments().size(), 1u);
}

TEST(GraphicsTest, OverrideBlendModeAppliesToWhatFollows) {
    Graphics g;
    g.beginFill(0);
    g.drawRect(0, 0, 1, 1);
    g.overrideBlendMode(BlendMode::ADD);
    g.beginFill(0);
    g.drawRect(0, 0, 1, 1);
    // Passing nullopt ends the override. The third segment then has no blend at all, which differs
    // from one that names NORMAL.
    g.overrideBlendMode(std::nullopt);
    g.beginFill(0);
    g.drawRect(0, 0, 1, 1);
    ASSERT_EQ(g.segments().size(), 3u);
    EXPECT_FALSE(g.segments()[0].blend);
    EXPECT_EQ(g.segments()[1].blend, BlendMode::ADD);
    EXPECT_FALSE(g.segments()[2].blend);
}

TEST(GraphicsTest, BoundsIncludeHalfTheLineAndClearEmpties) {
    Graphics g;
    EXPECT_FALSE(g.bounds());
    g.lineStyle(4, 0);
    g.moveTo(10, 10);
    g.lineTo(30, 10);
    auto b = g.bounds();
    ASSERT_TRUE(b);
    // Half of the line width, 2, is added on each side, at the ends too: x runs from 10 - 2 to 30
    // + 2, hence a width of 24, and y from 8 to 12.
    EXPECT_EQ(*b, Rectangle(8, 8, 24, 4));
    auto v = g.version();
    g.clear();
    // Clearing must raise the version as drawing does, so that a holder of an older number can
    // tell that the content changed.
    EXPECT_GT(g.version(), v);
    EXPECT_TRUE(g.empty());
    EXPECT_TRUE(g.segments().empty());
}

TEST(GraphicsTest, RasterCoversTheShapeAndIsCachedUntilTheScaleMoves) {
    Graphics g;
    g.beginFill(0xFF0000);
    g.drawCircle(10, 10, 10);
    g.endFill();
    const auto& seg = g.segments().at(0);
    auto a = g.raster(seg, 1, 1);
    ASSERT_TRUE(a.bitmap);
    EXPECT_LE(a.origin.x, 0);
    EXPECT_GE(a.bitmap->width(), 20);
    // The origin is where the bitmap's top left pixel lies in the shape's coordinates, so
    // subtracting it turns the centre (10, 10) into a pixel position. This works without a factor
    // because the scale is 1.
    int cx = static_cast<int>(10 - a.origin.x), cy = static_cast<int>(10 - a.origin.y);
    EXPECT_EQ(a.bitmap->getPixel32(cx, cy), 0xFFFF0000u);
    // A scale change of one hundredth reuses the bitmap, which spares a new raster on tiny scale
    // steps. Doubling the scale needs a new one, at least 40 pixels wide for a circle of diameter
    // 20.
    EXPECT_EQ(g.raster(seg, 1.01, 1).bitmap, a.bitmap);
    auto big = g.raster(seg, 2, 2);
    EXPECT_NE(big.bitmap, a.bitmap);
    EXPECT_GE(big.bitmap->width(), 40);
}

TEST(GraphicsTest, HugeVectorContentIsRefusedNotAllocated) {
    Graphics g;
    g.beginFill(0);
    g.drawCircle(0, 0, 1e6);
    g.endFill();
    auto img = g.raster(g.segments().at(0), 1, 1);
    // At scale 1 the circle would need two million pixels a side. Returning no bitmap and
    // returning one within the limit are both accepted here.
    if (img.bitmap) {
        EXPECT_LE(img.bitmap->width(), BitmapData::kMaxSide);
        EXPECT_LE(img.bitmap->height(), BitmapData::kMaxSide);
    }
}

TEST(ShaderDataTest, ParsesDeclarationsWithQualifiersAndComments) {
    Shader s("attribute highp vec2 pos; // attribute float ignored;\n"
             "/* uniform int gone; */ uniform mediump float scale; uniform mat3 m;\n"
             "uniform bvec2 flags;\nvoid main(void) {}",
             "uniform sampler2D tex;\nuniform ivec4 counts;\nvoid main(void) {}");
    ShaderData& d = s.data();
    // The five are pos, scale, m, flags and counts, gathered from both sources. The sampler is not
    // among them, since it is kept as an input, and the two names inside comments must not appear.
    ASSERT_EQ(d.params().size(), 5u);
    EXPECT_EQ(d.param("pos")->type, ShaderParameterType::FLOAT2);
    EXPECT_TRUE(d.param("pos")->isAttribute);
    EXPECT_EQ(d.param("scale")->type, ShaderParameterType::FLOAT);
    EXPECT_EQ(d.param("m")->components(), 9);
    EXPECT_TRUE(d.param("flags")->isBool());
    EXPECT_EQ(d.param("counts")->type, ShaderParameterType::INT4);
    EXPECT_FALSE(d.param("ignored"));
    EXPECT_FALSE(d.param("gone"));
    ASSERT_TRUE(d.input("tex"));
    EXPECT_EQ(d.input("tex")->wrap, ShaderWrap::CLAMP);
}

TEST(ShaderDataTest, NewSourcesKeepValuesOfNamesThatStay) {
    Shader s("uniform float a; uniform float b;", "");
    s.data().param("a")->value = {3};
    s.data().param("b")->value = {4};
    // A value survives new source only if both name and type stay the same: a keeps its 3, while b
    // turns from float to vec2 and loses its 4, which would not fill two components.
    s.setGlVertexSource("uniform float a; uniform vec2 b; uniform float c;");
    EXPECT_EQ(s.data().param("a")->value, std::vector<double>{3});
    EXPECT_TRUE(s.data().param("b")->value.empty());  // its type changed
    EXPECT_TRUE(s.data().param("c"));
}

TEST(ShaderDataTest, DefaultGraphicsShaderHasItsBitmap) {
    // A shader made without sources brings its own bitmap input, which is why other tests can set
    // shader.bitmap() at once.
    GraphicsShader shader;
    ASSERT_TRUE(shader.bitmap());
    EXPECT_TRUE(shader.data().param("platform_Alpha"));
    GraphicsShader custom("attribute vec4 platform_Position; void main(void) {}", "");
    EXPECT_EQ(custom.glFragmentSource(), GraphicsShader::defaultFragmentSource());
}
