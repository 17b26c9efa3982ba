#include "RenderTestSupport.h"

#include "platform/display/Bitmap.h"
#include "platform/display/GraphicsShader.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

using namespace platform;
using namespace display_test;

namespace {

// The engine's quad shader: per-vertex alpha and colour on premultiplied texels.
const char* kQuadVertex = R"(attribute float platform_Alpha;
attribute vec4 platform_ColorMultiplier;
attribute vec4 platform_ColorOffset;
attribute vec4 platform_Position;
attribute vec2 platform_TextureCoord;
attribute float alpha;
attribute vec4 colorMultiplier;
attribute vec4 colorOffset;
varying float platform_Alphav;
varying vec4 platform_ColorMultiplierv;
varying vec4 platform_ColorOffsetv;
varying vec2 platform_TextureCoordv;
uniform mat4 platform_Matrix;
uniform bool platform_HasColorTransform;
uniform vec2 platform_TextureSize;
uniform bool hasColorTransform;
void main(void) {
    platform_Alphav = platform_Alpha;
    platform_TextureCoordv = platform_TextureCoord;
    if (platform_HasColorTransform) {
        platform_ColorMultiplierv = platform_ColorMultiplier;
        platform_ColorOffsetv = platform_ColorOffset / 255.0;
    }
    gl_Position = platform_Matrix * platform_Position;
    platform_Alphav = platform_Alpha * alpha;
    if (hasColorTransform) {
        platform_ColorOffsetv = colorOffset / 255.0;
        platform_ColorMultiplierv = colorMultiplier;
    }
})";

const char* kQuadFragment = R"(varying float platform_Alphav;
varying vec4 platform_ColorMultiplierv;
varying vec4 platform_ColorOffsetv;
varying vec2 platform_TextureCoordv;
uniform bool platform_HasColorTransform;
uniform vec2 platform_TextureSize;
uniform sampler2D bitmap;
uniform bool hasTransform;
uniform bool hasColorTransform;
vec4 kite_texture2D(sampler2D s, vec2 uv) {
    vec4 c = texture2D(s, uv);
    if (!hasTransform) return c;
    if (c.a == 0.0) return vec4(0.0, 0.0, 0.0, 0.0);
    if (!hasColorTransform) return c * platform_Alphav;
    c = vec4(c.rgb / c.a, c.a);
    mat4 m = mat4(0.0);
    m[0][0] = platform_ColorMultiplierv.x;
    m[1][1] = platform_ColorMultiplierv.y;
    m[2][2] = platform_ColorMultiplierv.z;
    m[3][3] = platform_ColorMultiplierv.w;
    c = clamp(platform_ColorOffsetv + (c * m), 0.0, 1.0);
    if (c.a > 0.0) return vec4(c.rgb * c.a * platform_Alphav, c.a * platform_Alphav);
    return vec4(0.0, 0.0, 0.0, 0.0);
}
void main(void) {
    gl_FragColor = kite_texture2D(bitmap, platform_TextureCoordv);
})";

struct QuadCase {
    const char* name;
    std::uint32_t texel;      // premultiplied ARGB
    bool hasTransform;
    bool colored;
    double alpha;
    double mult[4];
    double off[4];
    std::uint32_t background;
    std::uint32_t expected;   // the frame pixel
};

// One 4 x 4 quad of a 1 x 1 texture through the engine shader.
std::shared_ptr<Stage> quadScene(const QuadCase& c) {
    auto stage = Stage::create(8, 8);
    stage->setColor(c.background);
    auto tex = BitmapData::create(1, 1, true, 0);
    tex->pixels()[0] = c.texel;
    tex->markChanged();
    GraphicsShader shader(kQuadVertex, kQuadFragment);
    shader.data().input("bitmap")->input = tex;
    shader.data().param("alpha")->value.assign(4, c.alpha);
    shader.data().param("hasTransform")->boolValue = {c.hasTransform};
    shader.data().param("hasColorTransform")->boolValue = {c.colored};
    auto& m = shader.data().param("colorMultiplier")->value;
    auto& o = shader.data().param("colorOffset")->value;
    for (int v = 0; v < 4; ++v) {
        m.insert(m.end(), c.mult, c.mult + 4);
        o.insert(o.end(), c.off, c.off + 4);
    }
    auto canvas = std::make_shared<Sprite>();
    canvas->graphics().beginShaderFill(shader);
    std::vector<double> rects = {0, 0, 1, 1}, transforms = {4, 0, 0, 4, 0, 0};
    canvas->graphics().drawQuads(rects, nullptr, &transforms);
    canvas->graphics().endFill();
    stage->addChild(canvas);
    return stage;
}

} // namespace

TEST(ShaderSourceTest, EngineShaderDeclaresItsValues) {
    GraphicsShader shader(kQuadVertex, kQuadFragment);
    ShaderData& d = shader.data();
    ASSERT_TRUE(d.param("alpha"));
    EXPECT_TRUE(d.param("alpha")->isAttribute);
    EXPECT_EQ(d.param("alpha")->type, ShaderParameterType::FLOAT);
    EXPECT_EQ(d.param("colorMultiplier")->type, ShaderParameterType::FLOAT4);
    EXPECT_EQ(d.param("hasTransform")->type, ShaderParameterType::BOOL);
    EXPECT_FALSE(d.param("hasTransform")->isAttribute);
    EXPECT_EQ(d.param("platform_Matrix")->type, ShaderParameterType::MATRIX4X4);
    ASSERT_TRUE(d.input("bitmap"));
    EXPECT_EQ(d.input("bitmap")->filter, ShaderFilter::NEAREST);
    EXPECT_FALSE(d.param("bitmap"));
    EXPECT_FALSE(d.param("m"));
    // Declared in both programs, listed once.
    int count = 0;
    for (const auto& p : d.params()) count += p.name == "hasColorTransform";
    EXPECT_EQ(count, 1);
}

TEST_P(RenderTest, EngineShaderEdgeCases) {
    const QuadCase cases[] = {
        {"transparent texel stays transparent", 0x00000000, true, true, 1, {1, 1, 1, 1}, {255, 255, 255, 255},
         0x336699, 0xFF336699},
        {"red offset turns an opaque texel red", 0xFF00FF00, true, true, 0.5, {0, 0, 0, 1}, {255, 0, 0, 0},
         0x000000, 0xFF800000},
        {"alpha offset to zero gives nothing", 0xFF00FF00, true, true, 1, {1, 1, 1, 1}, {0, 0, 0, -255}, 0x336699,
         0xFF336699},
        {"without hasTransform the texel passes", 0x80800000, false, true, 0.25, {0, 0, 0, 0}, {0, 0, 0, 0},
         0x000000, 0xFF800000},
        {"vertex alpha only", 0xFF00FF00, true, false, 0.5, {0, 0, 0, 0}, {0, 0, 0, 0}, 0x000000, 0xFF008000},
    };
    for (const QuadCase& c : cases) {
        auto stage = quadScene(c);
        auto f = render(*stage);
        EXPECT_TRUE(near(f->getPixel32(1, 1), c.expected, 1)) << c.name;
        EXPECT_TRUE(near(f->getPixel32(5, 5), 0xFF000000 | c.background, 1)) << c.name;
    }
}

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
    std::vector<double> transforms = {4, 0, 0, 4, 0, 0, 4, 0, 0, 4, 8, 0};
    canvas->graphics().drawQuads(rects, nullptr, &transforms);
    canvas->graphics().endFill();
    canvas->setAlpha(0.5);
    stage->addChild(canvas);
    // Changing the shader after the fill does not reach the drawing.
    shader.bitmap()->input = nullptr;
    auto f = render(*stage);
    EXPECT_TRUE(near(f->getPixel32(1, 1), 0xFF000080));
    EXPECT_TRUE(near(f->getPixel32(9, 1), 0xFF800000));
    EXPECT_TRUE(near(f->getPixel32(5, 1), 0xFF000000));
    EXPECT_TRUE(near(f->getPixel32(1, 5), 0xFF000000));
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
    std::vector<double> transforms = {0, 0, 4, 0, 8, 0};  // translations
    canvas->graphics().drawQuads(rects, &indices, &transforms);
    stage->addChild(canvas);
    auto f = render(*stage);
    EXPECT_TRUE(near(f->getPixel32(0, 0), 0xFF0000FF));
    // The quad with index 7 is gone; the others keep their own transforms.
    EXPECT_TRUE(near(f->getPixel32(4, 0), 0xFF000000));
    EXPECT_TRUE(near(f->getPixel32(8, 0), 0xFFFF0000));
}

TEST_P(RenderTest, TrianglesWithBadListsDrawWhatFits) {
    auto stage = Stage::create(20, 20);
    stage->setColor(0x000000);
    auto tex = BitmapData::create(4, 4, true, 0xFF00FF00);
    auto canvas = std::make_shared<Sprite>();
    canvas->graphics().beginBitmapFill(tex);
    // Three whole vertices and a stray number; the second triangle names vertex 5.
    std::vector<double> vertices = {0, 0, 10, 0, 0, 10, 19};
    std::vector<std::int32_t> indices = {0, 1, 2, 1, 2, 5, 2};
    std::vector<double> uvt = {0, 0, 1, 0, 0, 1};
    canvas->graphics().drawTriangles(vertices, &indices, &uvt);
    canvas->graphics().endFill();
    stage->addChild(canvas);
    const auto& seg = canvas->graphics().segments();
    ASSERT_EQ(seg.size(), 1u);
    EXPECT_EQ(seg[0].triangles->indices, (std::vector<std::int32_t>{0, 1, 2}));
    auto f = render(*stage);
    EXPECT_TRUE(near(f->getPixel32(2, 2), 0xFF00FF00));
    EXPECT_TRUE(near(f->getPixel32(8, 8), 0xFF000000));
}

TEST(GraphicsTrianglesTest, ShortTextureListDropsTrianglesWithoutCoordinates) {
    Graphics g;
    auto tex = BitmapData::create(2, 2);
    g.beginBitmapFill(tex);
    std::vector<double> vertices = {0, 0, 1, 0, 0, 1, 1, 1};
    std::vector<std::int32_t> indices = {0, 1, 2, 1, 3, 2, -1, 0, 1};
    std::vector<double> uvt = {0, 0, 1, 0, 0, 1};  // none for vertex 3
    g.drawTriangles(vertices, &indices, &uvt);
    ASSERT_EQ(g.segments().size(), 1u);
    EXPECT_EQ(g.segments()[0].triangles->indices, (std::vector<std::int32_t>{0, 1, 2}));
    // No indices: vertices in threes, the leftover one unused.
    Graphics h;
    h.beginBitmapFill(tex);
    h.drawTriangles(vertices);
    EXPECT_EQ(h.segments()[0].triangles->indices, (std::vector<std::int32_t>{0, 1, 2}));
    // Nothing whole at all: nothing drawn, no crash.
    Graphics e;
    e.beginBitmapFill(tex);
    std::vector<std::int32_t> two = {0, 1};
    e.drawTriangles(vertices, &two);
    EXPECT_TRUE(e.segments().empty());
}

// Per-vertex values come top left, top right, bottom left, bottom right for
// each quad, whichever way the renderer sends the corners (as two triangles
// or as a quad); here each corner's alpha, on a turned quad as well.
TEST_P(RenderTest, PerVertexValuesReachTheirOwnCorners) {
    const double alphas[4] = {0.2, 0.4, 0.6, 1.0};
    struct Case {
        const char* name;
        std::vector<double> transform;
        // A pixel just inside each corner of the quad on the 32 x 32 stage (the
        // value there is a little way into the blend, hence the tolerance).
        int at[4][2];
    };
    const Case cases[] = {
        {"upright", {24, 0, 0, 24, 4, 4}, {{5, 5}, {26, 5}, {5, 26}, {26, 26}}},
        {"turned a quarter", {0, 24, -24, 0, 28, 4}, {{26, 5}, {26, 26}, {5, 5}, {5, 26}}},
    };
    for (const Case& c : cases) {
        QuadCase white{"", 0xFFFFFFFF, true, false, 1, {1, 1, 1, 1}, {0, 0, 0, 0}, 0x000000, 0};
        auto stage = Stage::create(32, 32);
        stage->setColor(0x000000);
        auto tex = BitmapData::create(1, 1, true, 0);
        tex->pixels()[0] = white.texel;
        tex->markChanged();
        GraphicsShader shader(kQuadVertex, kQuadFragment);
        shader.data().input("bitmap")->input = tex;
        shader.data().param("alpha")->value.assign(alphas, alphas + 4);
        shader.data().param("hasTransform")->boolValue = {true};
        shader.data().param("hasColorTransform")->boolValue = {false};
        auto canvas = std::make_shared<Sprite>();
        canvas->graphics().beginShaderFill(shader);
        std::vector<double> rects = {0, 0, 1, 1};
        canvas->graphics().drawQuads(rects, nullptr, &c.transform);
        canvas->graphics().endFill();
        stage->addChild(canvas);
        auto f = render(*stage);
        for (int k = 0; k < 4; ++k) {
            const int grey = static_cast<int>(alphas[k] * 255 + 0.5);
            const std::uint32_t expected = 0xFF000000u | (grey << 16) | (grey << 8) | grey;
            EXPECT_TRUE(near(f->getPixel32(c.at[k][0], c.at[k][1]), expected, 24)) << c.name << ", corner " << k;
        }
    }
}
