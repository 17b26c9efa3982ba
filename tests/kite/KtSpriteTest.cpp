/*
 * Checks KtSprite end to end: loading a graphic, cutting it into frames, sizing the hit box,
 * choosing the drawn frame, placing it on screen and giving everything back on destroy. Tests
 * build sprites with the fixture's make, drive them through the public methods and read the
 * resulting numbers and pixels. They lean on state the fixture supplies: the camera, the list of
 * logged warnings and the graphic cache, where sprites loading the same image meet. Order matters
 * in places: a new scale reaches the hit box only through updateHitbox, and the test's own clip
 * rectangles go back to the pool after the last check that uses them.
 */
#include "SpriteTestSupport.h"

#include "kite/animation/KtAnimationController.h"
#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/graphics/frames/KtTileFrames.h"

#include <gmock/gmock.h>

#include <cmath>
#include <typeinfo>

using namespace kite;
using sprite_test::SpriteTest;
using ::testing::HasSubstr;

namespace {

// The null check ends only this helper, not the calling test, which carries on with its next line.
void expectPoint(const KtPoint* p, double x, double y) {
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->get_x(), x);
    EXPECT_DOUBLE_EQ(p->get_y(), y);
}

// The tolerance is for bounds that went through rotation, where the sine and cosine of a right
// angle are not exact in floating point.
void expectRect(const KtRect* r, double x, double y, double w, double h) {
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->x, x, 1e-9);
    EXPECT_NEAR(r->y, y, 1e-9);
    EXPECT_NEAR(r->width, w, 1e-9);
    EXPECT_NEAR(r->height, h, 1e-9);
}

// Counts the graphicLoaded calls, and doubles as a derived type for the test that cloning yields a
// plain KtSprite.
class Button : public KtSprite {
public:
    int loaded = 0;
    void graphicLoaded() override { ++loaded; }
};

} // namespace

class KtSpriteTest : public SpriteTest {};

TEST_F(KtSpriteTest, NewSpriteHasNoGraphicAndDefaults) {
    auto s = make<KtSprite>(3.0, 4.0);
    EXPECT_EQ(s->get_x(), 3);
    EXPECT_EQ(s->get_y(), 4);
    EXPECT_FALSE(s->get_graphic());
    EXPECT_FALSE(s->get_frames());
    EXPECT_FALSE(s->get_frame());
    EXPECT_EQ(s->get_numFrames(), 0);
    EXPECT_TRUE(s->animation);
    expectPoint(s->scale, 1, 1);
    expectPoint(s->origin, 0, 0);
    expectPoint(s->offset, 0, 0);
    EXPECT_EQ(s->get_color(), 0xFFFFFFu);
    EXPECT_EQ(s->get_alpha(), 1);
    EXPECT_TRUE(s->get_useFramePixels());
    EXPECT_TRUE(s->dirty);
    EXPECT_EQ(s->kiteType, KtBasic::TYPE_OBJECT);
}

TEST_F(KtSpriteTest, MakeGraphicSizesHitBoxOriginAndOffset) {
    auto s = make<KtSprite>();
    s->makeGraphic(10, 20, 0xFF00FF00);
    EXPECT_EQ(s->frameWidth, 10);
    EXPECT_EQ(s->frameHeight, 20);
    EXPECT_EQ(s->get_width(), 10);
    EXPECT_EQ(s->get_height(), 20);
    // The origin is the middle of the frame: 10 / 2 and 20 / 2.
    expectPoint(s->origin, 5, 10);
    expectPoint(s->offset, 0, 0);
    EXPECT_EQ(s->get_numFrames(), 1);
    ASSERT_TRUE(s->get_graphic());
    EXPECT_EQ(s->get_graphic()->get_useCount(), 1);
    EXPECT_EQ(s->get_pixels(), s->get_graphic()->get_bitmap());
    // (9, 19) is the last pixel of a 10 by 20 bitmap, so this shows that the fill reaches the far
    // corner.
    EXPECT_EQ(s->get_pixels()->getPixel32(9, 19), 0xFF00FF00u);
    // Blitting paints the frame at once.
    ASSERT_TRUE(s->framePixels);
    EXPECT_EQ(s->framePixels->getPixel32(0, 0), 0xFF00FF00u);
}

// The hit box takes the magnitude of the scale, so a mirrored sprite still gets a positive size.
// The offset is half of what the frame lacks to the hit box: (10 - 20) / 2 = -5 and (20 - 40) / 2
// = -10. The origin stays at the middle of the unscaled frame.
TEST_F(KtSpriteTest, ScaledHitBoxStaysCentred) {
    struct Case { double sx, sy; };
    for (Case c : {Case{2, 2}, Case{-2, 2}, Case{2, -2}}) {
        auto s = make<KtSprite>();
        s->makeGraphic(10, 20);
        s->scale->set(c.sx, c.sy);
        s->updateHitbox();
        EXPECT_EQ(s->get_width(), 20) << c.sx << "," << c.sy;
        EXPECT_EQ(s->get_height(), 40);
        expectPoint(s->offset, -5, -10);
        expectPoint(s->origin, 5, 10);
    }
}

TEST_F(KtSpriteTest, LoadGraphicAnimatedAndNot) {
    addImage("strip", 64, 16, 0xFF336699);
    auto animated = make<KtSprite>();
    // With no tile size given, the tiles are squares as high as the graphic: 64 / 16 gives 4
    // frames.
    animated->loadGraphic(std::string("strip"), true);
    EXPECT_EQ(animated->get_numFrames(), 4);
    EXPECT_EQ(animated->frameWidth, 16);
    EXPECT_EQ(animated->frameHeight, 16);
    EXPECT_EQ(animated->get_width(), 16);
    EXPECT_EQ(animated->get_height(), 16);
    expectPoint(animated->origin, 8, 8);
    expectPoint(animated->offset, 0, 0);
    // The axes scale apart: 16 * 0.5 = 8 wide and 16 * 3 = 48 high. The offsets then centre that
    // box on the frame: (16 - 8) / 2 = 4 and (16 - 48) / 2 = -16.
    animated->scale->set(0.5, 3);
    animated->updateHitbox();
    EXPECT_EQ(animated->get_width(), 8);
    EXPECT_EQ(animated->get_height(), 48);
    expectPoint(animated->offset, 4, -16);
    ASSERT_TRUE(std::dynamic_pointer_cast<KtTileFrames>(animated->get_frames()));

    auto still = make<KtSprite>();
    still->loadGraphic(std::string("strip"));
    EXPECT_EQ(still->get_numFrames(), 1);
    EXPECT_EQ(still->frameWidth, 64);
    EXPECT_EQ(still->frameHeight, 16);
    EXPECT_EQ(still->get_frames(), still->get_graphic()->get_imageFrame());
    // Both share the one cached graphic.
    EXPECT_EQ(still->get_graphic(), animated->get_graphic());
    // One use for each of the two sprites, although they cut the graphic differently.
    EXPECT_EQ(still->get_graphic()->get_useCount(), 2);
    EXPECT_TRUE(logged.empty());
}

TEST_F(KtSpriteTest, AnimatedGridsOfOneSizeAreShared) {
    addImage("strip", 64, 16, 0xFF336699);
    auto a = make<KtSprite>();
    a->loadGraphic(std::string("strip"), true, 16, 16);
    auto b = make<KtSprite>();
    // Taken after b is constructed, so the points a sprite owns from birth are not counted and the
    // difference shows just what loadGraphic keeps.
    size_t before = KtPoint::pool().inUse();
    b->loadGraphic(std::string("strip"), true, 16, 16);
    EXPECT_EQ(a->get_frames(), b->get_frames());
    // The unused tile size went back, and the uncut frame is drawn as it is.
    EXPECT_EQ(KtPoint::pool().inUse() - before, 0u);
}

TEST_F(KtSpriteTest, AnUncutFrameIsDrawnItselfAndACutOneFromTheSpritesOwnCopy) {
    auto g = gridGraphic(40, 20, "sheet");
    auto a = make<KtSprite>();
    a->loadGraphic(g, true, 20, 20);
    auto b = make<KtSprite>();
    b->loadGraphic(g, true, 20, 20);
    EXPECT_EQ(a->drawnFrame(), a->get_frame());
    EXPECT_EQ(b->drawnFrame(), a->drawnFrame());

    // A cut is the sprite's own: the frame it was cut from is untouched.
    KtRect* clip = KtRect::get(2, 2, 5, 5);
    // Clipping a must not reach b, which draws the same shared frame. That is why b is still
    // expected to show the full 20 by 20 area.
    a->set_clipRect(clip);
    EXPECT_NE(a->drawnFrame(), a->get_frame());
    expectRect(a->drawnFrame()->get_frame(), 2, 2, 5, 5);
    expectRect(b->drawnFrame()->get_frame(), 0, 0, 20, 20);

    // Destroying a sprite leaves the frames other sprites draw.
    a->destroy();
    b->destroy();
    auto c = make<KtSprite>();
    c->loadGraphic(g, true, 20, 20);
    auto d = make<KtSprite>();
    d->loadGraphic(g, true, 20, 20);
    // c and d share their frames. Were d's destroy to tear down the shared frame, c would lose its
    // type and area here.
    d->destroy();
    EXPECT_EQ(c->drawnFrame()->type, KtFrame::REGULAR);
    expectRect(c->drawnFrame()->get_frame(), 0, 0, 20, 20);
    clip->put();
}

TEST_F(KtSpriteTest, OversizedFrameWarnsAndIsPassedOn) {
    addImage("square", 32, 32, 0xFFFFFFFF);
    auto s = make<KtSprite>();
    // Only the width is passed. The one warning is about that width; the height derived from it is
    // capped silently.
    s->loadGraphic(std::string("square"), true, 64);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_THAT(logged[0], HasSubstr("frameWidth:64 is larger than the graphic's width:32"));
    auto tiles = std::dynamic_pointer_cast<KtTileFrames>(s->get_frames());
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->tileSize->get_x(), 64);
    // The height follows the width and is capped at the graphic's.
    EXPECT_EQ(tiles->tileSize->get_y(), 32);

    logged.clear();
    auto t = make<KtSprite>();
    // The size is checked even when the picture is not cut. The width of 8 fits and gives no
    // warning, and the frame is the whole graphic, 32 high, whatever was asked for.
    t->loadGraphic(std::string("square"), false, 8, 40);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_THAT(logged[0], HasSubstr("frameHeight:40 is larger than the graphic's height:32"));
    EXPECT_EQ(t->frameHeight, 32);
}

TEST_F(KtSpriteTest, MissingAssetLeavesTheSpriteAsItWas) {
    auto s = make<KtSprite>();
    s->makeGraphic(4, 4);
    auto graphic = s->get_graphic();
    // A failed load logs one warning and leaves the graphic, its frames and the frame size in
    // place.
    s->loadGraphic(std::string("no/such.png"));
    EXPECT_EQ(s->get_graphic(), graphic);
    EXPECT_EQ(s->frameWidth, 4);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_THAT(logged[0], HasSubstr("no/such.png"));
}

TEST_F(KtSpriteTest, ConstructorLoadsItsSource) {
    addImage("strip", 64, 16, 0xFF336699);
    auto s = make<KtSprite>(1.0, 2.0, std::string("strip"));
    EXPECT_EQ(s->frameWidth, 64);
    auto shared = make<KtSprite>(0.0, 0.0, s->get_graphic());
    EXPECT_EQ(shared->get_graphic(), s->get_graphic());
    // A source holding a null graphic counts as no source at all: nothing is loaded and nothing is
    // logged.
    auto none = make<KtSprite>(0.0, 0.0, KtGraphicSource(KtGraphicPtr()));
    EXPECT_FALSE(none->get_graphic());
    EXPECT_TRUE(logged.empty());
}

TEST_F(KtSpriteTest, SetGraphicSizeKeepsTheAspectRatio) {
    struct Case { double w, h, sx, sy; };
    // A size of zero or less means "take the other axis's scale": 30 / 10 = 3 serves both axes, as
    // does 40 / 20 = 2. With both sizes given, each axis has its own scale, 20 / 10 = 2 and 10 /
    // 20 = 0.5. With neither, the scale is left at 1.
    for (Case c : {Case{30, 0, 3, 3}, Case{0, 40, 2, 2}, Case{20, 10, 2, 0.5}, Case{0, 0, 1, 1}, Case{-1, -5, 1, 1}}) {
        auto s = make<KtSprite>();
        s->makeGraphic(10, 20);
        s->setGraphicSize(c.w, c.h);
        expectPoint(s->scale, c.sx, c.sy);
        EXPECT_EQ(s->get_width(), 10) << "the hit box is left alone";
    }
}

TEST_F(KtSpriteTest, FrameSizeIsTruncated) {
    auto s = make<KtSprite>();
    s->makeGraphic(20, 20);
    // The test works on a copy, because changing sourceSize on the sprite's own frame would change
    // a frame that belongs to the graphic's collection.
    auto frame = s->get_frame()->copyTo();
    frame->sourceSize->set(10.9, 7.99);
    s->set_frame(frame);
    EXPECT_EQ(s->frameWidth, 10);
    EXPECT_EQ(s->frameHeight, 7);
    // Values no int can hold must still give a defined size: too large saturates at the int32
    // maximum and NaN becomes 0. Passing the same frame again has to read its size anew.
    frame->sourceSize->set(1e300, std::nan(""));
    s->set_frame(frame);
    EXPECT_EQ(s->frameWidth, kInt32Max);
    EXPECT_EQ(s->frameHeight, 0);
    frame->destroy();
}

TEST_F(KtSpriteTest, NullFrameShowsTheFirstOrKeepsTheOld) {
    addImage("strip", 64, 16, 0xFF336699);
    auto s = make<KtSprite>();
    s->loadGraphic(std::string("strip"), true);
    s->set_frame(s->get_frames()->getByIndex(2));
    // The return value is the frame now in effect, not the null that was passed in.
    EXPECT_EQ(s->set_frame(nullptr), s->get_frames()->getByIndex(0));

    auto bare = make<KtSprite>();
    EXPECT_EQ(bare->set_frame(nullptr), nullptr);
    EXPECT_FALSE(bare->drawnFrame());
}

TEST_F(KtSpriteTest, FrameIndexWrapsAndNegativeShowsTheFirst) {
    auto g = gridGraphic(40, 8, "sheet");
    auto s = make<KtSprite>();
    s->loadGraphic(g, true, 8, 8);
    ASSERT_EQ(s->get_numFrames(), 5);
    // An index past the end wraps: 7 modulo 5 is 2, and tile 2 starts at x = 2 * 8 = 16. A
    // negative index is not wrapped; it is kept as -1 while the first frame is shown.
    EXPECT_EQ(s->animation->set_frameIndex(7), 2);
    EXPECT_EQ(s->get_frame(), s->get_frames()->getByIndex(2));
    EXPECT_EQ(s->drawnFrame()->get_frame()->x, 16);
    EXPECT_EQ(s->animation->set_frameIndex(-1), -1);
    EXPECT_EQ(s->get_frame(), s->get_frames()->getByIndex(0));
}

TEST_F(KtSpriteTest, ClipRectIsRoundedInPlaceAndCutsTheDrawnFrame) {
    auto g = gridGraphic(40, 20, "sheet");
    auto s = make<KtSprite>();
    s->loadGraphic(g, true, 20, 20);
    s->animation->set_frameIndex(1);
    // The four numbers round to the nearest whole one, halves upwards: 0.5 becomes 1, 1.4 becomes
    // 1, 9.5 and 9.6 become 10. The caller's own rectangle is changed, and the sprite hands back
    // that same pointer.
    KtRect* clip = KtRect::get(0.5, 1.4, 9.5, 9.6);
    EXPECT_EQ(s->set_clipRect(clip), clip);
    expectRect(clip, 1, 1, 10, 10);
    EXPECT_EQ(s->get_clipRect(), clip);
    // Cut from the frame at the animation's index, in sheet coordinates.
    expectRect(s->drawnFrame()->get_frame(), 21, 1, 10, 10);
    // Painted pixels keep their place within the 20 by 20 frame. Frame 1 starts at sheet x = 20,
    // so (1, 1) shows sheet pixel (21, 1), while (0, 0) lies outside the clip and stays
    // transparent.
    s->updateFramePixels();
    EXPECT_EQ(s->framePixels->getPixel32(1, 1), gridPixel(21, 1));
    EXPECT_EQ(s->framePixels->getPixel32(0, 0), 0u);
    EXPECT_EQ(s->get_frame(), s->get_frames()->getByIndex(1));

    // Null takes the clip away, and the drawn frame is again all of frame 1.
    s->set_clipRect(nullptr);
    expectRect(s->drawnFrame()->get_frame(), 20, 0, 20, 20);
    clip->put();
}

TEST_F(KtSpriteTest, GraphicUseCountFollowsTheSprites) {
    auto a = make<KtSprite>();
    a->makeGraphic(8, 8);
    auto graphic = a->get_graphic();
    // The same size and colour come from the cache, so b adds a use to a's graphic instead of
    // making another.
    auto b = make<KtSprite>();
    b->makeGraphic(8, 8);
    EXPECT_EQ(graphic->get_useCount(), 2);
    // Setting the graphic a sprite already has must leave the count balanced, with no second use
    // added.
    a->set_graphic(graphic);
    EXPECT_EQ(graphic->get_useCount(), 2);
    a->destroy();
    EXPECT_EQ(graphic->get_useCount(), 1);
    EXPECT_FALSE(a->get_graphic());
    // The local pointer keeps the object itself alive past this call, so it can still be asked
    // whether it was destroyed.
    b->destroy();
    // The last use gone: dropped from the cache and destroyed.
    EXPECT_TRUE(graphic->destroyed());
    EXPECT_FALSE(cache().get("8x8:-1"));
}

TEST_F(KtSpriteTest, DestroyGivesEverythingBack) {
    // This sprite holds the cached 8 by 8 graphic throughout. Without it, s would create and free
    // the graphic too, and the pool counts would no longer measure the sprite alone.
    auto keep = make<KtSprite>();
    keep->makeGraphic(8, 8);
    size_t points = KtPoint::pool().inUse();
    size_t rects = KtRect::pool().inUse();
    auto s = make<KtSprite>();
    s->makeGraphic(8, 8);
    s->destroy();
    EXPECT_EQ(KtPoint::pool().inUse(), points);
    EXPECT_EQ(KtRect::pool().inUse(), rects);
    EXPECT_FALSE(s->animation);
    EXPECT_FALSE(s->framePixels);
    EXPECT_FALSE(s->colorTransform);
    EXPECT_FALSE(s->drawnFrame());
    EXPECT_FALSE(s->get_frames());
    // Still safe to touch.
    s->destroy();
    s->draw();
    s->update(0.1);
    s->updateHitbox();
    s->set_alpha(0.5);
    s->setColorTransform(0.5);
    EXPECT_FALSE(s->isOnScreen());
    EXPECT_FALSE(s->getPixelAt(KtPoint::weak(0, 0)));
}

TEST_F(KtSpriteTest, SetPixelsUsesTheCachedGraphicOrAddsOne) {
    auto bitmap = platform::BitmapData::create(6, 3, true, 0xFF112233);
    auto s = make<KtSprite>();
    s->set_pixels(bitmap);
    ASSERT_TRUE(s->get_graphic());
    EXPECT_EQ(s->get_pixels(), bitmap);
    // A unique key from "pixels" (blitting cameras show their buffers the same way).
    ASSERT_TRUE(s->get_graphic()->key);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // key begins with the word.
    EXPECT_EQ(s->get_graphic()->key->rfind("pixels", 0), 0u);
    EXPECT_EQ(s->frameWidth, 6);

    // The cache recognises the bitmap object itself, so a second sprite given the same one joins
    // the existing graphic.
    auto t = make<KtSprite>();
    t->set_pixels(bitmap);
    EXPECT_EQ(t->get_graphic(), s->get_graphic());
    EXPECT_EQ(s->get_graphic()->get_useCount(), 2);

    // Null gives no graphic: the sprite keeps what it shows.
    logged.clear();
    t->set_pixels(nullptr);
    EXPECT_EQ(t->get_graphic(), s->get_graphic());
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(KtSpriteTest, SettingFramesResetsAndNullClears) {
    auto b = make<Button>();
    b->makeGraphic(10, 10);
    EXPECT_EQ(b->loaded, 1);
    b->bakedRotationAngle = 5;
    b->scale->set(2, 3);
    b->offset->set(1, 1);
    // Setting even the same frames runs the full reset: the baked angle returns to 0, the
    // animation to index 0, and graphicLoaded is called again. Scale and offset belong to the user
    // of the sprite and survive.
    b->set_frames(b->get_frames());
    EXPECT_EQ(b->bakedRotationAngle, 0);
    EXPECT_EQ(b->loaded, 2);
    expectPoint(b->scale, 2, 3);
    expectPoint(b->offset, 1, 1);
    EXPECT_EQ(b->animation->get_frameIndex(), 0);

    auto graphic = b->get_graphic();
    graphic->persist = true;
    // Unlike set_frame with null, which falls back to the first frame, null frames drop the
    // graphic and its use. graphicLoaded is not called, so the count stays at 2.
    b->set_frames(nullptr);
    EXPECT_FALSE(b->get_graphic());
    EXPECT_FALSE(b->get_frame());
    EXPECT_EQ(graphic->get_useCount(), 0);
    EXPECT_EQ(b->loaded, 2);
}

TEST_F(KtSpriteTest, FlipsMarkDirtyOnlyOnChange) {
    auto s = make<KtSprite>();
    s->makeGraphic(4, 4);
    // Painting clears the dirty flag. The test needs that clean start to tell a flip that changes
    // something from one that sets the value it already had.
    s->updateFramePixels();
    ASSERT_FALSE(s->dirty);
    s->set_flipX(false);
    EXPECT_FALSE(s->dirty);
    s->set_flipX(true);
    EXPECT_TRUE(s->dirty);
    s->updateFramePixels();
    s->set_flipY(true);
    EXPECT_TRUE(s->dirty);
}

TEST_F(KtSpriteTest, CenterOffsetsMovesWhenAsked) {
    auto s = make<KtSprite>(10.0, 10.0);
    s->makeGraphic(10, 20);
    // The hit box is made smaller than the frame, so the centring offsets are (10 - 4) / 2 = 3 and
    // (20 - 8) / 2 = 6.
    s->set_width(4);
    s->set_height(8);
    s->centerOffsets();
    expectPoint(s->offset, 3, 6);
    EXPECT_EQ(s->get_x(), 10);
    // When asked to move, the sprite's position grows by the offset, 10 + 3 and 10 + 6, which
    // cancels the shift the offset gives the picture.
    s->centerOffsets(true);
    EXPECT_EQ(s->get_x(), 13);
    EXPECT_EQ(s->get_y(), 16);
}

TEST_F(KtSpriteTest, ScreenBoundsFollowScrollOriginScaleAndAngle) {
    auto s = make<KtSprite>(20.0, 30.0);
    s->makeGraphic(10, 20);
    camera->scroll->set(5.7, -3.2);
    s->scrollFactor->set(1, 1);
    // Called without a rectangle, getScreenBounds takes one from the pool. The later calls refill
    // it, and the test puts it back once.
    KtRect* r = s->getScreenBounds();
    // The scroll is truncated towards zero: 5.7 -> 5, -3.2 -> -3.
    expectRect(r, 15, 33, 10, 20);

    // The origin stays put on screen while the picture grows around it: 15 + 5 - 10 = 10 and 33 +
    // 10 - 20 = 23.
    s->scale->set(2, 2);
    s->getScreenBounds(r);
    // Scaled about the origin (5, 10).
    expectRect(r, 10, 23, 20, 40);

    s->scale->set(1, 1);
    // The centre is at (15 + 5, 33 + 10) = (20, 43). Half the turned size is (10, 5), which puts
    // the corner at (10, 38).
    s->set_angle(90);
    s->getScreenBounds(r);
    // Turned a quarter about the centre: 20 wide, 10 high, same centre.
    expectRect(r, 10, 38, 20, 10);
    r->put();

    // A huge scroll saturates instead of an undefined conversion.
    camera->scroll->set(1e300, std::nan(""));
    // The NaN scroll counts as 0, so y is the sprite's own 30. For x the test asks only for a
    // finite number.
    s->set_angle(0);
    r = s->getScreenBounds();
    EXPECT_TRUE(std::isfinite(r->x));
    EXPECT_DOUBLE_EQ(r->y, 30);
    r->put();
}

TEST_F(KtSpriteTest, PixelPerfectScreenBoundsAreFloored) {
    auto s = make<KtSprite>(10.6, 20.4);
    s->makeGraphic(10, 10);
    s->pixelPerfectPosition = true;
    s->scale->set(1.5, 1.5);
    KtRect* r = s->getScreenBounds();
    // Position floored, then origin (5, 5) less the scaled origin (7.5, 7.5).
    expectRect(r, 7.5, 17.5, 15, 15);
    // pixelPerfectRender floors the finished corner as well, 7.5 to 7 and 17.5 to 17, and leaves
    // the size alone.
    s->pixelPerfectRender = true;
    s->getScreenBounds(r);
    expectRect(r, 7, 17, 15, 15);
    r->put();
}

TEST_F(KtSpriteTest, OnScreenNeedsMoreThanATouch) {
    struct Case { double x, y; bool on; };
    // The view is 100 by 100. At x = -10 the right edge is at 0 and merely touches the view, which
    // is not enough, while half a pixel of overlap at -9.5 or 99.5 is.
    for (Case c : {Case{-10, 0, false}, Case{-9.5, 0, true}, Case{100, 0, false}, Case{99.5, 0, true},
                   Case{0, -10, false}, Case{0, 100, false}, Case{45, 45, true}}) {
        auto s = make<KtSprite>(c.x, c.y);
        s->makeGraphic(10, 10);
        EXPECT_EQ(s->isOnScreen(), c.on) << c.x << "," << c.y;
        EXPECT_EQ(s->isOnScreen(camera.get()), c.on);
    }
    // A margin of 5 moves the left edge of the view in to 5. At x = -4 the sprite ends at 6 and is
    // seen; at -5 it ends at 5 and only touches.
    camera->viewMarginX = 5;
    auto s = make<KtSprite>(-4.0, 0.0);
    s->makeGraphic(10, 10);
    EXPECT_TRUE(s->isOnScreen());
    s->set_x(-5);
    EXPECT_FALSE(s->isOnScreen());
}

TEST_F(KtSpriteTest, CloneIsAPlainSpriteSharingFrames) {
    auto g = gridGraphic(40, 20, "sheet");
    auto b = make<Button>();
    b->loadGraphic(g, true, 20, 20);
    b->bakedRotationAngle = 10;
    b->antialiasing = true;
    KtRect* clip = KtRect::get(0, 0, 5, 5);
    b->set_clipRect(clip);
    auto copy = b->clone();
    // typeid gives the dynamic type only for a polymorphic object, hence a reference and not the
    // pointer.
    const KtSprite& copied = *copy;
    EXPECT_EQ(typeid(copied), typeid(KtSprite));
    EXPECT_EQ(copy->get_frames(), b->get_frames());
    EXPECT_EQ(copy->bakedRotationAngle, 10);
    EXPECT_TRUE(copy->antialiasing);
    // The clone holds the same clip rectangle, not a copy, so there is a single put for both
    // sprites.
    EXPECT_EQ(copy->get_clipRect(), clip);
    EXPECT_EQ(g->get_useCount(), 2);
    clip->put();
}

TEST_F(KtSpriteTest, BakedAngleCopiesTheHitBox) {
    auto g = gridGraphic(40, 20, "sheet");
    auto a = make<KtSprite>();
    a->loadGraphic(g, true, 20, 20);
    // The angle and the hit box are set before b loads, because loadGraphicFromSprite reads them
    // from a. The copied 8 by 12 box is then centred in the 20 by 20 frame: (20 - 8) / 2 = 6 and
    // (20 - 12) / 2 = 4.
    a->bakedRotationAngle = 45;
    a->set_width(8);
    a->set_height(12);
    auto b = make<KtSprite>();
    b->loadGraphicFromSprite(a.get());
    EXPECT_EQ(b->get_width(), 8);
    EXPECT_EQ(b->get_height(), 12);
    expectPoint(b->offset, 6, 4);
}

TEST_F(KtSpriteTest, PropertiesByName) {
    auto s = make<KtSprite>();
    s->makeGraphic(4, 4);
    auto alpha = s->findProperty("alpha");
    ASSERT_TRUE(alpha);
    // Writing by name goes through the real setter, which shows in the colour transform being
    // switched on. The child of "scale" is the live point, so writing its x changes the sprite.
    alpha.set(0.25);
    EXPECT_EQ(s->get_alpha(), 0.25);
    EXPECT_TRUE(s->useColorTransform);
    KtPropertyChild scaleChild = s->findProperty("scale").child();
    ASSERT_TRUE(scaleChild.object);
    scaleChild.object->findProperty("x").set(3);
    EXPECT_EQ(s->scale->get_x(), 3);
    EXPECT_TRUE(s->findProperty("x"));
}

// The built-in image comes from the shipped manifest, as the game loads it.
class KtSpriteDefaultImageTest : public SpriteTest {
protected:
    // The base set-up runs first, so the reset and the manifest's library have the last word on
    // what "default" holds. The manifest path is relative, so it is found from the working
    // directory.
    void SetUp() override {
        SpriteTest::SetUp();
        platform::Assets::reset();
        platform::Assets::registerLibrary("default",
                                          platform::AssetLibrary::fromManifestFile("manifest/default.json"));
    }
};

TEST_F(KtSpriteDefaultImageTest, SpriteWithoutGraphicShowsTheDefaultImage) {
    auto s = make<KtSprite>(10.0, 10.0);
    s->draw();
    ASSERT_TRUE(s->get_graphic());
    EXPECT_EQ(s->get_graphic()->key, KtSprite::DEFAULT_GRAPHIC);
    EXPECT_EQ(s->get_graphic()->assetsKey, "kite/images/logo/default.png");
    EXPECT_EQ(s->frameWidth, 16);
    EXPECT_EQ(s->frameHeight, 16);
    EXPECT_EQ(s->get_graphic()->get_useCount(), 1);
    ASSERT_TRUE(s->framePixels);
    EXPECT_EQ(s->framePixels->getPixel32(3, 3), s->get_pixels()->getPixel32(3, 3));
    EXPECT_TRUE(logged.empty());

    auto t = make<KtSprite>();
    // calcFrame alone also brings in the default image, without a draw, and t gets the graphic s
    // already uses.
    t->calcFrame();
    EXPECT_EQ(t->get_graphic(), s->get_graphic());
}

TEST_F(KtSpriteTest, WithoutAnyImageDrawDoesNothing) {
    // No default image in this library: the sprite stays blank and safe.
    auto s = make<KtSprite>();
    s->draw();
    EXPECT_FALSE(s->get_graphic());
    EXPECT_FALSE(s->framePixels);
    EXPECT_EQ(s->getPixelAt(KtPoint::weak(1, 1)), std::nullopt);
    // A second draw goes through the failed default image again and must be just as harmless.
    s->draw();
}
