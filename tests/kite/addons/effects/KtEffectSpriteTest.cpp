/*
 * Checks a sprite that shows another sprite's frame after passing it through a list of effects.
 * Each test builds a target, wraps it with effectSprite() or make, and mostly calls frame() to run
 * an update and a draw, then looks at the resulting picture, its offset and the effects. Real
 * outlines test size, position and reuse of the picture, while a counting effect shows which calls
 * reach an effect. The target itself is not put into the state, so what happens to it comes
 * through the effect sprite.
 */
#include "kite/addons/effects/chainable/KtEffectSprite.h"

#include "kite/addons/effects/chainable/KtOutlineEffect.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"

#include "../../ui/ButtonGameFixture.h"

using namespace kite;

namespace {

// Counts what is asked of it; returns the bitmap it is given, moved by (3, 4).
class CountingEffect : public IKtEffect {
public:
    int updates = 0, applies = 0, destroys = 0;
    // The offset point comes from the pool and goes back in the destructor, so destroy() can
    // merely count and the point stays valid until the effect is gone.
    CountingEffect() { offset = KtPoint::get(3, 4); }
    ~CountingEffect() override { KtDestroyUtil::put(offset); }
    void update(double) override { ++updates; }
    platform::BitmapDataPtr apply(const platform::BitmapDataPtr& bitmap) override {
        ++applies;
        return bitmap;
    }
    void destroy() override { ++destroys; }
};

// Gives each test a fresh opaque 100 x 50 target. effectSprite() places the wrapper at (200, 100),
// from which the expected screen positions are worked out.
class KtEffectSpriteTest : public ButtonGameFixture {
protected:
    std::shared_ptr<KtSprite> target;
    void SetUp() override {
        ButtonGameFixture::SetUp();
        target = make<KtSprite>();
        target->makeGraphic(100, 50, 0xFF3050A0, true);
    }
    std::shared_ptr<KtEffectSprite> effectSprite(std::vector<IKtEffectPtr> effects) {
        auto s = add(make<KtEffectSprite>(target, std::move(effects)));
        s->setPosition(200, 100);
        return s;
    }
};

} // namespace

TEST_F(KtEffectSpriteTest, ConstructedAtTheOriginWithoutAGraphicAndWithItsTarget) {
    auto s = make<KtEffectSprite>(target);
    EXPECT_TRUE(s->effectsEnabled);
    EXPECT_TRUE(s->updateTargetAnimation);
    EXPECT_EQ(s->target, target);
    EXPECT_TRUE(s->effects.empty());
    EXPECT_DOUBLE_EQ(s->get_x(), 0);
    // No frame has been drawn, and the picture is made by drawing, not by the constructor.
    EXPECT_FALSE(s->get_graphic());
    EXPECT_DOUBLE_EQ(s->effectOffset()->get_x(), 0);
}

// A 100 x 50 frame under a 20-pixel outline: 140 x 90, drawn 20 pixels up
// and to the left of the sprite's own position.
TEST_F(KtEffectSpriteTest, AnOutlineMakesTheFrameLargerAndMovesItUpAndLeft) {
    auto outline = std::make_shared<KtOutlineEffect>(KtOutlineMode::NORMAL, 0xFFFFFFFF, 20);
    auto s = effectSprite({outline});
    frame();
    ASSERT_TRUE(s->get_pixels());
    EXPECT_EQ(s->get_pixels()->width(), 140);
    EXPECT_EQ(s->get_pixels()->height(), 90);
    EXPECT_EQ(s->frameWidth, 140);
    EXPECT_DOUBLE_EQ(s->effectOffset()->get_x(), -20);
    EXPECT_DOUBLE_EQ(s->effectOffset()->get_y(), -20);
    KtPoint p;
    s->getScreenPosition(&p, KtG::camera.get());
    // The effect offset is added to the position: 200 - 20 = 180 and 100 - 20 = 80. The sprite's
    // own x and y are not what moves.
    EXPECT_DOUBLE_EQ(p.get_x(), 180);
    EXPECT_DOUBLE_EQ(p.get_y(), 80);
    // The target's first pixel sits one thickness in from the corner, while (70, 0) belongs to the
    // silhouette copied 20 pixels straight up.
    EXPECT_EQ(s->get_pixels()->getPixel32(20, 20), 0xFF3050A0u);
    EXPECT_EQ(s->get_pixels()->getPixel32(70, 0), 0xFFFFFFFFu);
    // Drawn again: the same size, the outline built once.
    frame();
    EXPECT_EQ(s->get_pixels()->width(), 140);
    EXPECT_FALSE(outline->dirty);
}

// The outline is built from the frame only when dirty: a new colour shows
// once the owner sets dirty, and not before.
TEST_F(KtEffectSpriteTest, TheOutlineIsReappliedOnlyWhenDirty) {
    auto outline = std::make_shared<KtOutlineEffect>(KtOutlineMode::NORMAL, 0xFFFFFFFF, 4);
    auto s = effectSprite({outline});
    frame();
    auto kept = outline->outlinePixels();
    outline->color = 0xFFFF0000;
    frame();
    frame();
    // The same bitmap alone proves little, since a rebuild may reuse it when it is large enough.
    // The corner pixel, still white, shows that no rebuild took place.
    EXPECT_EQ(outline->outlinePixels(), kept);
    EXPECT_EQ(s->get_pixels()->getPixel32(0, 0), 0xFFFFFFFFu);
    outline->dirty = true;
    frame();
    EXPECT_EQ(s->get_pixels()->getPixel32(0, 0), 0xFFFF0000u);
    // This is target pixel (46, 26): the new colour goes into the outline and leaves the target's
    // own pixels alone.
    EXPECT_EQ(s->get_pixels()->getPixel32(50, 30), 0xFF3050A0u);
}

TEST_F(KtEffectSpriteTest, InactiveEffectsAreSkippedByUpdateAndDrawAndTheirOffsetIsNotAdded) {
    auto on = std::make_shared<CountingEffect>();
    auto off = std::make_shared<CountingEffect>();
    off->active = false;
    auto s = effectSprite({on, off});
    frame();
    frame();
    EXPECT_EQ(on->updates, 2);
    EXPECT_EQ(on->applies, 2);
    EXPECT_EQ(off->updates, 0);
    EXPECT_EQ(off->applies, 0);
    EXPECT_DOUBLE_EQ(s->effectOffset()->get_x(), 3);
    EXPECT_DOUBLE_EQ(s->effectOffset()->get_y(), 4);
    // Switching effects off stops both update and apply even for the active effect. Its own offset
    // is still (3, 4), but the sprite's total falls back to 0.
    s->effectsEnabled = false;
    frame();
    EXPECT_EQ(on->updates, 2);
    EXPECT_EQ(on->applies, 2);
    EXPECT_DOUBLE_EQ(s->effectOffset()->get_x(), 0);
}

TEST_F(KtEffectSpriteTest, WithEffectsDisabledItShowsAPlainCopyAtItsOwnPosition) {
    auto outline = std::make_shared<KtOutlineEffect>(KtOutlineMode::NORMAL, 0xFFFFFFFF, 20);
    auto s = effectSprite({outline});
    s->effectsEnabled = false;
    frame();
    ASSERT_TRUE(s->get_pixels());
    EXPECT_EQ(s->get_pixels()->width(), 100);
    EXPECT_EQ(s->get_pixels()->height(), 50);
    // The picture must be a separate bitmap, or changes to it would reach the target's own frame.
    EXPECT_NE(s->get_pixels(), target->framePixels);
    EXPECT_EQ(s->get_pixels()->getPixel32(0, 0), 0xFF3050A0u);
    KtPoint p;
    s->getScreenPosition(&p, KtG::camera.get());
    EXPECT_DOUBLE_EQ(p.get_x(), 200);
    // The same size again: the copy is refreshed in place.
    auto shown = s->get_pixels();
    target->get_pixels()->fillRect(target->get_pixels()->rect(), 0xFF00FF00);
    // Writing to the pixels alone is not enough; dirty asks for framePixels to be built again from
    // them.
    target->dirty = true;
    frame();
    EXPECT_EQ(s->get_pixels(), shown);
    EXPECT_EQ(s->get_pixels()->getPixel32(10, 10), 0xFF00FF00u);
}

TEST_F(KtEffectSpriteTest, ATargetWithoutFramePixelsLeavesThePictureAsItWas) {
    auto s = effectSprite({});
    frame();
    auto shown = s->get_pixels();
    ASSERT_TRUE(shown);
    target->framePixels = nullptr;
    // A dirty target would have its framePixels rebuilt, so the flag is cleared to let the draw
    // meet the null.
    target->dirty = false;
    frame();
    EXPECT_EQ(s->get_pixels(), shown);
}

TEST_F(KtEffectSpriteTest, ItAdvancesTheTargetsAnimationUnlessToldNotTo) {
    target->makeGraphic(40, 10, 0xFFFFFFFF, true);
    // The 40 x 10 strip is cut into four frames of 10 x 10, which the animation's indices 0 to 3
    // need.
    target->loadGraphic(target->get_graphic(), true, 10, 10);
    target->animation->add("run", {0, 1, 2, 3}, 60);
    target->animation->play("run");
    auto s = effectSprite({});
    frame();
    frame();
    int advanced = target->animation->get_frameIndex();
    // The exact index depends on the time each frame takes, so the test asks just for progress and
    // later for standstill.
    EXPECT_GT(advanced, 0);
    s->updateTargetAnimation = false;
    frame();
    frame();
    EXPECT_EQ(target->animation->get_frameIndex(), advanced);
}

TEST_F(KtEffectSpriteTest, DestroyDestroysTheEffectsButNotTheTarget) {
    auto counting = std::make_shared<CountingEffect>();
    auto s = effectSprite({counting});
    frame();
    // Taken out of the state first, so that the state does not go on updating and drawing a
    // destroyed sprite.
    state().remove(s);
    s->destroy();
    EXPECT_EQ(counting->destroys, 1);
    EXPECT_TRUE(s->effects.empty());
    EXPECT_FALSE(s->target);
    EXPECT_EQ(s->effectOffset(), nullptr);
    // The sprite drops its reference to the target but does not destroy it; whoever made the
    // target still owns it.
    EXPECT_TRUE(target->get_exists());
    EXPECT_TRUE(target->get_graphic());
}

// Each draw makes new pictures; the ones it replaces leave the cache.
TEST_F(KtEffectSpriteTest, DrawingAgainAndAgainDoesNotFillTheGraphicCache) {
    auto outline = std::make_shared<KtOutlineEffect>(KtOutlineMode::FAST, 0xFFFFFFFF, 2);
    // The returned pointer is not kept, as the state holds the sprite and goes on drawing it.
    effectSprite({outline});
    frame();
    frame();
    // Measured after two draws, so the graphics needed for normal running are already counted. A
    // draw that left one behind would make the size grow over the next 20.
    size_t cached = KtG::bitmap->size();
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(KtG::bitmap->size(), cached);
}

// An unchanged frame through a built outline: the picture (and its graphic)
// stays from draw to draw, so translucent edges are not drawn over
// themselves again and again. A new frame, a rebuilt outline or another
// thickness makes it anew.
TEST_F(KtEffectSpriteTest, AnUnchangedFrameThroughAStillOutlineKeepsItsPicture) {
    target->get_pixels()->fillRect(platform::Rectangle(0, 0, 100, 50), 0x80FF0000);
    target->dirty = true;
    auto outline = std::make_shared<KtOutlineEffect>(KtOutlineMode::NORMAL, 0xFFFFFFFF, 4);
    auto s = effectSprite({outline});
    frame();
    auto shown = s->get_graphic();
    // Half-transparent red over the silhouette's white: drawn over itself
    // once more it would turn redder.
    uint32_t edge = s->get_pixels()->getPixel32(10, 10);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(s->get_graphic(), shown);
    EXPECT_EQ(s->get_pixels()->getPixel32(10, 10), edge);
    // dirty is not set here. The thickness alone changes the picture's size and offset, so the
    // kept picture no longer fits.
    outline->thickness = 6;
    frame();
    EXPECT_NE(s->get_graphic(), shown);
    EXPECT_DOUBLE_EQ(s->effectOffset()->get_x(), -6);
    shown = s->get_graphic();
    frame();
    EXPECT_EQ(s->get_graphic(), shown);
    target->get_pixels()->fillRect(platform::Rectangle(0, 0, 10, 10), 0xFF00FF00);
    target->dirty = true;
    frame();
    EXPECT_NE(s->get_graphic(), shown);
    s->effectsEnabled = false;
    frame();
    // With the outline off, the picture shrinks from 112 x 62 back to the plain 100 x 50 copy.
    EXPECT_EQ(s->get_pixels()->width(), 100);
    EXPECT_DOUBLE_EQ(s->effectOffset()->get_x(), 0);
}
