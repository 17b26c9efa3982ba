/*
 * Draws sprites into a camera that records each call, then compares the recorded matrix,
 * transform, frame and flags with values worked out by hand; other tests read or stamp pixels
 * directly. Blitting is the starting mode: a sprite paints its tinted and flipped frame into
 * framePixels, and the camera gets a plain copy or a matrix draw. After useQuads, which has to
 * come before the sprite is made, draws use a matrix and the graphic, and framePixels is built on
 * request. The dirty flag links the two halves: setters raise it and repainting clears it.
 */
#include "SpriteTestSupport.h"

#include "kite/KtError.h"
#include "kite/animation/KtAnimation.h"
#include "kite/animation/KtAnimationController.h"

#include <cmath>
#include <limits>

using namespace kite;
using sprite_test::RecordingCamera;
using sprite_test::SpriteTest;

namespace {

// A point (x, y) lands at (a*x + c*y + tx, b*x + d*y + ty). The tolerance is needed because turned
// matrices come from sines and cosines, which don't give an exact 0 at 90 degrees.
void expectMatrix(const KtMatrix& m, double a, double b, double c, double d, double tx, double ty) {
    EXPECT_NEAR(m.a, a, 1e-9);
    EXPECT_NEAR(m.b, b, 1e-9);
    EXPECT_NEAR(m.c, c, 1e-9);
    EXPECT_NEAR(m.d, d, 1e-9);
    EXPECT_NEAR(m.tx, tx, 1e-9);
    EXPECT_NEAR(m.ty, ty, 1e-9);
}

// Order is red, green, blue, alpha. The offsets aren't compared here, so tests that care about
// them check them separately.
void expectMultipliers(const platform::ColorTransform& t, double r, double g, double b, double a) {
    EXPECT_DOUBLE_EQ(t.redMultiplier, r);
    EXPECT_DOUBLE_EQ(t.greenMultiplier, g);
    EXPECT_DOUBLE_EQ(t.blueMultiplier, b);
    EXPECT_DOUBLE_EQ(t.alphaMultiplier, a);
}

// Alpha is the top byte of an ARGB value, so a shift by 24 leaves 0..255.
uint32_t alphaOf(uint32_t argb) { return argb >> 24; }

} // namespace

class KtSpriteDrawTest : public SpriteTest {
protected:
    // The default graphic is 8 by 8 and opaque white, which puts the origin at (4, 4) and lets a
    // tint show up as its own colour.
    std::shared_ptr<KtSprite> sprite(double x, double y, int w = 8, int h = 8, uint32_t color = 0xFFFFFFFF) {
        auto s = make<KtSprite>(x, y);
        s->makeGraphic(w, h, color);
        return s;
    }
};

// ---- colour and opacity ----

TEST_F(KtSpriteDrawTest, AlphaIsClampedAndRepeatsLeaveDirtyAlone) {
    // Opacity is held within 0..1, so 1.5 is stored as 1 and -1 as 0.
    auto s = sprite(0, 0);
    struct Case { double in, stored; };
    for (Case c : {Case{1.5, 1}, Case{-1, 0}, Case{0.25, 0.25}, Case{1, 1}}) {
        s->set_alpha(c.in);
        EXPECT_EQ(s->get_alpha(), c.stored) << c.in;
    }
    s->set_alpha(0.5);
    // Repainting clears dirty, so the checks below show what each setter call does to it. Setting
    // 0.5 again must not cost a repaint; 0.6 must cause one.
    s->updateFramePixels();
    ASSERT_FALSE(s->dirty);
    s->set_alpha(0.5);
    EXPECT_FALSE(s->dirty);
    s->set_alpha(0.6);
    EXPECT_TRUE(s->dirty);
}

TEST_F(KtSpriteDrawTest, ColorAndAlphaSetTheMultipliers) {
    // The transform is built from colour and opacity together, so changing one keeps the other:
    // red at half opacity gives 1, 0, 0, 0.5. It is switched off again when opacity is back at 1
    // and the colour is plain white.
    auto s = sprite(0, 0);
    s->set_color(0xFF0000);
    EXPECT_TRUE(s->useColorTransform);
    expectMultipliers(*s->colorTransform, 1, 0, 0, 1);
    s->set_alpha(0.5);
    expectMultipliers(*s->colorTransform, 1, 0, 0, 0.5);
    s->set_alpha(1);
    s->set_color(0xFFFFFF);
    EXPECT_FALSE(s->useColorTransform);
    expectMultipliers(*s->colorTransform, 1, 1, 1, 1);
    // Alpha bits make it a tint although the colour bytes are white.
    s->set_color(0xFFFFFFFF);
    EXPECT_TRUE(s->useColorTransform);
    expectMultipliers(*s->colorTransform, 1, 1, 1, 1);
}

TEST_F(KtSpriteDrawTest, SetColorTransformAndWhenItCounts) {
    auto s = sprite(0, 0);
    // The multipliers are stored as given, while the colour is derived from them: 0.5 * 255 =
    // 127.5 rounds to 0x80. Later colour changes start from that derived colour.
    s->setColorTransform(0.5, 0.5, 0.5, 1, 10, 0, 0, 0);
    EXPECT_EQ(s->get_color(), 0x808080u);
    expectMultipliers(*s->colorTransform, 0.5, 0.5, 0.5, 1);
    EXPECT_EQ(s->colorTransform->redOffset, 10);
    EXPECT_TRUE(s->useColorTransform);
    EXPECT_TRUE(s->dirty);

    // Only the alpha offset: no tint.
    s->setColorTransform(1, 1, 1, 1, 0, 0, 0, 40);
    EXPECT_FALSE(s->useColorTransform);
    EXPECT_EQ(s->colorTransform->alphaOffset, 40);

    // Colour offsets alone count; multipliers outside 0..1 are kept, the colour clamped.
    s->setColorTransform(2, -1, 1, 1, 0, 0, 5, 0);
    EXPECT_EQ(s->get_color(), 0xFF00FFu);
    EXPECT_EQ(s->colorTransform->redMultiplier, 2);
    EXPECT_TRUE(s->useColorTransform);

    // The multipliers are neutral, yet the blue offset of 5 is enough to switch the transform on.
    s->setColorTransform(1, 1, 1, 1, 0, 0, 5, 0);
    EXPECT_TRUE(s->useColorTransform);
    // A later colour change recomputes without the offsets, which stay.
    s->set_color(0x00FF00);
    // The colour was already white after the last transform, so the step through green makes this
    // a real change that recomputes the flag.
    s->set_color(0xFFFFFF);
    EXPECT_FALSE(s->useColorTransform);
    EXPECT_EQ(s->colorTransform->blueOffset, 5);

    // Non-finite multipliers give a defined colour.
    s->setColorTransform(std::nan(""), std::numeric_limits<double>::infinity(), -1e300, 1);
    // Not-a-number and the large negative value give 0 and infinity gives 255, hence pure green.
    // Converting such doubles to integers without clamping first would be undefined in C++.
    EXPECT_EQ(s->get_color(), 0x00FF00u);
}

// The grid's pixels differ by column and row, so reading one pixel tells which source pixel ended
// up there.
TEST_F(KtSpriteDrawTest, FramePixelsCarryTintFlipsAndRebuildOnlyWhenDirty) {
    auto g = gridGraphic(8, 4, "grid");
    auto s = make<KtSprite>();
    // In blitting mode loading a graphic paints the frame straight away, so framePixels can be
    // read before the first draw.
    s->loadGraphic(g);
    ASSERT_TRUE(s->framePixels);
    EXPECT_EQ(s->framePixels->getPixel32(0, 0), gridPixel(0, 0));
    auto pixels = s->framePixels;

    s->set_flipX(true);
    s->draw();
    EXPECT_FALSE(s->dirty);
    EXPECT_EQ(s->framePixels, pixels) << "same size: the bitmap is reused";
    // Flipped on x, column 0 shows column 8 - 1 - 0 = 7. With the flip on y added below, row 0
    // shows row 4 - 1 - 0 = 3.
    EXPECT_EQ(s->framePixels->getPixel32(0, 0), gridPixel(7, 0));
    s->set_flipY(true);
    s->updateFramePixels();
    EXPECT_EQ(s->framePixels->getPixel32(0, 0), gridPixel(7, 3));
    // The flips come off before the tint checks so that target and source coordinates agree again.
    s->set_flipX(false);
    s->set_flipY(false);

    s->set_color(0x00FF00);
    s->draw();
    // Red gone, green kept, blue gone.
    EXPECT_EQ(s->framePixels->getPixel32(5, 2), 0xFF000200u);
    // The shared graphic is untouched.
    EXPECT_EQ(g->get_bitmap()->getPixel32(5, 2), gridPixel(5, 2));

    // Not dirty: a change to the graphic stays unseen until forced.
    g->get_bitmap()->setPixel32(0, 0, 0xFF0000FF);
    s->drawFrame();
    EXPECT_EQ(s->framePixels->getPixel32(0, 0), 0xFF000000u);
    s->drawFrame(true);
    EXPECT_EQ(s->framePixels->getPixel32(0, 0), 0xFF000000u | 0);
    // Going back to white raises dirty, so the plain drawFrame below repaints and the changed blue
    // pixel shows untinted.
    s->set_color(0xFFFFFF);
    s->drawFrame();
    EXPECT_EQ(s->framePixels->getPixel32(0, 0), 0xFF0000FFu);
}

// A fully transparent sprite is skipped before any repainting. dirty has to survive that, so that
// the pending change is painted once the sprite becomes visible again.
TEST_F(KtSpriteDrawTest, ZeroAlphaIsNotDrawnNorRebuilt) {
    auto s = sprite(10, 10);
    s->set_alpha(0);
    ASSERT_TRUE(s->dirty);
    s->draw();
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_TRUE(s->dirty);
}

// ---- blitting draws ----

TEST_F(KtSpriteDrawTest, BlitPixelPerfectSpriteIsCopied) {
    camera->pixelPerfectRender = true;
    camera->scroll->set(2, 3);
    // The fractions are chosen to tell flooring from rounding: 7.7 has to give 7, where rounding
    // would give 8.
    auto s = sprite(10.7, 20.2);
    s->offset->set(1, 1);
    s->antialiasing = true;
    s->set_color(0x00FF00);
    s->draw();
    ASSERT_EQ(recorder->calls.size(), 1u);
    const auto& call = recorder->calls[0];
    EXPECT_TRUE(call.simple);
    EXPECT_EQ(call.frame, s->drawnFrame());
    EXPECT_EQ(call.pixels, s->framePixels);
    ASSERT_TRUE(call.sourceRect);
    EXPECT_EQ(*call.sourceRect, platform::Rectangle(0, 0, 8, 8));
    // 10.7 - 2 - 1 = 7.7 -> 7; 20.2 - 3 - 1 = 16.2 -> 16.
    EXPECT_EQ(call.destPoint, platform::Point(7, 16));
    // The camera receives the sprite's own transform by address, not a copy. The sprite's
    // antialiasing flag arrives as the smoothing value.
    EXPECT_EQ(call.transformAddress, s->colorTransform.get());
    ASSERT_TRUE(call.transform);
    EXPECT_EQ(call.transform->redMultiplier, 0);
    EXPECT_FALSE(call.blend);
    EXPECT_TRUE(call.smoothing);
    EXPECT_FALSE(call.shader);
}

// The plain copy can't turn, scale or blend, so any of these sends the sprite to the matrix draw,
// even when the camera asks for pixel-perfect rendering.
TEST_F(KtSpriteDrawTest, WhatSwitchesBlittingToTheMatrixDraw) {
    camera->pixelPerfectRender = true;
    struct Case {
        const char* what;
        double angle, baked, sx;
        std::optional<platform::BlendMode> blend;
        std::optional<bool> ownPixelPerfect;
        bool simple;
    };
    // With baked rotation the turn is already in the pixels, so an angle of 30 still allows a
    // copy. The sprite's own flag, when set, wins over the camera's, and here false beats true.
    for (Case c : {Case{"plain", 0, 0, 1, std::nullopt, std::nullopt, true},
                   Case{"turned", 0.5, 0, 1, std::nullopt, std::nullopt, false},
                   Case{"turned but baked", 30, 10, 1, std::nullopt, std::nullopt, true},
                   Case{"scaled", 0, 0, 2, std::nullopt, std::nullopt, false},
                   Case{"blended", 0, 0, 1, platform::BlendMode::ADD, std::nullopt, false},
                   Case{"own flag off", 0, 0, 1, std::nullopt, false, false}}) {
        // The camera keeps its calls between cases, so they are cleared for the size check and
        // calls[0] to refer to this sprite.
        recorder->calls.clear();
        auto s = sprite(40, 40);
        s->set_angle(c.angle);
        s->bakedRotationAngle = c.baked;
        s->scale->set(c.sx, 1);
        s->set_blend(c.blend);
        s->pixelPerfectRender = c.ownPixelPerfect;
        s->draw();
        ASSERT_EQ(recorder->calls.size(), 1u) << c.what;
        EXPECT_EQ(recorder->calls[0].simple, c.simple) << c.what;
        EXPECT_EQ(recorder->calls[0].blend, c.blend) << c.what;
    }
    // Without a camera only the sprite's own flag counts.
    auto s = sprite(0, 0);
    EXPECT_FALSE(s->isSimpleRenderBlit());
    s->pixelPerfectRender = true;
    EXPECT_TRUE(s->isSimpleRenderBlit());
}

// The first matrix column shows where the sprite's x axis goes: scaled to length 2, then turned
// from right to down, which gives a = 0 and b = 2.
TEST_F(KtSpriteDrawTest, BlitMatrixIsOriginScaleTurnAndPosition) {
    auto s = sprite(10, 20, 8, 4);
    s->scale->set(2, 1);
    s->set_angle(90);
    s->offset->set(1, 2);
    s->draw();
    ASSERT_EQ(recorder->calls.size(), 1u);
    const auto& call = recorder->calls[0];
    EXPECT_FALSE(call.simple);
    EXPECT_EQ(call.pixels, s->framePixels);
    // Origin (4, 2): (-4, -2), x2 on x: (-8, -2), turned: (2, -8),
    // then + position - offset + origin = (10 - 1 + 4, 20 - 2 + 2).
    expectMatrix(call.matrix, 0, 2, -1, 0, 15, 12);
}

TEST_F(KtSpriteDrawTest, PixelPerfectMatrixTranslationIsFloored) {
    auto s = sprite(10.7, -0.2);
    // With the origin at (0, 0) the translation is the position alone, so 10.7 becomes 10 and -0.2
    // becomes -1. Cutting off the fraction would give 0 for the second. The scale of 2 is what
    // forces a matrix draw here.
    s->origin->set(0, 0);
    s->scale->set(2, 2);
    s->pixelPerfectRender = true;
    s->draw();
    ASSERT_EQ(recorder->calls.size(), 1u);
    EXPECT_FALSE(recorder->calls[0].simple);
    expectMatrix(recorder->calls[0].matrix, 2, 0, 0, 2, 10, -1);
}

// The clip starts at 20 while the frame ends at 8, so nothing is left. The frame becomes an empty
// one, and draw leaves the camera alone instead of sending a draw of no size.
TEST_F(KtSpriteDrawTest, ClipOutsideTheFrameDrawsNothing) {
    auto s = sprite(10, 10);
    KtRect* clip = KtRect::get(20, 20, 5, 5);
    s->set_clipRect(clip);
    EXPECT_EQ(s->drawnFrame()->type, KtFrame::EMPTY);
    s->draw();
    EXPECT_TRUE(recorder->calls.empty());
    // The clip comes from the rectangle pool and stays the caller's, so it goes back here, after
    // the last draw that uses it.
    clip->put();
}

TEST_F(KtSpriteDrawTest, DrawingTakesNothingFromThePools) {
    auto s = sprite(10, 10);
    s->set_angle(30);
    // One draw before counting lets anything set up on first use settle, so the loop measures
    // repeated drawing alone.
    s->draw();
    size_t points = KtPoint::pool().inUse(), rects = KtRect::pool().inUse();
    for (int i = 0; i < 5; ++i) {
        // Angle and colour change in the loop so that each draw has real work: new sines and
        // cosines, and a repaint with a new tint.
        s->set_angle(30 + i);
        s->set_color(0x100000u * i);
        s->draw();
    }
    EXPECT_EQ(KtPoint::pool().inUse(), points);
    EXPECT_EQ(KtRect::pool().inUse(), rects);
    EXPECT_EQ(recorder->calls.size(), 6u);
}

// Five cameras and a null entry share the default list. Invisible and non-existing cameras are
// passed over, the null is stepped over, and the one scrolled by 500 would have the sprite at
// -490, outside its view.
TEST_F(KtSpriteDrawTest, EachVisibleExistingCameraThatSeesTheSprite) {
    auto second = addCamera(make<RecordingCamera>(0, 0, 100, 100));
    auto hidden = addCamera(make<RecordingCamera>(0, 0, 100, 100));
    hidden->set_visible(false);
    auto gone = addCamera(make<RecordingCamera>(0, 0, 100, 100));
    gone->set_exists(false);
    auto elsewhere = addCamera(make<RecordingCamera>(0, 0, 100, 100));
    elsewhere->scroll->set(500, 0);
    KtCamera::_defaultCameras->push_back(nullptr);
    auto s = sprite(10, 10);
    s->draw();
    EXPECT_EQ(recorder->calls.size(), 1u);
    EXPECT_EQ(second->calls.size(), 1u);
    EXPECT_TRUE(hidden->calls.empty());
    EXPECT_TRUE(gone->calls.empty());
    EXPECT_TRUE(elsewhere->calls.empty());

    // A sprite's own list replaces the defaults.
    auto own = std::make_shared<KtCameraList>(KtCameraList{second});
    s->set_cameras(own);
    s->draw();
    EXPECT_EQ(recorder->calls.size(), 1u);
    EXPECT_EQ(second->calls.size(), 2u);
}

// Each flag is one reversal, and two reversals cancel. The frame's own flag appears on both sides
// of the comparison and drops out, which leaves sprite against animation.
TEST_F(KtSpriteDrawTest, FlipsOfSpriteFrameAndAnimationCancel) {
    useQuads();
    auto g = gridGraphic(8, 4, "grid");
    auto s = make<KtSprite>(0.0, 0.0, KtGraphicSource(g));
    s->origin->set(0, 0);
    struct Case { bool sprite, frame, anim, mirrored; };
    for (Case c : {Case{false, false, false, false}, Case{true, false, false, true}, Case{true, false, true, false},
                   Case{true, true, false, false}, Case{false, true, true, false}, Case{true, true, true, true}}) {
        recorder->calls.clear();
        s->set_flipX(c.sprite);
        s->drawnFrame()->flipX = c.frame;
        s->animation->_curAnim = c.anim ? std::make_shared<KtAnimation>(s->animation.get(), "walk",
                                                                        std::vector<int32_t>{0}, 0, true, true)
                                        : nullptr;
        s->draw();
        ASSERT_EQ(recorder->calls.size(), 1u);
        // The frame mirrors where the flag it gets differs from its own.
        bool handed = c.sprite != c.frame;
        if (c.anim) handed = !handed;
        bool mirrored = handed != c.frame;
        const KtMatrix& m = recorder->calls[0].matrix;
        // A negative a means that the x axis runs backwards, which is how a mirrored quad shows in
        // its matrix.
        EXPECT_EQ(m.a < 0, mirrored) << c.sprite << c.frame << c.anim;
        EXPECT_EQ(c.sprite != c.anim, mirrored) << "sprite and animation flips cancel";
    }
    s->animation->_curAnim = nullptr;
}

// ---- quads ----

TEST_F(KtSpriteDrawTest, QuadsAlwaysDrawThroughTheMatrixFromTheGraphic) {
    useQuads();
    // Pixel-perfect rendering, which would allow a plain copy when blitting, makes no difference
    // in this mode.
    camera->pixelPerfectRender = true;
    auto g = gridGraphic(32, 8, "sheet");
    auto s = make<KtSprite>(10.0, 20.0);
    s->loadGraphic(g, true, 8, 8);
    EXPECT_FALSE(s->get_useFramePixels());
    // The sheet is cut into cells 8 wide, so frame 2 starts at x 2 * 8 = 16, the value checked on
    // the recorded frame.
    s->animation->set_frameIndex(2);
    s->shader = std::make_shared<KtGraphicsShader>();
    s->set_blend(platform::BlendMode::MULTIPLY);
    s->set_alpha(0.5);
    s->draw();
    ASSERT_EQ(recorder->calls.size(), 1u);
    const auto& call = recorder->calls[0];
    EXPECT_FALSE(call.simple);
    EXPECT_FALSE(call.pixels) << "no frame pixels are built for quads";
    EXPECT_FALSE(s->framePixels);
    EXPECT_EQ(call.frame, s->drawnFrame());
    EXPECT_EQ(call.frame->parent.lock(), g);
    EXPECT_EQ(call.frame->get_frame()->x, 16);
    EXPECT_EQ(call.shader, s->shader);
    EXPECT_EQ(call.blend, platform::BlendMode::MULTIPLY);
    ASSERT_TRUE(call.transform);
    EXPECT_EQ(call.transform->alphaMultiplier, 0.5);
    // Region coordinates (from 0) through origin (4, 4) and back to the position.
    expectMatrix(call.matrix, 1, 0, 0, 1, 10, 20);
}

TEST_F(KtSpriteDrawTest, QuadMatrixTurnsAndScales) {
    useQuads();
    auto s = sprite(10, 20, 8, 8);
    s->scale->set(2, 1);
    s->set_angle(90);
    s->draw();
    ASSERT_EQ(recorder->calls.size(), 1u);
    // Origin (4, 4): (-4, -4) -> (-8, -4) -> turned (4, -8) -> + (14, 24).
    expectMatrix(recorder->calls[0].matrix, 0, 2, -1, 0, 18, 16);
    // The angle is cached: a second draw at the same angle gives the same matrix.
    recorder->calls.clear();
    s->draw();
    expectMatrix(recorder->calls[0].matrix, 0, 2, -1, 0, 18, 16);
    // A new angle has to replace the cached sine and cosine. At 180 degrees (-8, -4) becomes (8,
    // 4), and adding (14, 24) gives (22, 28).
    s->set_angle(180);
    recorder->calls.clear();
    s->draw();
    expectMatrix(recorder->calls[0].matrix, -2, 0, 0, -1, 22, 28);
}

// Painting framePixels and drawing from them are separate steps. drawFrame fills the bitmap but
// creates no frame graphic; set_useFramePixels(true) wraps the bitmap in one and makes it the
// source of the drawn frame.
TEST_F(KtSpriteDrawTest, QuadsBuildFramePixelsOnRequestAndDrawFromThemWhenAsked) {
    useQuads();
    auto g = gridGraphic(8, 4, "grid");
    auto s = make<KtSprite>(0.0, 0.0, KtGraphicSource(g));
    EXPECT_FALSE(s->framePixels);
    s->drawFrame();
    ASSERT_TRUE(s->framePixels);
    EXPECT_FALSE(s->dirty);
    EXPECT_EQ(s->framePixels->getPixel32(7, 3), gridPixel(7, 3));
    EXPECT_FALSE(s->frameGraphic());
    // With quads drawFrame always repaints, dirty or not.
    g->get_bitmap()->setPixel32(7, 3, 0xFF0000FF);
    s->drawFrame();
    EXPECT_EQ(s->framePixels->getPixel32(7, 3), 0xFF0000FFu);
    g->get_bitmap()->setPixel32(7, 3, gridPixel(7, 3));

    // Magenta keeps red and blue and removes green. The pixel at (3, 1) therefore keeps its red 3
    // and blue 0x80 and loses its green 1.
    s->set_color(0xFF00FF);
    s->set_useFramePixels(true);
    ASSERT_TRUE(s->frameGraphic());
    EXPECT_EQ(s->frameGraphic()->get_bitmap(), s->framePixels);
    EXPECT_FALSE(s->frameGraphic()->key) << "outside the cache";
    EXPECT_EQ(s->drawnFrame()->parent.lock(), s->frameGraphic());
    EXPECT_EQ(s->framePixels->getPixel32(3, 1), 0xFF030080u);
    s->draw();
    ASSERT_EQ(recorder->calls.size(), 1u);
    EXPECT_EQ(recorder->calls[0].frame->parent.lock(), s->frameGraphic());

    // The painted copy is the sprite's own: the graphic's frame still cuts
    // from the graphic.
    EXPECT_EQ(s->get_frame()->parent.lock(), g);
    // A new frame drops the frame graphic again.
    s->set_frame(s->get_frame());
    EXPECT_FALSE(s->frameGraphic());
    EXPECT_EQ(s->drawnFrame()->parent.lock(), g);
    s->set_useFramePixels(false);
    EXPECT_FALSE(s->get_useFramePixels());
}

// Blitting depends on framePixels, so the setter ignores false in this mode and returns the value
// that is really in force, true.
TEST_F(KtSpriteDrawTest, BlittingKeepsUseFramePixels) {
    auto s = sprite(0, 0);
    EXPECT_TRUE(s->set_useFramePixels(false));
    EXPECT_TRUE(s->get_useFramePixels());
}

// A subclass draws through the general path; a plain sprite through its own.
class GeneralPathSprite : public KtSprite {};

// A plain KtSprite has a shorter way to draw its quad, and this test holds it to the result of the
// general one. The same values go to both and the recorded calls are compared, so a change to
// culling or placement in one path has to be made in the other too.
TEST_F(KtSpriteDrawTest, APlainSpriteCullsAndPlacesItsQuadAsTheGeneralPathDoes) {
    useQuads();
    struct Case {
        const char* what;
        double x, y, scaleX, scaleY, originX, originY, offsetX, offsetY, scrollX, scrollY, factorX, factorY;
        bool pixelPosition;
        std::optional<bool> pixelRender;
        bool flipX;
    };
    const Case cases[] = {
        {"at rest", 10, 20, 1, 1, 4, 4, 0, 0, 0, 0, 1, 1, false, std::nullopt, false},
        {"fractional, pixel-perfect position", 10.6, 20.4, 1, 1, 4, 4, 0, 0, 0, 0, 1, 1, true, std::nullopt, false},
        {"scaled and mirrored", 30, 40, -2, 0.5, 3, 1, 2, -1, 0, 0, 1, 1, false, std::nullopt, true},
        {"scrolled with factors", 50, 60, 1.5, 1.5, 4, 4, 1, 1, 12.7, -8.2, 0.5, 2, false, std::nullopt, false},
        {"pixel-perfect render", 50.5, 60.5, 1, 1, 4, 4, 0.25, 0.75, 3.3, 1.1, 1, 1, false, true, false},
        {"just off the left edge", -8, 20, 1, 1, 4, 4, 0, 0, 0, 0, 1, 1, false, std::nullopt, false},
        {"just on at the left edge", -7.5, 20, 1, 1, 4, 4, 0, 0, 0, 0, 1, 1, false, std::nullopt, false},
        {"a fraction of scroll is not culled", -7.6, 20, 1, 1, 4, 4, 0, 0, 0.5, 0, 1, 1, false, std::nullopt, false},
        {"scrolled off", 10, 20, 1, 1, 4, 4, 0, 0, 200, 0, 1, 1, false, std::nullopt, false},
        {"below the view", 10, 100, 1, 1, 4, 4, 0, 0, 0, 0, 1, 1, false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        // Index 0 holds the plain sprite's calls and index 1 the subclass's.
        std::vector<RecordingCamera::Call> drawn[2];
        for (int general = 0; general < 2; ++general) {
            std::shared_ptr<KtSprite> s = general ? make<GeneralPathSprite>() : make<KtSprite>();
            s->makeGraphic(8, 8, 0xFFFFFFFF);
            s->set_x(c.x);
            s->set_y(c.y);
            s->scale->set(c.scaleX, c.scaleY);
            s->origin->set(c.originX, c.originY);
            s->offset->set(c.offsetX, c.offsetY);
            s->scrollFactor->set(c.factorX, c.factorY);
            s->pixelPerfectPosition = c.pixelPosition;
            s->pixelPerfectRender = c.pixelRender;
            s->set_flipX(c.flipX);
            // Scroll belongs to the shared camera, so it is set again for each draw and put back
            // to zero after the last case.
            recorder->scroll->set(c.scrollX, c.scrollY);
            recorder->calls.clear();
            s->draw();
            drawn[general] = recorder->calls;
            s->destroy();
        }
        // Both paths must agree on whether the sprite is drawn at all. If both skip it there is no
        // matrix to compare, and the case ends on the next line.
        ASSERT_EQ(drawn[0].size(), drawn[1].size()) << c.what;
        if (drawn[0].empty()) continue;
        const KtMatrix& plain = drawn[0][0].matrix;
        const KtMatrix& general = drawn[1][0].matrix;
        // Exact equality is intended here, without a tolerance: the two paths have to do their
        // arithmetic so that even the last bit agrees.
        EXPECT_EQ(plain.a, general.a) << c.what;
        EXPECT_EQ(plain.b, general.b) << c.what;
        EXPECT_EQ(plain.c, general.c) << c.what;
        EXPECT_EQ(plain.d, general.d) << c.what;
        EXPECT_EQ(plain.tx, general.tx) << c.what;
        EXPECT_EQ(plain.ty, general.ty) << c.what;
        EXPECT_EQ(drawn[0][0].transformAddress != nullptr, drawn[1][0].transformAddress != nullptr) << c.what;
    }
    recorder->scroll->set(0, 0);
}

// ---- stamping ----

TEST_F(KtSpriteDrawTest, StampCopiesIntoTheFrameRegionOfTheSheet) {
    auto sheet = platform::BitmapData::create(32, 8, true, 0);
    auto target = make<KtSprite>();
    target->loadGraphic(sheet, true, 8, 8);
    // Frame 2 starts at x 16 of the sheet, so a stamp at (5, 5) lands at (21, 5). The brush's
    // position and offset play no part.
    target->animation->set_frameIndex(2);
    target->pixelPerfectRender = true;
    auto brush = sprite(50, 50, 10, 10, 0xFFFF0000);
    brush->offset->set(3, 3);
    target->stamp(brush.get(), 5, 5);
    auto pixels = target->get_pixels();
    EXPECT_EQ(pixels->getPixel32(21, 5), 0xFFFF0000u);
    // The brush is 10 wide and covers x 21..30, beyond the frame's last column at 23. The stamp is
    // limited by the sheet, not by the frame, so it can reach into the next cell.
    EXPECT_EQ(pixels->getPixel32(30, 7), 0xFFFF0000u);
    EXPECT_EQ(pixels->getPixel32(31, 7), 0u);
    EXPECT_EQ(pixels->getPixel32(20, 5), 0u);
    EXPECT_EQ(pixels->getPixel32(21, 4), 0u);
    // The target's frame pixels were rebuilt from the stamped sheet.
    EXPECT_FALSE(target->dirty);
    EXPECT_EQ(target->framePixels->getPixel32(5, 5), 0xFFFF0000u);
    EXPECT_EQ(target->framePixels->getPixel32(4, 5), 0u);
}

TEST_F(KtSpriteDrawTest, StampOfATurnedScaledBrushInPixels) {
    // The brush is turned and scaled, so it needs the matrix way whatever the target's own flag
    // says, and both settings must give the same pixels.
    for (bool targetSimple : {false, true}) {
        auto target = make<KtSprite>();
        target->makeGraphic(32, 32, 0, true);
        target->pixelPerfectRender = targetSimple;
        auto brush = sprite(0, 0, 4, 2, 0xFFFF0000);
        brush->scale->set(2, 2);
        brush->set_angle(90);
        target->stamp(brush.get(), 10, 10);
        auto p = target->get_pixels();
        // 8 x 4 after scaling, turned about its centre (12, 11): x 10..13, y 7..14.
        for (auto [x, y] : {std::pair{10, 7}, std::pair{13, 7}, std::pair{10, 14}, std::pair{13, 14}})
            EXPECT_EQ(p->getPixel32(x, y), 0xFFFF0000u) << x << "," << y << " simple " << targetSimple;
        // These points lie one pixel outside the left, right, top and bottom edges, so a shift of
        // the result by one shows up.
        for (auto [x, y] : {std::pair{9, 10}, std::pair{14, 10}, std::pair{12, 6}, std::pair{12, 15}})
            EXPECT_EQ(p->getPixel32(x, y), 0u) << x << "," << y << " simple " << targetSimple;
    }
}

// In this mode stamp changes the graphic and leaves the target's framePixels as they were, so the
// old bitmap still holds 0 at (3, 3) and dirty stays false. Code that reads framePixels afterwards
// has to repaint first.
TEST_F(KtSpriteDrawTest, StampWithQuadsLeavesTheTargetFramePixels) {
    useQuads();
    auto target = make<KtSprite>();
    target->makeGraphic(8, 8, 0, true);
    target->drawFrame();
    ASSERT_FALSE(target->dirty);
    auto brush = sprite(0, 0, 2, 2, 0xFF00FF00);
    target->stamp(brush.get(), 3, 3);
    EXPECT_EQ(target->get_pixels()->getPixel32(3, 3), 0xFF00FF00u);
    EXPECT_FALSE(target->dirty);
    EXPECT_EQ(target->framePixels->getPixel32(3, 3), 0u);
    EXPECT_TRUE(brush->framePixels) << "the brush was painted for the stamp";
}

TEST_F(KtSpriteDrawTest, StampPaintsTheBrushFlipsAndTint) {
    auto target = make<KtSprite>();
    target->makeGraphic(8, 4, 0, true);
    auto brush = make<KtSprite>(0.0, 0.0, KtGraphicSource(gridGraphic(8, 4, "grid")));
    brush->set_flipX(true);
    // The pending flip and tint must be painted before the copy, so stamp updates the brush first
    // and its dirty flag ends up false. Blue alone passes the tint, which leaves 0x80 in the
    // result.
    brush->set_color(0x0000FF);
    target->stamp(brush.get());
    EXPECT_EQ(target->get_pixels()->getPixel32(0, 0), 0xFF000080u);
    EXPECT_FALSE(brush->dirty);
}

// The brush is painted before the graphics are checked, so it is clean even though the call fails.
// A null brush gives the same exception type and not a crash.
TEST_F(KtSpriteDrawTest, StampWithoutGraphicsThrowsAfterTheBrushIsPainted) {
    auto target = make<KtSprite>();
    auto brush = sprite(0, 0, 4, 4);
    brush->set_color(0xFF0000);
    try {
        target->stamp(brush.get());
        FAIL() << "no throw";
    } catch (const KtError& e) {
        EXPECT_STREQ(e.what(), "Cannot stamp to or from a KtSprite with no graphics.");
    }
    EXPECT_FALSE(brush->dirty);
    auto other = sprite(0, 0);
    EXPECT_THROW(other->stamp(nullptr), KtError);
}

// ---- pixels ----

TEST_F(KtSpriteDrawTest, GetPixelAtReadsTheFrameUnderAWorldPoint) {
    auto s = make<KtSprite>(10.0, 10.0, KtGraphicSource(gridGraphic(8, 4, "grid")));
    struct Case { double x, y; std::optional<uint32_t> pixel; };
    const double inf = std::numeric_limits<double>::infinity();
    for (Case c : {Case{13, 12, gridPixel(3, 2)}, Case{10, 10, gridPixel(0, 0)}, Case{17.9, 13.9, gridPixel(7, 3)},
                   // The inclusive far edges are inside the frame but outside the bitmap.
                   Case{18, 10, 0u}, Case{10, 14, 0u}, Case{18, 14, 0u},
                   Case{18.01, 10, std::nullopt}, Case{9.99, 10, std::nullopt}, Case{10, 9.5, std::nullopt},
                   Case{std::nan(""), 10, std::nullopt}, Case{10, std::nan(""), std::nullopt},
                   Case{inf, 10, std::nullopt}, Case{-inf, 10, std::nullopt}, Case{1e300, 1e300, std::nullopt}}) {
        EXPECT_EQ(s->getPixelAt(KtPoint::weak(c.x, c.y)), c.pixel) << c.x << "," << c.y;
    }
    // The world point is taken through the camera's scroll.
    camera->scroll->set(-5, 0);
    // With a scroll factor of 0 the sprite stays at 10 on screen, while the world point 8 moves to
    // 8 + 5 = 13. The difference is 3, so column 3 is read.
    s->scrollFactor->set(0, 0);
    EXPECT_EQ(s->getPixelAt(KtPoint::weak(8, 12)), gridPixel(3, 2));
}

TEST_F(KtSpriteDrawTest, GetPixelAtUndoesScaleAndTurn) {
    auto s = make<KtSprite>(10.0, 10.0, KtGraphicSource(gridGraphic(8, 4, "grid")));
    s->scale->set(2, 2);
    // Origin (4, 2): world (17, 13) is frame (5.5, 2.5).
    EXPECT_EQ(s->getPixelAt(KtPoint::weak(17, 13)), gridPixel(5, 2));
    s->scale->set(1, 1);
    // The point is (0.5, 2.5) from the centre. Turned back a quarter that is (2.5, -0.5), and
    // adding the origin (4, 2) gives (6.5, 1.5).
    s->set_angle(90);
    // Turned a quarter about (14, 12): frame (6.5, 1.5) is drawn at world (14.5, 14.5).
    EXPECT_EQ(s->getPixelAt(KtPoint::weak(14.5, 14.5)), gridPixel(6, 1));
    // Unturned, a whole-pixel point reads its own pixel: no polar round trip
    // that would leave 0.9999999999999997 and truncate to the pixel before.
    s->set_angle(0);
    s->origin->set(0, 0);
    EXPECT_EQ(s->getPixelAt(KtPoint::weak(15, 11)), gridPixel(5, 1));
    EXPECT_EQ(s->getPixelAt(KtPoint::weak(13, 13)), gridPixel(3, 3));
    // A zero scale maps every point to no pixel.
    s->set_angle(0);
    s->scale->set(0, 1);
    EXPECT_EQ(s->getPixelAt(KtPoint::weak(13, 12)), std::nullopt);
}

// The points are given up in three ways: a hit, a miss and a call through pixelsOverlapPoint. An
// early return on the miss must release its point too, or the count would grow.
TEST_F(KtSpriteDrawTest, WeakPointsGoBackToThePool) {
    auto s = sprite(0, 0);
    size_t before = KtPoint::pool().inUse();
    s->getPixelAt(KtPoint::weak(1, 1));
    s->getPixelAt(KtPoint::weak(-100, 1));
    s->pixelsOverlapPoint(KtPoint::weak(1, 1));
    EXPECT_EQ(KtPoint::pool().inUse(), before);
}

// An opacity of 0.99 lowers alpha to about 252, which is no longer enough for the default
// threshold but is for 0x80. A point outside the frame fails even with a threshold of 0.
TEST_F(KtSpriteDrawTest, PixelsOverlapPointWeighsAlpha) {
    auto s = sprite(0, 0, 4, 4, 0xFFFFFFFF);
    EXPECT_TRUE(s->pixelsOverlapPoint(KtPoint::weak(1, 1)));
    s->set_alpha(0.99);
    EXPECT_FALSE(s->pixelsOverlapPoint(KtPoint::weak(1, 1)));
    EXPECT_TRUE(s->pixelsOverlapPoint(KtPoint::weak(1, 1), 0x80));
    EXPECT_FALSE(s->pixelsOverlapPoint(KtPoint::weak(10, 1), 0));
}

// No draw has happened, so the first read has to paint framePixels itself.
TEST_F(KtSpriteDrawTest, QuadsBuildFramePixelsForAPixelRead) {
    useQuads();
    auto s = make<KtSprite>(0.0, 0.0, KtGraphicSource(gridGraphic(8, 4, "grid")));
    ASSERT_FALSE(s->framePixels);
    EXPECT_EQ(s->getPixelAt(KtPoint::weak(2, 3)), gridPixel(2, 3));
    EXPECT_TRUE(s->framePixels);
    // The far corner (8, 4) counts as inside the frame, so the result holds a value and may be
    // dereferenced; that value is the 0 read outside the bitmap.
    EXPECT_EQ(alphaOf(*s->getPixelAt(KtPoint::weak(8, 4))), 0u);
}
