/*
 * Checks KtCamera's geometry, scrolling, effects, drawing and cleanup against numbers worked out
 * by hand, without running a game loop. The first argument of useMode picks the drawing path: with
 * true the camera records vector commands on canvas, with false it writes pixels into buffer.
 * Tests call the setters and update directly, then read the camera's inner fields and display
 * objects. On the buffer path a size change takes two steps: the setter changes the numbers, and
 * checkResize later replaces the buffers.
 */
#include "CameraTestSupport.h"

#include "kite/KtError.h"
#include "kite/KtSprite.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/math/KtRandom.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"

#include <cmath>
#include <optional>

using camera_test::CameraTest;
using kite::KtCamera;
using kite::KtCameraFollowStyle;
using kite::KtG;
using kite::KtObject;
using kite::KtPoint;
using kite::KtRect;
using kite::make;

// A width and height of 0 give the game's own size, 1920x1080. Scaled by 0.5 and 0.25 that is
// 960x270 on screen. viewSprite sits at the centre (480, 135) and _scrollRect is moved back by the
// same amount, so the picture still begins at 0, 0.
TEST_F(CameraTest, DefaultCameraSpansTheGameAtTheScaleModesScale) {
    useMode(true, 0.5, 0.25);
    auto camera = make<KtCamera>(0, 0, 0, 0);
    EXPECT_EQ(camera->width, 1920);
    EXPECT_EQ(camera->height, 1080);
    EXPECT_EQ(camera->zoom, 1);
    EXPECT_EQ(camera->initialZoom, 1);
    EXPECT_EQ(camera->viewMarginX, 0);
    EXPECT_EQ(camera->viewMarginY, 0);
    EXPECT_EQ(camera->viewSprite->x(), 480);
    EXPECT_EQ(camera->viewSprite->y(), 135);
    ASSERT_TRUE(camera->_scrollRect->scrollRect());
    EXPECT_EQ(*camera->_scrollRect->scrollRect(), platform::Rectangle(0, 0, 960, 270));
    EXPECT_EQ(camera->_scrollRect->x(), -480);
    EXPECT_EQ(camera->_scrollRect->y(), -135);
    EXPECT_EQ(camera->canvas->scaleX(), 0.5);
    EXPECT_EQ(camera->canvas->scaleY(), 0.25);
    EXPECT_EQ(camera->pixelPerfectRender, false);
    EXPECT_EQ(camera->followLerp, 1.0);
}

TEST_F(CameraTest, ZoomTwoMarginsViewRectAndCanvas) {
    useMode(true, 0.5, 0.5);
    auto camera = make<KtCamera>(0, 0, 1920, 1080);
    EXPECT_EQ(camera->set_zoom(2), 2);
    // At zoom 2 only 1920 / 2 = 960 units are visible, so (1920 - 960) / 2 = 480 are cut off on
    // each side; vertically it is (1080 - 540) / 2 = 270.
    EXPECT_EQ(camera->viewMarginX, 480);
    EXPECT_EQ(camera->viewMarginY, 270);
    KtRect* view = camera->getViewRect();
    EXPECT_EQ(view->x, 480);
    EXPECT_EQ(view->y, 270);
    EXPECT_EQ(view->width, 960);
    EXPECT_EQ(view->height, 540);
    // The rect comes from the pool and has to be handed back once its values have been read.
    view->put();
    // Doubling the canvas about the camera's centre pushes its left edge out by half the width,
    // 960 units, which the scale mode's 0.5 turns into 480.
    EXPECT_EQ(camera->canvas->x(), -960 * 0.5);
    EXPECT_EQ(camera->canvas->y(), -540 * 0.5);
    EXPECT_EQ(camera->canvas->scaleX(), 2 * 0.5);
    EXPECT_EQ(camera->canvas->scaleY(), 2 * 0.5);
    EXPECT_EQ(camera->set_zoom(0), 1); // 0 means the default zoom
}

TEST_F(CameraTest, TileFillAtZoomTwoCoversTheVisibleRegionGrownByAPixel) {
    auto camera = make<KtCamera>(0, 0, 1920, 1080);
    camera->set_zoom(2);
    // The colour has no alpha byte; on the canvas the strength comes from the third argument, as
    // the recorded fill shows.
    camera->fill(0x112233, true, 0.5);
    const auto& commands = camera->canvas->graphics().commands();
    ASSERT_EQ(commands.size(), 3u);
    const auto* begin = std::get_if<platform::gfx::BeginFill>(&commands[0]);
    ASSERT_TRUE(begin);
    const auto& solid = std::get<platform::SolidFill>(begin->fill);
    EXPECT_EQ(solid.rgb, 0x112233u);
    EXPECT_EQ(solid.alpha, 0.5);
    const auto* rect = std::get_if<platform::gfx::DrawRect>(&commands[1]);
    ASSERT_TRUE(rect);
    // The visible region starts at 480, 270 and measures 960x540. One more pixel on every side
    // gives 479, 269 and 962x542.
    EXPECT_EQ(rect->x, 479);
    EXPECT_EQ(rect->y, 269);
    EXPECT_EQ(rect->w, 962);
    EXPECT_EQ(rect->h, 542);
    camera->canvas->graphics().clear();
    // A strength of 0 must record no commands at all, not even an invisible rectangle.
    camera->fill(0x112233, true, 0);
    EXPECT_TRUE(camera->canvas->graphics().empty());
}

// When zoomed out, the camera shows more than its buffer can hold: at zoom 0.5 the view is 3840
// wide and the buffer 1920, so the margin is (1920 - 3840) / 2 = -960. The shrinking is then done
// by the matrix while drawing into the buffer, and _viewBitmap keeps the scale mode's 0.5. At zoom
// 2 the bitmap itself is enlarged, 2 * 0.5 = 1, and the matrix is not used.
TEST_F(CameraTest, ZoomingOutWhenBlittingUsesTheBlitMatrix) {
    useMode(false, 0.5, 0.5);
    auto camera = make<KtCamera>(0, 0, 1920, 1080);
    EXPECT_TRUE(camera->pixelPerfectRender);
    ASSERT_TRUE(camera->buffer);
    EXPECT_EQ(camera->buffer->width(), 1920);
    EXPECT_FALSE(camera->canvas);
    camera->set_zoom(0.5);
    EXPECT_EQ(camera->viewMarginX, -960);
    EXPECT_EQ(camera->viewMarginY, -540);
    EXPECT_TRUE(camera->_useBlitMatrix);
    EXPECT_EQ(camera->_viewBitmap->scaleX(), 0.5);
    EXPECT_EQ(camera->_viewBitmap->scaleY(), 0.5);
    camera->checkResize(); // rebuilt with the new margins: camera x -960 lands on buffer x 0
    EXPECT_EQ(camera->_blitMatrix.transformPoint({-960, -540}), platform::Point(0, 0));
    camera->set_zoom(2);
    EXPECT_FALSE(camera->_useBlitMatrix);
    EXPECT_EQ(camera->_viewBitmap->scaleX(), 1.0);
}

// The setters return the value they were given even when they ignore it, so the return value does
// not tell whether the size changed. The stored width and the count of cameraResized signals do.
TEST_F(CameraTest, WidthAndHeightIgnoreNonPositiveAndUnchangedValues) {
    auto camera = make<KtCamera>(0, 0, 200, 100);
    int resized = 0;
    KtG::cameras->cameraResized->add([&](std::shared_ptr<KtCamera>) { ++resized; });
    EXPECT_EQ(camera->set_width(-5), -5);
    EXPECT_EQ(camera->set_width(200), 200);
    EXPECT_EQ(camera->set_height(0), 0);
    EXPECT_EQ(resized, 0);
    EXPECT_EQ(camera->width, 200);
    camera->set_zoom(2);
    // Changing the zoom reports a resize too, since it changes the visible area.
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(camera->set_width(400), 400);
    // With zoom 2 still set, 400 units show 200, leaving (400 - 200) / 2 = 100 on each side.
    EXPECT_EQ(camera->viewMarginX, 100);
    EXPECT_EQ(resized, 2);
}

// The order of the two bounds matters when the range is narrower than the camera. In the second
// case the upper bound wins with -100; applied the other way round, the lower bound would win with
// 0.
TEST_F(CameraTest, ScrollBoundsLowerFirstThenUpper) {
    struct Case {
        std::optional<double> minX, maxX;
        double zoom, x, expected;
    };
    const Case cases[] = {
        {100, std::nullopt, 1, 50, 100},
        {0, 100, 1, -150, -100}, // raised to 0, then lowered to 100 - 200
        {0, 1000, 1, 900, 800},
        {0, 1000, 2, -60, -50},  // zoom 2 on a 200-wide camera widens the bounds by 50
        {std::nullopt, std::nullopt, 1, -999, -999},
    };
    auto camera = make<KtCamera>(0, 0, 200, 100);
    for (const Case& c : cases) {
        // One camera serves all cases, so each case writes the zoom and both bounds again; an
        // empty optional removes the bound left by the case before.
        camera->set_zoom(c.zoom);
        camera->minScrollX = c.minX;
        camera->maxScrollX = c.maxX;
        KtPoint* p = KtPoint::get(c.x, 7);
        // The point is changed in place and the same pointer comes back, so the caller still owns
        // it and puts it back exactly once. Its y stays 7 because no vertical bounds are set.
        EXPECT_EQ(camera->bindScrollPos(p), p);
        EXPECT_EQ(p->get_x(), c.expected) << c.x;
        EXPECT_EQ(p->get_y(), 7);
        p->put();
    }
}

TEST_F(CameraTest, FollowLocksOnAtOnceOrEasesByTheLerp) {
    auto camera = make<KtCamera>(0, 0, 200, 100);
    auto target = make<KtObject>(300.0, 200.0, 20.0, 10.0);
    // Assigning target directly, without follow(), leaves the camera without a dead zone, so it
    // aims at the target's centre: 300 + 20 / 2 = 310 and 200 + 10 / 2 = 205, less half the
    // camera's size.
    camera->target = target;
    camera->update(1 / 60.0);
    EXPECT_EQ(camera->scroll->get_x(), 310 - 100);
    EXPECT_EQ(camera->scroll->get_y(), 205 - 50);

    camera->scroll->set(0, 0);
    // Each update now covers a tenth of the remaining way: from 0 towards 210 and 155 gives 21 and
    // 15.5.
    camera->followLerp = 0.1;
    camera->update(1 / 60.0);
    EXPECT_DOUBLE_EQ(camera->scroll->get_x(), 21);
    EXPECT_DOUBLE_EQ(camera->scroll->get_y(), 15.5);
}

TEST_F(CameraTest, DeadZoneAndScreenByScreen) {
    auto camera = make<KtCamera>(0, 0, 200, 100);
    auto target = make<KtObject>(150.0, 20.0, 10.0, 10.0);
    camera->follow(target, KtCameraFollowStyle::TOPDOWN);
    ASSERT_TRUE(camera->deadzone);
    // The zone is set by hand so that the expected numbers don't depend on the size follow() gives
    // it. It spans 50 to 150 across and 25 to 75 down.
    camera->deadzone->x = 50;
    camera->deadzone->y = 25;
    camera->deadzone->width = 100;
    camera->deadzone->height = 50;
    camera->updateFollow(); // right edge 160 is past 50 + 100: scroll so it sits at the zone's edge
    EXPECT_EQ(camera->scroll->get_x(), 10);
    // The target's top, 20, lies above the zone's top, 25, so the view scrolls up by 5.
    EXPECT_EQ(camera->scroll->get_y(), -5);

    camera->style = KtCameraFollowStyle::SCREEN_BY_SCREEN;
    camera->scroll->set(0, 0);
    // The pending scroll target is cleared together with scroll; otherwise the position left by
    // the dead zone part would carry over into this one.
    camera->_scrollTarget->set(0, 0);
    camera->maxScrollX = 300;
    target->set_x(205);
    camera->updateFollow(); // crossed the right edge: one visible width on, then bounded to 300 - 200
    EXPECT_EQ(camera->scroll->get_x(), 100);
}

TEST_F(CameraTest, FlashRunsItsCallbackOnceAndFadeStaysAtOne) {
    auto camera = make<KtCamera>(0, 0, 200, 100);
    int flashes = 0, fades = 0;
    // A flash of 0.1 s lasts about six updates of 1/60 s. Running twelve shows that the callback
    // isn't repeated after the end.
    camera->flash(0xFFFFFFFF, 0.1, [&] { ++flashes; });
    for (int i = 0; i < 12; ++i) camera->update(1 / 60.0);
    EXPECT_EQ(flashes, 1);
    // The last step may carry the strength below 0, so the test doesn't ask for exactly 0.
    EXPECT_LE(camera->_fxFlashAlpha, 0);

    camera->fade(0xFF000000, 0.05, false, [&] { ++fades; });
    for (int i = 0; i < 10; ++i) camera->update(1 / 60.0);
    EXPECT_EQ(fades, 1);
    // A finished fade out has to keep covering the view, so its strength stays at 1, while a
    // duration of 0 marks it as no longer running.
    EXPECT_EQ(camera->_fxFadeAlpha, 1);
    EXPECT_EQ(camera->_fxFadeDuration, 0);

    camera->fade(0xFF000000, 0.05, true, [&] { ++fades; }, true);
    for (int i = 0; i < 10; ++i) camera->update(1 / 60.0);
    EXPECT_EQ(fades, 2);
    // Fading in runs the other way and ends with nothing covering the view.
    EXPECT_EQ(camera->_fxFadeAlpha, 0);
}

// A duration written directly never divides by zero: a flash of 0 or less,
// or a fade of less than 0, ends at the next update and calls back once.
TEST_F(CameraTest, EffectsWithNoDurationLeftEndAtOnce) {
    auto camera = make<KtCamera>(0, 0, 200, 100);
    for (double duration : {0.0, -1.0}) {
        // An elapsed time of 0 is tried as well, because with a duration of 0 a plain division
        // would be 0 / 0 and give NaN.
        for (double elapsed : {0.0, 1 / 60.0}) {
            SCOPED_TRACE("duration " + std::to_string(duration) + ", elapsed " + std::to_string(elapsed));
            int flashes = 0;
            camera->flash(0xFFFFFFFF, 0.5, [&] { ++flashes; }, true);
            camera->_fxFlashDuration = duration;
            camera->update(elapsed);
            EXPECT_EQ(camera->_fxFlashAlpha, 0);
            EXPECT_EQ(flashes, 1);
            camera->update(elapsed);
            EXPECT_EQ(flashes, 1);
        }
    }
    // For a fade, a duration of 0 is the resting value, as the check on _fxFadeDuration below
    // shows, so only a negative one is tried here.
    for (bool fadeIn : {false, true}) {
        SCOPED_TRACE(fadeIn ? "fade in" : "fade out");
        int fades = 0;
        camera->fade(0xFF000000, 0.5, fadeIn, [&] { ++fades; }, true);
        camera->_fxFadeDuration = -0.5;
        camera->update(1 / 60.0);
        EXPECT_EQ(camera->_fxFadeAlpha, fadeIn ? 0 : 1);
        EXPECT_EQ(camera->_fxFadeDuration, 0);
        EXPECT_EQ(fades, 1);
        camera->update(1 / 60.0);
        EXPECT_EQ(fades, 1);
    }
}

// The axes value 16 moves the view vertically only. The strength 0.1 is a share of the camera's
// size, so the offset may reach 100 * 0.1 = 10 pixels. The first twenty updates last 0.33 s and
// stay inside the 0.5 s shake; the next twenty take it past the end, where the sprite must be back
// at rest.
TEST_F(CameraTest, ShakeMovesOnlyTheAskedAxesForOneStep) {
    auto camera = make<KtCamera>(0, 0, 200, 100);
    const double restX = camera->viewSprite->x(), restY = camera->viewSprite->y();
    int done = 0;
    camera->pixelPerfectShake = true;
    camera->shake(0.1, 0.5, [&] { ++done; }, true, 16);
    bool movedY = false;
    for (int i = 0; i < 20; ++i) {
        camera->update(1 / 60.0);
        EXPECT_EQ(camera->viewSprite->x(), restX);
        double dy = camera->viewSprite->y() - restY;
        EXPECT_EQ(dy, std::floor(dy)); // whole game pixels at zoom 1 and scale 1
        EXPECT_LE(std::abs(dy), 10);
        // A single random offset can come out as 0, so movement is collected over all the steps.
        movedY = movedY || dy != 0;
    }
    EXPECT_TRUE(movedY);
    for (int i = 0; i < 20; ++i) camera->update(1 / 60.0);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(camera->viewSprite->y(), restY);
}

TEST_F(CameraTest, ColorTintsTheCanvasMultipliersOnly) {
    auto camera = make<KtCamera>(0, 0, 200, 100);
    auto ct = camera->canvas->transform().colorTransform();
    // Set beforehand to something other than 1, so the test would notice if set_color wrote the
    // colour's own alpha, 0xFF, into the multiplier.
    ct.alphaMultiplier = 0.5;
    camera->canvas->transform().setColorTransform(ct);
    EXPECT_EQ(camera->set_color(0xFF8040C0), 0xFF8040C0u);
    ct = camera->canvas->colorTransform();
    EXPECT_DOUBLE_EQ(ct.redMultiplier, 128 / 255.0);
    EXPECT_DOUBLE_EQ(ct.greenMultiplier, 64 / 255.0);
    EXPECT_DOUBLE_EQ(ct.blueMultiplier, 192 / 255.0);
    EXPECT_EQ(ct.alphaMultiplier, 0.5);
}

TEST_F(CameraTest, ACameraHasNoCamerasOfItsOwn) {
    auto camera = make<KtCamera>();
    EXPECT_THROW(camera->get_cameras(), kite::KtError);
    EXPECT_THROW(camera->set_cameras(nullptr), kite::KtError);
    // EXPECT_THROW looks only at the type of the exception, so the message is read in a separate
    // call.
    try {
        camera->get_cameras();
    } catch (const kite::KtError& e) {
        EXPECT_STREQ(e.what(), "don't reference camera.cameras");
    }
}

TEST_F(CameraTest, DestroyGivesEveryPooledPointAndRectBack) {
    for (bool tiles : {true, false}) {
        useMode(tiles);
        // Counted after useMode and before the camera and target exist, so the difference at the
        // end is exactly what those two failed to return. Both must be destroyed before the counts
        // are compared.
        const size_t points = KtPoint::pool().inUse(), rects = KtRect::pool().inUse();
        auto camera = make<KtCamera>(0, 0, 200, 100);
        auto target = make<KtObject>(10.0, 10.0, 4.0, 4.0);
        camera->follow(target, KtCameraFollowStyle::PLATFORMER);
        camera->update(1 / 60.0); // takes the last target position
        ASSERT_TRUE(camera->_lastTargetPosition);
        target->destroy();
        camera->destroy();
        // Blitting: the screen sprite's graphic leaves the cache and takes
        // its frames' points and rects back to the pools with it.
        EXPECT_EQ(KtPoint::pool().inUse(), points) << tiles;
        EXPECT_EQ(KtRect::pool().inUse(), rects) << tiles;
        EXPECT_FALSE(camera->get_exists());
        camera->update(1 / 60.0); // a destroyed camera stays safe to touch
        // A second destroy must not hand the same points and rects back to the pools again.
        camera->destroy();
    }
}

TEST_F(CameraTest, BlitFillReplacesOrBlendsAndEffectsCutTheirAlpha) {
    useMode(false);
    auto camera = make<KtCamera>(0, 0, 4, 4);
    camera->fill(0x80FF0000, false);
    EXPECT_EQ(camera->buffer->getPixel32(1, 1) >> 24, 0x80u); // replaced, alpha included
    camera->fill(0xFF0000FF, false);
    camera->fill(0x800000FF | 0x00FF0000, true);                // half red-blue over blue
    uint32_t blended = camera->buffer->getPixel32(2, 2);
    EXPECT_EQ(blended >> 24, 0xFFu);
    // The second colour is 0x80FF00FF. Its red counts for 128 / 255 over a background without red,
    // which gives about 128; the tolerance allows for rounding.
    EXPECT_NEAR(static_cast<int>((blended >> 16) & 0xFF), 128, 2);

    camera->fill(0xFF000000, false);
    camera->_fxFlashColor = 0xFFFF0000;
    camera->_fxFlashAlpha = 0.5;
    camera->drawFX(); // red at alpha byte 127 over black
    EXPECT_NEAR(static_cast<int>((camera->buffer->getPixel32(0, 0) >> 16) & 0xFF), 127, 1);
}

// A flash colour with an alpha byte of 0 is taken as fully opaque, so the recorded alpha is 1 *
// 0.5 and the flash doesn't vanish.
TEST_F(CameraTest, TileFlashWithoutAlphaIsDrawnAsOpaqueTimesTheStrength) {
    auto camera = make<KtCamera>(0, 0, 4, 4);
    camera->_fxFlashColor = 0x00FF0000;
    camera->_fxFlashAlpha = 0.5;
    camera->drawFX();
    const auto& commands = camera->canvas->graphics().commands();
    ASSERT_FALSE(commands.empty());
    const auto& solid = std::get<platform::SolidFill>(std::get<platform::gfx::BeginFill>(commands[0]).fill);
    EXPECT_EQ(solid.rgb, 0xFF0000u);
    EXPECT_DOUBLE_EQ(solid.alpha, 0.5);
}

TEST_F(CameraTest, BlitBuffersFollowTheSizeAtTheNextLock) {
    useMode(false);
    auto camera = make<KtCamera>(0, 0, 40, 30);
    auto buffer = camera->buffer;
    camera->checkResize();
    EXPECT_EQ(camera->buffer, buffer); // same size: kept
    camera->set_width(50);
    EXPECT_EQ(camera->buffer, buffer); // not before the lock pass
    camera->checkResize();
    ASSERT_NE(camera->buffer, buffer);
    EXPECT_EQ(camera->buffer->width(), 50);
    // The helper bitmap, the shown bitmap and the copy rectangle all have to follow the new
    // buffer, or drawing would mix the old size with the new one.
    EXPECT_EQ(camera->_fill->width(), 50);
    EXPECT_EQ(camera->_viewBitmap->bitmapData(), camera->buffer);
    EXPECT_EQ(camera->_blitRect.width, 50);
}

TEST_F(CameraTest, BlitScreenSpriteShowsTheBufferAndGoesStaleEachFrame) {
    useMode(false);
    auto camera = make<KtCamera>(0, 0, 40, 30);
    KtG::cameras->reset(camera);
    ASSERT_TRUE(camera->screen);
    EXPECT_EQ(camera->screen->get_pixels(), camera->buffer);
    EXPECT_EQ(camera->screen->origin->get_x(), 0);
    EXPECT_EQ(camera->screen->origin->get_y(), 0);
    EXPECT_EQ(camera->screen->frameWidth, 40);

    // The flag is cleared by hand before lock and again before unlock, which proves that each of
    // them marks the sprite as changed by itself.
    camera->screen->dirty = false;
    KtG::cameras->lock();
    EXPECT_TRUE(camera->screen->dirty);
    camera->screen->dirty = false;
    KtG::cameras->unlock();
    EXPECT_TRUE(camera->screen->dirty);

    // A new size brings a new buffer, shown by the same sprite; the old
    // buffer's graphic leaves the cache.
    const auto oldGraphic = camera->screen->get_graphic();
    ASSERT_TRUE(oldGraphic && oldGraphic->key);
    const std::string oldKey = *oldGraphic->key;
    camera->set_width(50);
    camera->checkResize();
    EXPECT_EQ(camera->screen->get_pixels(), camera->buffer);
    EXPECT_EQ(camera->screen->frameWidth, 50);
    // The old key may be free or taken by another graphic by now; it just must not lead to the old
    // one.
    EXPECT_NE(KtG::bitmap->get(oldKey), oldGraphic);

    // A reference of the test's own, since reset() clears camera->screen and the sprite could no
    // longer be looked at through the camera.
    auto screen = camera->screen;
    KtG::cameras->reset();
    EXPECT_FALSE(camera->screen);
    EXPECT_FALSE(screen->get_exists());
}

// Zoom 6 / 4.5 shows 4.5 of 6 units, so the horizontal margin is 0.75; vertically 3 of 4 are
// shown, which makes 0.5. Both are cut to 0, so the pixel stays at 2, 1. Rounding 0.75 up to 1
// would move it to column 1.
TEST_F(CameraTest, BlitCopyCutsAFractionalMarginTowardsZero) {
    useMode(false);
    auto camera = make<KtCamera>(0, 0, 6, 4);
    camera->set_zoom(6.0 / 4.5); // viewMarginX = 0.75
    EXPECT_NEAR(camera->viewMarginX, 0.75, 1e-12);
    camera->fill(0xFF000000, false);
    auto pixel = platform::BitmapData::create(1, 1, true, 0xFFFFFFFF);
    camera->copyPixels(nullptr, pixel, nullptr, platform::Point(2, 1));
    EXPECT_EQ(camera->buffer->getPixel32(2, 1 - static_cast<int>(std::trunc(camera->viewMarginY))), 0xFFFFFFFFu);
}
