/*
 * Draws one texel at a time through the engine's quad shader on an offscreen OpenGL renderer and
 * checks the resulting pixel. The draw helper turns a Quad into shader values, a stage and a
 * shape, renders them and reads back the pixel at (0, 0), with a new shader on each call so that
 * no values carry over. The parameterised tests draw the same Quad twice, first with the whole
 * program and then with a reduced variant, and compare the two results. The last tests look just
 * at which source object the shader selects, and need no graphics context.
 */
#include "kite/graphics/tile/KtGraphicsShader.h"

#include "platform/display/OpenGLRenderer.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "support/GLTestContext.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using kite::KtGraphicsShader;

namespace {

// Made on first use and shared by the tests that follow. The pointer is never deleted, so no
// destructor runs for it at exit.
testing_support::GLTestContext* context() {
    static auto* ctx = new testing_support::GLTestContext(16, 16);
    return ctx;
}

// The defaults leave a texel as it is. mult and off hold one set of red, green, blue and alpha
// that draw repeats for each vertex; multipliers are factors around 1, while offsets use the 0 to
// 255 scale.
struct Quad {
    double alpha = 1;
    bool hasTransform = true;
    bool hasColorTransform = false;
    double mult[4] = {1, 1, 1, 1};
    double off[4] = {0, 0, 0, 0};
    // The colour transform of the display object the batch is drawn on.
    platform::ColorTransform canvas;
    // Drawn through the program's plain variant (as batches without colour are).
    bool plain = false;
    // And through its opaque one (as plain batches with alpha 1 everywhere are).
    bool opaque = false;
};

} // namespace

class KtGraphicsShaderTest : public ::testing::Test {
protected:
    // A skip here keeps the test body from running, so draw is not reached with a null renderer_.
    // The context is made current before the renderer is created.
    void SetUp() override {
        if (!context()->ok()) GTEST_SKIP() << "no OpenGL: " << context()->error();
        context()->makeCurrent();
        renderer_ = std::make_unique<platform::OpenGLRenderer>(platform::OpenGLRenderer::Target::OFFSCREEN);
        // Texel 0 fully transparent, texel 1 opaque grey.
        texture_ = platform::BitmapData::create(2, 1, true, 0);
        texture_->setPixel32(1, 0, 0xFF808080);
    }

    // Draws texel `texel` as one pixel at (0, 0) over a blue stage and
    // returns that pixel.
    uint32_t draw(int texel, const Quad& q) {
        KtGraphicsShader shader;
        shader.bitmap()->input = texture_;
        shader.bitmap()->filter = platform::ShaderFilter::NEAREST;
        shader.alpha()->value.assign(4, q.alpha);
        // The loop below appends, so both lists have to start empty; one quad needs 4 vertices x 4
        // channels = 16 numbers in each.
        shader.colorMultiplier()->value.clear();
        shader.colorOffset()->value.clear();
        for (int v = 0; v < 4; ++v)
            for (int i = 0; i < 4; ++i) {
                shader.colorMultiplier()->value.push_back(q.mult[i]);
                shader.colorOffset()->value.push_back(q.off[i]);
            }
        shader.hasTransform()->boolValue = {q.hasTransform};
        shader.hasColorTransform()->boolValue = {q.hasColorTransform};
        shader.setPlain(q.plain);
        shader.setOpaque(q.opaque);

        auto stage = platform::Stage::create(4, 4);
        stage->setColor(0x0000FF);
        auto shape = std::make_shared<platform::Shape>();
        shape->transform().setColorTransform(q.canvas);
        shape->graphics().beginShaderFill(shader);
        // The region starts at x = texel and is one pixel wide, while the matrix stays the
        // identity, so either texel lands on the stage's pixel (0, 0).
        std::vector<double> rects{static_cast<double>(texel), 0, 1, 1};
        std::vector<double> transforms{1, 0, 0, 1, 0, 0};
        shape->graphics().drawQuads(rects, nullptr, &transforms);
        shape->graphics().endFill();
        stage->addChild(shape);
        renderer_->render(*stage);
        auto frame = renderer_->readPixels();
        // A failed read gives 0, whose alpha of 0 matches none of the opaque colours written out
        // in these tests.
        return frame ? frame->getPixel32(0, 0) : 0;
    }

    std::unique_ptr<platform::OpenGLRenderer> renderer_;
    platform::BitmapDataPtr texture_;
};

TEST_F(KtGraphicsShaderTest, DeclaresTheEngineParameters) {
    KtGraphicsShader shader;
    ASSERT_TRUE(shader.alpha());
    EXPECT_TRUE(shader.alpha()->isAttribute);
    ASSERT_TRUE(shader.colorMultiplier());
    EXPECT_TRUE(shader.colorOffset()->isAttribute);
    ASSERT_TRUE(shader.hasTransform());
    EXPECT_FALSE(shader.hasTransform()->isAttribute);
    EXPECT_TRUE(shader.hasColorTransform()->isBool());
    EXPECT_TRUE(shader.bitmap());
    // A subclass's own sources are kept.
    KtGraphicsShader custom(platform::GraphicsShader::defaultVertexSource(),
                            platform::GraphicsShader::defaultFragmentSource());
    EXPECT_EQ(custom.glVertexSource(), platform::GraphicsShader::defaultVertexSource());
    // The default sources do not declare the engine's parameters, so their accessors return null
    // on such a shader.
    EXPECT_FALSE(custom.alpha());
}

TEST_F(KtGraphicsShaderTest, TransparentTexelStaysTransparentWhateverTheOffsets) {
    Quad q;
    q.hasColorTransform = true;
    // Offsets of 255 would turn the texel opaque white if they were applied; the stage's blue
    // coming through shows that a texel with alpha 0 is left out first.
    q.off[0] = q.off[1] = q.off[2] = q.off[3] = 255;
    EXPECT_TRUE(testing_support::nearArgb(draw(0, q), 0xFF0000FF, 2));
}

TEST_F(KtGraphicsShaderTest, RedOffsetWithZeroMultipliersGivesPureRedAtVertexAlpha) {
    Quad q;
    q.alpha = 0.5;
    q.hasColorTransform = true;
    // The grey is multiplied away and the offset sets red to 255. The alpha multiplier stays 1, so
    // the vertex alpha of 0.5 alone decides the mix: red 0x80 over half of the stage's blue, 0x80.
    q.mult[0] = q.mult[1] = q.mult[2] = 0;
    q.off[0] = 255;
    // Premultiplied red of alpha 0.5 over blue.
    EXPECT_TRUE(testing_support::nearArgb(draw(1, q), 0xFF800080, 2));
}

TEST_F(KtGraphicsShaderTest, AlphaOffsetToZeroGivesNothing) {
    Quad q;
    q.hasColorTransform = true;
    q.off[0] = 255;
    // Alpha becomes 255 - 255 = 0. The red offset has to vanish with it, since colour is
    // premultiplied by the final alpha; otherwise red would be added to the blue.
    q.off[3] = -255;
    EXPECT_TRUE(testing_support::nearArgb(draw(1, q), 0xFF0000FF, 2));
}

TEST_F(KtGraphicsShaderTest, WithoutTransformTheTexelPassesUnchanged) {
    Quad q;
    q.alpha = 0.5;
    // With hasTransform off, both the alpha of 0.5 and the red offset are ignored, although
    // hasColorTransform is on.
    q.hasTransform = false;
    q.hasColorTransform = true;
    q.off[0] = 255;
    EXPECT_TRUE(testing_support::nearArgb(draw(1, q), 0xFF808080, 2));
    // Now the alpha counts and the offset does not: 0x80 at half is 0x40 in each channel, and blue
    // gains half of 0xFF, giving about 0xC0.
    q.hasTransform = true;
    q.hasColorTransform = false;
    EXPECT_TRUE(testing_support::nearArgb(draw(1, q), 0xFF4040C0, 2)); // grey at half alpha over blue
}

// A tint on the canvas (a camera's colour) reaches every batch: plain ones,
// and coloured ones after their own colour.
TEST_F(KtGraphicsShaderTest, TheCanvasColourTransformTintsEveryBatch) {
    struct Case {
        const char* what;
        bool hasColorTransform;
        double redOffset;
        double redMultiplier;
        uint32_t expected;
    };
    // The texel is 0x80 in each channel and the canvas halves red and removes blue. Plain: red
    // 0x40. Own colour first: 0 x 0x80 + 255 = 255, halved to 0x80; in the other order red would
    // stay 255. Two multipliers: 0x80 x 0.5 x 0.5 = 0x20.
    for (const Case& c : {Case{"plain batch", false, 0, 1, 0xFF408000}, Case{"own colour first", true, 255, 0, 0xFF808000},
                          Case{"own multiplier then the canvas's", true, 0, 0.5, 0xFF208000}}) {
        Quad q;
        q.hasColorTransform = c.hasColorTransform;
        q.off[0] = c.redOffset;
        q.mult[0] = c.redMultiplier;
        q.canvas = platform::ColorTransform(0.5, 1, 0, 1);
        EXPECT_TRUE(testing_support::nearArgb(draw(1, q), c.expected, 2)) << c.what;
    }
}

// Batches without colour draw through the plain program: the same pixels as
// the whole program, and under a tinted canvas the whole program again.
struct PlainCase {
    // Used as the last part of the test's name, so it must be unique in the list and made of
    // letters and digits.
    const char* name;
    int texel;
    double alpha;
    bool hasTransform;
    bool tintedCanvas;
};

class KtGraphicsShaderPlainTest : public KtGraphicsShaderTest, public ::testing::WithParamInterface<PlainCase> {};

TEST_P(KtGraphicsShaderPlainTest, PlainVariantDrawsWhatTheWholeProgramDraws) {
    const PlainCase& c = GetParam();
    Quad q;
    q.alpha = c.alpha;
    q.hasTransform = c.hasTransform;
    if (c.tintedCanvas) {
        q.canvas.redMultiplier = 0.5;
        q.canvas.blueMultiplier = 0;
    }
    // The whole program's pixel serves as the expected value, so a case needs no colour worked out
    // by hand.
    const uint32_t whole = draw(c.texel, q);
    q.plain = true;
    EXPECT_TRUE(testing_support::nearArgb(draw(c.texel, q), whole, 2));
}

INSTANTIATE_TEST_SUITE_P(Cases, KtGraphicsShaderPlainTest,
                         ::testing::Values(PlainCase{"TransparentTexel", 0, 1, true, false},
                                           PlainCase{"OpaqueTexel", 1, 1, true, false},
                                           PlainCase{"HalfAlpha", 1, 0.5, true, false},
                                           PlainCase{"WithoutTransform", 1, 0.5, false, false},
                                           PlainCase{"TintedCanvas", 1, 0.5, true, true}),
                         [](const ::testing::TestParamInfo<PlainCase>& info) { return std::string(info.param.name); });

// Batches with alpha 1 everywhere draw through the opaque program: the same
// pixels, and on a translucent or tinted canvas the program that applies it.
struct OpaqueCase {
    const char* name;
    int texel;
    double canvasAlpha;
    bool tintedCanvas;
};

class KtGraphicsShaderOpaqueTest : public KtGraphicsShaderTest, public ::testing::WithParamInterface<OpaqueCase> {};

TEST_P(KtGraphicsShaderOpaqueTest, OpaqueVariantDrawsWhatTheWholeProgramDraws) {
    const OpaqueCase& c = GetParam();
    Quad q;
    // This is the alpha of the object drawn on, not of the vertices; those keep the default of 1,
    // which the opaque variant relies on.
    q.canvas.alphaMultiplier = c.canvasAlpha;
    if (c.tintedCanvas) {
        q.canvas.redMultiplier = 0.5;
        q.canvas.blueMultiplier = 0;
    }
    const uint32_t whole = draw(c.texel, q);
    // Both flags are needed, since the opaque form has no effect without the plain one.
    q.plain = true;
    q.opaque = true;
    EXPECT_TRUE(testing_support::nearArgb(draw(c.texel, q), whole, 2));
}

INSTANTIATE_TEST_SUITE_P(Cases, KtGraphicsShaderOpaqueTest,
                         ::testing::Values(OpaqueCase{"TransparentTexel", 0, 1, false},
                                           OpaqueCase{"OpaqueTexel", 1, 1, false},
                                           OpaqueCase{"TranslucentCanvas", 1, 0.5, false},
                                           OpaqueCase{"TintedCanvas", 1, 1, true}),
                         [](const ::testing::TestParamInfo<OpaqueCase>& info) { return std::string(info.param.name); });

TEST(KtGraphicsShaderVariants, TheOpaqueFormIsChosenOnlyWithThePlainOne) {
    KtGraphicsShader engine;
    // Kept to compare by address later: the variants must lead back to this same object.
    const auto whole = engine.source();
    engine.setOpaque(true);
    // The flag is remembered but changes nothing yet; setPlain(true) below then brings out the
    // opaque form without a second setOpaque.
    EXPECT_EQ(engine.source(), whole);
    engine.setPlain(true);
    EXPECT_EQ(engine.source()->fragment, KtGraphicsShader::kiteOpaqueFragmentSource());
    // A variant carries links to the programs that can replace it: full for a tinted canvas, and
    // translucent, here the plain form, for one that only adds alpha.
    EXPECT_EQ(engine.source()->full, whole);
    ASSERT_NE(engine.source()->translucent, nullptr);
    EXPECT_EQ(engine.source()->translucent->fragment, KtGraphicsShader::kitePlainFragmentSource());
    engine.setOpaque(false);
    // Dropping the opaque flag falls back to the plain form, not to the whole program.
    EXPECT_EQ(engine.source()->fragment, KtGraphicsShader::kitePlainFragmentSource());
    // New sources drop it with the plain form.
    engine.setOpaque(true);
    // The added newline changes no behaviour, yet replacing a source is enough to give up the
    // variants.
    engine.setGlVertexSource(KtGraphicsShader::kiteVertexSource() + "\n");
    // Two calls in a row return the same object, so the source is not rebuilt on each request.
    EXPECT_EQ(engine.source(), engine.source());
    EXPECT_EQ(engine.source()->translucent, nullptr);
    EXPECT_EQ(engine.source()->full, nullptr);
}

TEST(KtGraphicsShaderVariants, OnlyTheEngineProgramHasAPlainForm) {
    KtGraphicsShader engine;
    EXPECT_TRUE(engine.hasPlainVariant());
    const auto whole = engine.source();
    engine.setPlain(true);
    ASSERT_NE(engine.source(), whole);
    EXPECT_EQ(engine.source()->full, whole);
    EXPECT_EQ(engine.source()->fragment, KtGraphicsShader::kitePlainFragmentSource());
    engine.setPlain(false);
    // Turning the plain form off gives back the original object itself, not an equal copy.
    EXPECT_EQ(engine.source(), whole);
    // New sources drop the variant: it would no longer be the same program.
    engine.setPlain(true);
    engine.setGlFragmentSource(KtGraphicsShader::kiteFragmentSource() + "\n");
    EXPECT_FALSE(engine.hasPlainVariant());
    EXPECT_EQ(engine.source()->full, nullptr);
    KtGraphicsShader custom(platform::GraphicsShader::defaultVertexSource(),
                            platform::GraphicsShader::defaultFragmentSource());
    // The plain fragment source belongs to the engine's own program, so a shader built from other
    // sources has nothing to switch to.
    EXPECT_FALSE(custom.hasPlainVariant());
}
