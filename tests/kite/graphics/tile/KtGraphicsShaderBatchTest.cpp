// The engine's quad shader drawn by each renderer: per-vertex alpha and
// colour on premultiplied texels, as the platform hands a batch's values to
// the program.
#include "kite/graphics/tile/KtGraphicsShader.h"

#include "platform/display/RenderTestSupport.h"
#include "platform/display/Sprite.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace kite;
using namespace platform;
using namespace display_test;

namespace {

class KtGraphicsShaderBatchTest : public RenderTest {};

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

// One 4 x 4 quad of a 1 x 1 texture through the engine's shader.
std::shared_ptr<Stage> quadScene(const QuadCase& c) {
    auto stage = Stage::create(8, 8);
    stage->setColor(c.background);
    auto tex = BitmapData::create(1, 1, true, 0);
    tex->pixels()[0] = c.texel;
    tex->markChanged();
    KtGraphicsShader shader;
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

TEST(KtGraphicsShaderSourceTest, DeclaresItsValuesOnce) {
    KtGraphicsShader shader;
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

TEST_P(KtGraphicsShaderBatchTest, EdgeCases) {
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
        EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(1, 1), c.expected, 1)) << c.name;
        EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(5, 5), 0xFF000000 | c.background, 1)) << c.name;
    }
}

// Per-vertex values come top left, top right, bottom left, bottom right for
// each quad, whichever way the renderer sends the corners (as two triangles
// or as a quad); here each corner's alpha, on a turned quad as well.
TEST_P(KtGraphicsShaderBatchTest, PerVertexValuesReachTheirOwnCorners) {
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
        KtGraphicsShader shader;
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
            EXPECT_TRUE(testing_support::nearArgb(f->getPixel32(c.at[k][0], c.at[k][1]), expected, 24)) << c.name << ", corner " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, KtGraphicsShaderBatchTest, ::testing::Values("software", "opengl", "openglQuads"),
                         rendererName);
