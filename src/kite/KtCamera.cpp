/*
 * Shows a scrolled and zoomed view of the game through a small tree of display objects, drawn in
 * one of two ways: blitted into a bitmap buffer, or queued as draw items that render() walks.
 * KtG::renderBlit decides which objects init builds, and later methods read it again, so it has to
 * stay the same while a camera lives. Changes of size and zoom recompute the margins, then place
 * the display objects. Each update moves and clamps the scroll, advances the effects, and places
 * the view sprite before a shake displaces it.
 */
#include "kite/KtCamera.h"

#include "kite/KtError.h"
#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/tile/KtDrawQuadsItem.h"
#include "kite/graphics/tile/KtDrawTrianglesItem.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRandom.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/system/scaleModes/BaseScaleMode.h"
#include "kite/util/KtColorTransformUtil.h"
#include "kite/util/KtDestroyUtil.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/geom/ColorTransform.h"

#include <algorithm>
#include <cmath>

namespace kite {

// Used through KtBasic::get_cameras by objects without a list of their own; null until something
// assigns it.
KtCameraListPtr KtCamera::_defaultCameras;

namespace {

// Window pixels per game pixel; (1, 1) before a scale mode exists.
double scaleModeX() { return KtG::scaleMode && KtG::scaleMode->scale ? KtG::scaleMode->scale->get_x() : 1.0; }
double scaleModeY() { return KtG::scaleMode && KtG::scaleMode->scale ? KtG::scaleMode->scale->get_y() : 1.0; }

// The follow lerp from which the camera snaps to its target: 60 / 60 = 1 at 60 updates per second,
// 60 / 120 = 0.5 at 120. A rate of 0 or less counts as 60.
double followLerpLimit() {
    int32_t rate = KtG::get_updateFramerate();
    return 60.0 / (rate > 0 ? rate : 60);
}

} // namespace

KtCamera::~KtCamera() = default;

// The points and sprites come first because the setters below place them. Margins that the size
// setters compute here are provisional: setScale computes them again once initialZoom is known.
void KtCamera::init(double x_, double y_, int32_t width_, int32_t height_, double zoom_) {
    targetOffset = KtPoint::get(0, 0);
    scroll = KtPoint::get(0, 0);
    followLead = KtPoint::get(0, 0);
    _viewOffset = KtPoint::get(0, 0);
    _scrollTarget = KtPoint::get(0, 0);
    _point = KtPoint::get(0, 0);
    followLerp = followLerpLimit();
    viewSprite = std::make_shared<platform::Sprite>();
    _scrollRect = std::make_shared<platform::Sprite>();
    KtBasic::init();

    set_x(x_);
    set_y(y_);
    // 0 or less asks for the full game size; the setter itself would ignore such a value.
    set_width(width_ <= 0 ? KtG::width : width_);
    set_height(height_ <= 0 ? KtG::height : height_);
    _blitRect = platform::Rectangle(0, 0, width, height);
    viewSprite->addChild(_scrollRect);
    // updateScrollRect returns early while the sprite has no scroll rectangle, so this empty one
    // has to be set before the call further down can size it.
    _scrollRect->setScrollRect(platform::Rectangle(0, 0, 0, 0));
    pixelPerfectRender = KtG::renderBlit;
    if (KtG::renderBlit) {
        buildBlitDisplay();
    } else {
        canvas = std::make_shared<platform::Sprite>();
        _scrollRect->addChild(canvas);
    }
    // Has to follow the creation of the bitmap or canvas, since applyColor tints whichever of them
    // exists.
    set_color(0xFFFFFFFF);
    const double z = zoom_ == 0 ? defaultZoom : zoom_;
    // Set before setScale, which measures the margins against it. With both scales equal to
    // initialZoom the margins come out as 0.
    initialZoom = z;
    zoom = z;
    setScale(z, z);
    updateScrollRect();
    updateViewOffset();
    updateViewSpritePosition();
    updateInternalSpritePositions();
    bgColor = KtG::cameras ? KtG::cameras->get_bgColor() : 0xFF000000;
}

void KtCamera::buildBlitDisplay() {
    const int w = width > 0 ? width : 0, h = height > 0 ? height : 0;
    buffer = platform::BitmapData::create(w, h, true, 0);
    screen = make<KtSprite>();
    showBuffer();
    _viewBitmap = std::make_shared<platform::Bitmap>(buffer);
    _scrollRect->addChild(_viewBitmap);
    // Scratch bitmap of the buffer's size: fill() paints a translucent colour here, then blends it
    // onto the buffer.
    _fill = platform::BitmapData::create(w, h, true, 0);
}

// ---- Model: position, size, zoom, colour ----

double KtCamera::set_x(double value) {
    x = value;
    updateViewSpritePosition();
    return value;
}

double KtCamera::set_y(double value) {
    y = value;
    updateViewSpritePosition();
    return value;
}

// An unchanged or non-positive width is ignored, yet the argument is still returned, so the result
// can differ from the width kept.
int32_t KtCamera::set_width(int32_t value) {
    if (value != width && value > 0) {
        width = value;
        // The strip that zoom hides on each side, in game pixels. A width of 1000 at scale 2 with
        // initialZoom 1 gives (2 - 1) * 500 / 2 = 250, so columns 250 to 750 stay visible.
        viewMarginX = (scaleX - initialZoom) * (value * 0.5) / scaleX;
        updateViewOffset();
        updateScrollRect();
        updateInternalSpritePositions();
        dispatchResized();
    }
    return value;
}

int32_t KtCamera::set_height(int32_t value) {
    if (value != height && value > 0) {
        height = value;
        viewMarginY = (scaleY - initialZoom) * (value * 0.5) / scaleY;
        updateViewOffset();
        updateScrollRect();
        updateInternalSpritePositions();
        dispatchResized();
    }
    return value;
}

// A zoom of 0 selects defaultZoom, which also keeps the margin divisions away from zero. Calling
// setScale directly leaves the zoom field as it was, and bindScrollPos and updateShake read that
// field, not the scales.
double KtCamera::set_zoom(double value) {
    zoom = value == 0 ? defaultZoom : value;
    setScale(zoom, zoom);
    return zoom;
}

void KtCamera::setScale(double x_, double y_) {
    scaleX = x_;
    scaleY = y_;
    totalScaleX = scaleX * scaleModeX();
    totalScaleY = scaleY * scaleModeY();
    if (KtG::renderBlit) {
        rebuildBlitMatrix();
        if (_viewBitmap) {
            // When the blit matrix is in use the zoom is already drawn into the buffer, so the
            // bitmap is shown at initialZoom only. Otherwise the buffer holds unzoomed pixels and
            // the bitmap enlarges them.
            _viewBitmap->setScaleX(_useBlitMatrix ? initialZoom * scaleModeX() : totalScaleX);
            _viewBitmap->setScaleY(_useBlitMatrix ? initialZoom * scaleModeY() : totalScaleY);
        }
    }
    // Below initialZoom the margins turn negative: a width of 1000 at scale 0.5 with initialZoom 1
    // gives 500 * -0.5 / 0.5 = -500, and the view then spans 2000 game pixels.
    viewMarginX = width * 0.5 * (scaleX - initialZoom) / scaleX;
    viewMarginY = height * 0.5 * (scaleY - initialZoom) / scaleY;
    updateScrollRect();
    updateInternalSpritePositions();
    // Dispatched last, so listeners find the new margins and placement.
    dispatchResized();
}

// Fits a zoomed-out view into a buffer of unchanged size. The shift comes before the scale because
// margins are in game pixels: with width 1000, scale 0.5 and margin -500, game x -500 lands on 0
// and 1500 on (1500 + 500) * 0.5 = 1000. One axis below initialZoom is enough to switch the matrix
// on.
void KtCamera::rebuildBlitMatrix() {
    _blitMatrix.identity();
    _blitMatrix.translate(-viewMarginX, -viewMarginY);
    _blitMatrix.scale(scaleX, scaleY);
    _useBlitMatrix = scaleX < initialZoom || scaleY < initialZoom;
}

// Handing the current scales back to setScale recomputes the totals from the scale mode's present
// values; the camera's own zoom stays.
void KtCamera::onResize() {
    updateViewOffset();
    setScale(scaleX, scaleY);
}

void KtCamera::dispatchResized() {
    if (!KtG::cameras || !KtG::cameras->cameraResized) return;
    // Empty when no shared_ptr owns the camera, as during construction; the signal is then not
    // sent.
    if (auto self = std::static_pointer_cast<KtCamera>(weak_from_this().lock()))
        KtG::cameras->cameraResized->dispatch(self);
}

uint32_t KtCamera::set_color(uint32_t value) {
    color_ = value;
    applyColor();
    return value;
}

// Only the colour multipliers: alpha and offsets stay as they are.
void KtCamera::applyColor() {
    platform::DisplayObject* shown = KtG::renderBlit ? static_cast<platform::DisplayObject*>(_viewBitmap.get())
                                                     : static_cast<platform::DisplayObject*>(canvas.get());
    // Without a display object only color_ is kept.
    if (!shown) return;
    platform::ColorTransform transform = shown->transform().colorTransform();
    transform.redMultiplier = ((color_ >> 16) & 0xFF) / 255.0;
    transform.greenMultiplier = ((color_ >> 8) & 0xFF) / 255.0;
    transform.blueMultiplier = (color_ & 0xFF) / 255.0;
    shown->transform().setColorTransform(transform);
}

bool KtCamera::set_visible(bool value) {
    if (viewSprite) viewSprite->setVisible(value);
    return KtBasic::set_visible(value);
}

KtCameraListPtr KtCamera::get_cameras() const { throw KtError("don't reference camera.cameras"); }

KtCameraListPtr KtCamera::set_cameras(KtCameraListPtr) { throw KtError("don't reference camera.cameras"); }

// The visible area in camera coordinates, without the scroll. When no rectangle is passed, one is
// taken from the pool, and the caller has to give it back.
KtRect* KtCamera::getViewRect(KtRect* rect) {
    if (!rect) rect = KtRect::get();
    rect->x = viewMarginX;
    rect->y = viewMarginY;
    rect->width = width - 2 * viewMarginX;
    rect->height = height - 2 * viewMarginY;
    return rect;
}

// ---- Placement of the display objects ----

void KtCamera::updateViewOffset() {
    if (!_viewOffset) return;
    // Half the view in window pixels. viewSprite is moved by this amount and _scrollRect back by
    // the same, so the sprite's origin is the view's middle while the view's corner stays at the
    // camera's position.
    _viewOffset->set(width * 0.5 * scaleModeX() * initialZoom, height * 0.5 * scaleModeY() * initialZoom);
}

void KtCamera::updateViewSpritePosition() {
    if (!viewSprite || !_viewOffset) return;
    viewSprite->setX(x * scaleModeX() + _viewOffset->get_x());
    viewSprite->setY(y * scaleModeY() + _viewOffset->get_y());
}

void KtCamera::updateScrollRect() {
    if (!_scrollRect || !_scrollRect->scrollRect()) return;
    // Uses initialZoom, not the current zoom, so zooming leaves the camera's area in the window
    // unchanged. A width of 1920 with initialZoom 1 and a scale mode of 0.5 gives 960 window
    // pixels, starting at -480 from the sprite's origin.
    platform::Rectangle rect(0, 0, width * initialZoom * scaleModeX(), height * initialZoom * scaleModeY());
    _scrollRect->setScrollRect(rect);
    _scrollRect->setX(-0.5 * rect.width);
    _scrollRect->setY(-0.5 * rect.height);
}

void KtCamera::updateInternalSpritePositions() {
    if (KtG::renderBlit) {
        if (_viewBitmap) {
            _viewBitmap->setX(0);
            _viewBitmap->setY(0);
        }
    } else if (canvas) {
        // Keeps the middle of the view in place while zooming. At scale 2, width 1000, initialZoom
        // 1 and scale mode 1 the canvas moves to -500, so game x 500 is shown at 500 * 2 - 500 =
        // 500.
        canvas->setX((scaleX - initialZoom) * (width * -0.5) * scaleModeX());
        canvas->setY((scaleY - initialZoom) * (height * -0.5) * scaleModeY());
        canvas->setScaleX(totalScaleX);
        canvas->setScaleY(totalScaleY);
    }
}

// ---- Scroll bounds and following ----

KtPoint* KtCamera::bindScrollPos(KtPoint* scrollPos) {
    if (!scrollPos) return scrollPos;
    // How far the scroll may pass its bounds because zoom hides the view's edges. At zoom 2 and
    // width 1000 this is 1000 / 4 = 250: with a minimum of 0 the scroll can reach -250, where the
    // first visible column is 0. An unset bound leaves its side open.
    const double m = (zoom - 1) * width / (2 * zoom);
    const double n = (zoom - 1) * height / (2 * zoom);
    double px = scrollPos->get_x(), py = scrollPos->get_y();
    if (minScrollX && px < *minScrollX - m) px = *minScrollX - m;
    // Applied after the minimum, so it wins when the bounds are narrower than the view: at zoom 1
    // with bounds 0 to 500 and width 1000, the result is -500.
    if (maxScrollX && px > *maxScrollX + m - width) px = *maxScrollX + m - width;
    if (minScrollY && py < *minScrollY - n) py = *minScrollY - n;
    if (maxScrollY && py > *maxScrollY + n - height) py = *maxScrollY + n - height;
    if (px != scrollPos->get_x()) scrollPos->set_x(px);
    if (py != scrollPos->get_y()) scrollPos->set_y(py);
    return scrollPos;
}

void KtCamera::updateScroll() { bindScrollPos(scroll); }

void KtCamera::updateFollow() {
    // The target is held weakly: following ends by itself when the object is gone, and the scroll
    // stays where it was.
    std::shared_ptr<KtObject> followed = target.lock();
    if (!followed || !_scrollTarget || !scroll) return;
    // With no deadzone the target's midpoint plus targetOffset is centred in the view; followLead
    // plays no part in this branch.
    if (!deadzone) {
        followed->getMidpoint(_point);
        _point->set(_point->get_x() + targetOffset->get_x(), _point->get_y() + targetOffset->get_y());
        _scrollTarget->set(_point->get_x() - width * 0.5, _point->get_y() - height * 0.5);
    } else {
        const double tx = followed->get_x() + targetOffset->get_x();
        const double ty = followed->get_y() + targetOffset->get_y();
        const double tw = followed->get_width(), th = followed->get_height();
        if (style == KtCameraFollowStyle::SCREEN_BY_SCREEN) {
            // Pages by one visible width or height per update. To the right or down, the target's
            // near edge reaching the border is enough; to the left or up, the whole target has to
            // be outside.
            const double viewWidth = width - 2 * viewMarginX, viewHeight = height - 2 * viewMarginY;
            if (tx >= scroll->get_x() + width - viewMarginX)
                _scrollTarget->set_x(_scrollTarget->get_x() + viewWidth);
            else if (tx + tw < scroll->get_x() + viewMarginX)
                _scrollTarget->set_x(_scrollTarget->get_x() - viewWidth);
            if (ty >= scroll->get_y() + height - viewMarginY)
                _scrollTarget->set_y(_scrollTarget->get_y() + viewHeight);
            else if (ty + th < scroll->get_y() + viewMarginY)
                _scrollTarget->set_y(_scrollTarget->get_y() - viewHeight);
            // Paging builds on the previous _scrollTarget, so without this clamp it would run on
            // past the bounds while updateScroll holds the real scroll inside them.
            bindScrollPos(_scrollTarget);
        } else {
            // Moves the goal just enough to keep the target inside the deadzone. With the zone at
            // x 400, 200 wide, and a target at 700, 50 wide, the right-hand test gives 750 - 600 =
            // 150: scrolled by 150, the target's right edge rests on the zone's edge at 600. The
            // right and bottom tests come second, so they win for a target larger than the zone.
            double e = tx - deadzone->x;
            if (_scrollTarget->get_x() > e) _scrollTarget->set_x(e);
            e = tx + tw - deadzone->x - deadzone->width;
            if (e > _scrollTarget->get_x()) _scrollTarget->set_x(e);
            e = ty - deadzone->y;
            if (_scrollTarget->get_y() > e) _scrollTarget->set_y(e);
            e = ty + th - deadzone->y - deadzone->height;
            if (e > _scrollTarget->get_y()) _scrollTarget->set_y(e);
        }
        // Lead: the target's last move, scaled per axis, is added ahead of it.
        if (!_lastTargetPosition) _lastTargetPosition = KtPoint::get(followed->get_x(), followed->get_y());
        // On the first pass the stored position equals the current one, so no lead is added.
        // Later, a move of 4 pixels with a lead of 2 puts the goal 8 further on.
        _scrollTarget->set(_scrollTarget->get_x() + (followed->get_x() - _lastTargetPosition->get_x()) * followLead->get_x(),
                           _scrollTarget->get_y() + (followed->get_y() - _lastTargetPosition->get_y()) * followLead->get_y());
        _lastTargetPosition->set(followed->get_x(), followed->get_y());
    }
    // At or above the limit the scroll jumps to the goal; below it, a fixed share of the remaining
    // gap closes per update. At 60 updates per second with followLerp 0.5, a goal of 100 is
    // approached as 0, 50, 75.
    const double k = followLerpLimit();
    if (followLerp >= k) {
        scroll->copyFrom(*_scrollTarget);
    } else {
        scroll->set(scroll->get_x() + (_scrollTarget->get_x() - scroll->get_x()) * followLerp * k,
                    scroll->get_y() + (_scrollTarget->get_y() - scroll->get_y()) * followLerp * k);
    }
}

// Leaving out lerp keeps the current followLerp, which init sets to the snapping limit. The target
// is not kept alive by being followed.
void KtCamera::follow(const std::shared_ptr<KtObject>& newTarget, std::optional<KtCameraFollowStyle> newStyle,
                      std::optional<double> lerp) {
    target = newTarget;
    style = newStyle;
    if (lerp) followLerp = *lerp;
    deadzone = KtDestroyUtil::put(deadzone);
    // These cases leave no deadzone, which makes updateFollow centre the target.
    if (!newStyle || *newStyle == KtCameraFollowStyle::LOCKON || *newStyle == KtCameraFollowStyle::NO_DEAD_ZONE)
        return;
    const double w = width, h = height;
    switch (*newStyle) {
    case KtCameraFollowStyle::PLATFORMER:
        // A narrow zone set above the middle: an 800 x 600 view gives x (800 - 100) / 2 = 350 and
        // y (600 - 200) / 2 - 150 = 50, with a size of 100 x 200.
        deadzone = KtRect::get((w - w / 8) / 2, (h - h / 3) / 2 - h * 0.25, w / 8, h / 3);
        break;
    case KtCameraFollowStyle::TOPDOWN:
        deadzone = KtRect::get((w - w / 3) / 2, (h - h / 3) / 2, w / 3, h / 3);
        break;
    case KtCameraFollowStyle::TOPDOWN_TIGHT:
        deadzone = KtRect::get((w - w / 8) / 2, (h - h / 8) / 2, w / 8, h / 8);
        break;
    default:
        // SCREEN_BY_SCREEN lands here. Its branch in updateFollow needs a deadzone to exist but
        // takes its distances from the view, not from this rectangle.
        deadzone = KtRect::get(0, 0, w, h);
        break;
    }
}

// ---- Per-step update and effect timing ----

void KtCamera::update(double elapsed) {
    if (!target.expired()) updateFollow();
    // Runs with or without a target, so a scroll written directly is clamped too.
    updateScroll();
    updateFxFlash(elapsed);
    updateFade(elapsed);
    if (viewSprite) viewSprite->setFilters(filtersEnabled ? filters : std::nullopt);
    // Puts the sprite back at its unshaken place. updateShake adds to the current position, so
    // without this the offsets would pile up, and placed after it this call would wipe the shake
    // out.
    updateViewSpritePosition();
    updateShake(elapsed);
}

// Flash strength falls evenly from 1: a duration of 0.5 seconds with steps of 1/60 takes off 1/30
// each time, so it lasts about 30 steps.
void KtCamera::updateFxFlash(double elapsed) {
    if (_fxFlashAlpha <= 0) return;
    // A duration written directly may be 0 or less: the flash ends at once
    // instead of dividing by it.
    if (_fxFlashDuration > 0) _fxFlashAlpha -= elapsed / _fxFlashDuration;
    else _fxFlashAlpha = 0;
    if (_fxFlashAlpha <= 0 && _fxFlashComplete) _fxFlashComplete();
}

void KtCamera::updateFade(double elapsed) {
    if (_fxFadeDuration == 0) return;
    // 0 means no fade runs; a negative duration written directly ends the
    // fade at once, as the shortest one would.
    if (_fxFadeDuration < 0) {
        _fxFadeAlpha = _fxFadeIn ? 0 : 1;
        completeFade();
        return;
    }
    if (_fxFadeIn) {
        _fxFadeAlpha -= elapsed / _fxFadeDuration;
        if (_fxFadeAlpha <= 0) {
            _fxFadeAlpha = 0;
            completeFade();
        }
    } else {
        _fxFadeAlpha += elapsed / _fxFadeDuration;
        if (_fxFadeAlpha >= 1) {
            // A finished fade out keeps its strength at 1, so drawFX goes on covering the view
            // although no fade runs any more. A later fade in clears it.
            _fxFadeAlpha = 1;
            completeFade();
        }
    }
}

void KtCamera::completeFade() {
    // Cleared before the callback, which therefore finds no fade running.
    _fxFadeDuration = 0;
    if (_fxFadeComplete) _fxFadeComplete();
}

void KtCamera::updateShake(double elapsed) {
    if (_fxShakeDuration <= 0) return;
    _fxShakeDuration -= elapsed;
    // The last step moves nothing, and update() has just placed the sprite, so a shake ends with
    // the view at rest.
    if (_fxShakeDuration <= 0) {
        if (_fxShakeComplete) _fxShakeComplete();
        return;
    }
    if (!viewSprite) return;
    const bool pixelPerfect = pixelPerfectShake.value_or(pixelPerfectRender);
    // A random distance in game pixels, drawn afresh for each axis. With an intensity of 0.05 and
    // a size of 1000 it stays within 50 either way; in pixel-perfect mode it is rounded to a whole
    // number before zoom and window scale are applied.
    auto offset = [&](int32_t size) {
        double s = KtG::random->float_(-1, 1) * _fxShakeIntensity * size;
        return pixelPerfect ? std::floor(s + 0.5) : s;
    };
    // Axis value 1 moves x, 16 moves y and 17 both. With another value the time runs down and the
    // callback still comes, but nothing moves.
    if (_fxShakeAxes == 1 || _fxShakeAxes == 17)
        viewSprite->setX(viewSprite->x() + offset(width) * zoom * scaleModeX());
    if (_fxShakeAxes == 16 || _fxShakeAxes == 17)
        viewSprite->setY(viewSprite->y() + offset(height) * zoom * scaleModeY());
}

// A zero duration would divide by zero in the step; the shortest effect ends
// at the next step instead.
static double effectDuration(double duration) { return duration > 0 ? duration : 0.000001; }

void KtCamera::flash(uint32_t color, double duration, Callback onComplete, bool force) {
    // Without force a running flash goes on, and the new request is dropped together with its
    // callback.
    if (!force && _fxFlashAlpha > 0) return;
    _fxFlashColor = color;
    _fxFlashDuration = effectDuration(duration);
    _fxFlashComplete = std::move(onComplete);
    _fxFlashAlpha = 1;
}

void KtCamera::fade(uint32_t color, double duration, bool fadeIn, Callback onComplete, bool force) {
    if (!force && _fxFadeDuration > 0) return;
    _fxFadeColor = color;
    _fxFadeDuration = effectDuration(duration);
    _fxFadeIn = fadeIn;
    _fxFadeComplete = std::move(onComplete);
    // A fade in starts with the colour covering almost everything and runs down to 0; a fade out
    // runs the other way, up to 1.
    _fxFadeAlpha = fadeIn ? 0.999999 : 0.000001;
}

// The duration is stored as given, unlike that of flash and fade. With 0 or less no shake runs and
// onComplete is not called; combined with force, this also ends a running shake without its
// callback.
void KtCamera::shake(double intensity, double duration, Callback onComplete, bool force, int32_t axes) {
    if (!force && _fxShakeDuration > 0) return;
    _fxShakeIntensity = intensity;
    _fxShakeDuration = duration;
    _fxShakeComplete = std::move(onComplete);
    _fxShakeAxes = axes;
}

// ---- Rendering ----

void KtCamera::checkResize() {
    if (!KtG::renderBlit) return;
    // The size setters leave the blit buffer alone and it takes the new size here, so this has to
    // run before a frame is drawn. The matrix is rebuilt even at an unchanged size, to pick up the
    // latest margins and scales.
    if (buffer && (width != buffer->width() || height != buffer->height())) resizeBuffers();
    rebuildBlitMatrix();
}

void KtCamera::showBuffer() {
    if (!screen) return;
    screen->set_pixels(buffer);
    screen->origin->set(0, 0);
}

void KtCamera::resizeBuffers() {
    const KtGraphicPtr oldGraphic = screen ? screen->get_graphic() : nullptr;
    buffer = platform::BitmapData::create(width, height, true, 0);
    showBuffer();
    if (_viewBitmap) _viewBitmap->setBitmapData(buffer);
    _blitRect.width = width;
    _blitRect.height = height;
    _fill = KtDestroyUtil::dispose(_fill);
    _fill = platform::BitmapData::create(width, height, true, 0);
    // Comes after showBuffer, since the old graphic can count as unused only when screen no longer
    // shows it.
    if (oldGraphic && KtG::bitmap) KtG::bitmap->removeIfNoUse(oldGraphic);
}

// Empties the queue by moving its items to the free lists, from which startQuadBatch takes them
// again; nothing is deleted. The two kinds have separate lists, which is what makes the casts
// valid.
void KtCamera::clearDrawStack() {
    for (KtDrawBaseItem* item = _headTiles; item;) {
        // Read before the item is relinked, because the free list is threaded through the same
        // nextTyped link.
        KtDrawBaseItem* nextItem = item->nextTyped;
        item->reset();
        item->nextTyped = _storageTilesHead;
        _storageTilesHead = static_cast<KtDrawQuadsItem*>(item);
        item = nextItem;
    }
    for (KtDrawBaseItem* item = _headTriangles; item;) {
        KtDrawBaseItem* nextItem = item->nextTyped;
        item->reset();
        item->nextTyped = _storageTrianglesHead;
        _storageTrianglesHead = static_cast<KtDrawTrianglesItem*>(item);
        item = nextItem;
    }
    _currentDrawItem = nullptr;
    _headOfDrawStack = nullptr;
    _headTiles = nullptr;
    _headTriangles = nullptr;
}

KtDrawQuadsItem* KtCamera::startQuadBatch(const std::shared_ptr<KtGraphic>& graphic, bool colored,
                                          bool hasColorOffsets, std::optional<platform::BlendMode> blend, bool smooth,
                                          const std::shared_ptr<KtGraphicsShader>& shader) {
    // Quads join the open batch when its state and graphic match; a change in either starts a new
    // item.
    if (headTilesMatch(colored, hasColorOffsets, blend, smooth, shader) && _headTiles->graphics == graphic)
        return _headTiles;
    KtDrawQuadsItem* item = _storageTilesHead;
    if (item) {
        _storageTilesHead = static_cast<KtDrawQuadsItem*>(item->nextTyped);
        item->reset();
    } else {
        item = KtDrawQuadsItem::create();
    }
    item->graphics = graphic;
    item->colored = colored;
    item->antialiasing = smooth;
    item->hasColorOffsets = hasColorOffsets;
    item->blending = KtDrawBaseItem::blendToInt(blend);
    item->blend = blend;
    item->shader = shader;
    // An item sits in two lists. nextTyped links the quad items, newest first, for recycling; next
    // links items of both kinds in drawing order, which render() follows.
    item->nextTyped = _headTiles;
    _headTiles = item;
    if (!_headOfDrawStack) _headOfDrawStack = item;
    if (_currentDrawItem) _currentDrawItem->next = item;
    _currentDrawItem = item;
    return item;
}

KtDrawQuadsItem* KtCamera::continuedBatch(const KtFrame& frame, bool colored, bool hasColorOffsets,
                                          std::optional<platform::BlendMode> blend, bool smooth,
                                          const std::shared_ptr<KtGraphicsShader>& shader) const {
    if (!headTilesMatch(colored, hasColorOffsets, blend, smooth, shader)) return nullptr;
    const auto& held = _headTiles->graphics;
    // Neither pointer ordering before the other means that both share one owner, hence the same
    // graphic. An expired parent never matches, since the batch keeps its own graphic alive.
    if (!held || held.owner_before(frame.parent) || frame.parent.owner_before(held)) return nullptr;
    return canDraw(frame, *held) ? _headTiles : nullptr;
}

bool KtCamera::headTilesMatch(bool colored, bool hasColorOffsets, std::optional<platform::BlendMode> blend,
                              bool smooth, const std::shared_ptr<KtGraphicsShader>& shader) const {
    // Only the newest item may grow: adding to an older batch would draw the quad beneath things
    // queued after it. Triangles queued in between therefore end a quad batch.
    return _currentDrawItem && _currentDrawItem->type == KtDrawItemType::TILES && _headTiles &&
           _headTiles->colored == colored && _headTiles->hasColorOffsets == hasColorOffsets &&
           _headTiles->blending == KtDrawBaseItem::blendToInt(blend) && _headTiles->blend == blend &&
           _headTiles->antialiasing == smooth && _headTiles->shader == shader;
}

bool KtCamera::canDraw(const KtFrame& frame, const KtGraphic& graphic) {
    if (!frame.get_frame() || graphic.destroyed()) return false;
    const auto& bitmap = graphic.get_bitmap();
    return bitmap && !bitmap->disposed();
}

// The returned pointer keeps the graphic alive until the batch holds it; null tells the caller to
// draw nothing.
std::shared_ptr<KtGraphic> KtCamera::drawableGraphic(const KtFrame* frame) {
    if (!frame) return nullptr;
    std::shared_ptr<KtGraphic> graphic = frame->parent.lock();
    return graphic && canDraw(*frame, *graphic) ? graphic : nullptr;
}

void KtCamera::addQuad(const std::shared_ptr<KtFrame>& frame, const KtMatrix& matrix,
                       const platform::ColorTransform* transform, std::optional<platform::BlendMode> blend,
                       bool smoothing, const std::shared_ptr<KtGraphicsShader>& shader) {
    if (!frame) return;
    const bool colored = transform && KtColorTransformUtil::hasRGBMultipliers(*transform);
    const bool hasColorOffsets = transform && KtColorTransformUtil::hasRGBAOffsets(*transform);
    // Most draws continue the newest batch. Its item holds the graphic, so
    // comparing owners tells whether the frame is of it without locking the
    // frame's weak reference.
    if (KtDrawQuadsItem* head = continuedBatch(*frame, colored, hasColorOffsets, blend, smoothing, shader)) {
        head->addQuad(*frame, matrix, transform);
        return;
    }
    std::shared_ptr<KtGraphic> graphic = drawableGraphic(frame.get());
    if (!graphic) return;
    startQuadBatch(graphic, colored, hasColorOffsets, blend, smoothing, shader)->addQuad(*frame, matrix, transform);
}

namespace {

bool drawablePixels(const std::shared_ptr<platform::BitmapData>& pixels) { return pixels && !pixels->disposed(); }

} // namespace

void KtCamera::drawPixels(const std::shared_ptr<KtFrame>& frame, const std::shared_ptr<platform::BitmapData>& pixels,
                          const KtMatrix& matrix, const platform::ColorTransform* transform,
                          std::optional<platform::BlendMode> blend, bool smoothing,
                          const std::shared_ptr<KtGraphicsShader>& shader) {
    // Blitting uses neither the colour transform nor the shader; both reach the screen only
    // through addQuad.
    if (KtG::renderBlit) {
        if (!buffer || !drawablePixels(pixels)) return;
        _helperMatrix.copyFrom(matrix);
        if (_useBlitMatrix) {
            _helperMatrix.concat(_blitMatrix);
            // Zoomed out, a blending sprite still blends.
            buffer->draw(*pixels, &_helperMatrix, nullptr, blend.value_or(platform::BlendMode::NORMAL), nullptr,
                         smoothing || antialiasing);
        } else {
            // The buffer's first column stands for the margin, not for game x 0: with a margin of
            // 250, a sprite at x 250 is drawn at column 0, and _viewBitmap does the enlarging.
            _helperMatrix.translate(-viewMarginX, -viewMarginY);
            buffer->draw(*pixels, &_helperMatrix, nullptr, blend.value_or(platform::BlendMode::NORMAL), nullptr,
                         smoothing || antialiasing);
        }
        return;
    }
    addQuad(frame, matrix, transform, blend, smoothing, shader);
}

void KtCamera::copyPixels(const std::shared_ptr<KtFrame>& frame, const std::shared_ptr<platform::BitmapData>& pixels,
                          const platform::Rectangle* sourceRect, const platform::Point& destPoint,
                          const platform::ColorTransform* transform, std::optional<platform::BlendMode> blend,
                          bool smoothing, const std::shared_ptr<KtGraphicsShader>& shader) {
    if (KtG::renderBlit) {
        if (!buffer) return;
        if (drawablePixels(pixels)) {
            if (_useBlitMatrix) {
                _helperMatrix.identity();
                _helperMatrix.translate(destPoint.x, destPoint.y);
                _helperMatrix.concat(_blitMatrix);
                buffer->draw(*pixels, &_helperMatrix, nullptr, platform::BlendMode::NORMAL, nullptr,
                             smoothing || antialiasing);
            } else {
                // Margins are cut to whole pixels for the copy: one of 33.3 shifts by 33.
                _helperPoint.setTo(destPoint.x - std::trunc(viewMarginX), destPoint.y - std::trunc(viewMarginY));
                // Without a source rectangle the whole bitmap is copied.
                const platform::Rectangle source = sourceRect ? *sourceRect : pixels->rect();
                buffer->copyPixels(*pixels, source, _helperPoint, nullptr, nullptr, true);
            }
        } else if (!pixels && frame && drawableGraphic(frame.get())) {
            // Reached only when no bitmap is passed; one that is passed but disposed draws
            // nothing.
            frame->paint(buffer, &destPoint, true);
        }
        return;
    }
    // Tile mode ignores pixels and sourceRect: the quad comes from the frame alone, moved by the
    // frame's own offset.
    if (!frame || !frame->offset) return;
    _helperMatrix.identity();
    _helperMatrix.translate(destPoint.x + frame->offset->get_x(), destPoint.y + frame->offset->get_y());
    addQuad(frame, _helperMatrix, transform, blend, smoothing, shader);
}

// The modes read different arguments. Blitting takes its opacity from the colour's alpha byte and
// obeys blendAlpha; tile mode drops that byte, uses fxAlpha instead and draws into graphics, or
// into the canvas when none is given.
void KtCamera::fill(uint32_t color, bool blendAlpha, double fxAlpha, platform::Graphics* graphics) {
    if (KtG::renderBlit) {
        if (!buffer) return;
        if (blendAlpha && _fill) {
            // fillRect replaces pixels, so a colour that should blend is painted on the scratch
            // bitmap first and then copied with alpha.
            _fill->fillRect(_blitRect, color);
            buffer->copyPixels(*_fill, _blitRect, _blitPoint, nullptr, nullptr, true);
        } else {
            buffer->fillRect(_blitRect, color);
        }
        return;
    }
    if (fxAlpha == 0) return;
    platform::Graphics* target = graphics ? graphics : (canvas ? &canvas->graphics() : nullptr);
    if (!target) return;
    target->beginFill(color & 0xFFFFFF, fxAlpha);
    // Reaches one game pixel past the visible area on each side: an unzoomed width of 1000 is
    // filled from -1 to 1001.
    target->drawRect(viewMarginX - 1, viewMarginY - 1, width - 2 * viewMarginX + 2, height - 2 * viewMarginY + 2);
    target->endFill();
}

// The fade is drawn second and so lies over a flash that runs at the same time.
void KtCamera::drawFX() {
    if (_fxFlashAlpha > 0) drawEffect(_fxFlashColor, _fxFlashAlpha);
    if (_fxFadeAlpha > 0) drawEffect(_fxFadeColor, _fxFadeAlpha);
}

// An effect colour without alpha counts as opaque.
void KtCamera::drawEffect(uint32_t color, double strength) {
    uint32_t alpha = (color >> 24) & 0xFF;
    if (alpha == 0) alpha = 0xFF;
    // The colour's own alpha scales with the effect: 0x80FF0000 at strength 0.5 gives 128 * 0.5 =
    // 64, which is alpha byte 64 when blitting and 64 / 255, about 0.25, in tile mode.
    const double value = alpha * strength;
    if (KtG::renderBlit) {
        // Clamped before the conversion, because a value above 255 would lose its high bits in the
        // shift and a negative one has no unsigned form.
        const uint32_t cut = static_cast<uint32_t>(std::trunc(std::clamp(value, 0.0, 255.0)));
        fill((cut << 24) | (color & 0xFFFFFF));
    } else {
        fill(color & 0xFFFFFF, true, value / 255, canvas ? &canvas->graphics() : nullptr);
    }
}

void KtCamera::render() {
    for (KtDrawBaseItem* item = _headOfDrawStack; item; item = item->next) item->render(*this);
}

// ---- Destruction ----

void KtCamera::destroy() {
    KtDestroyUtil::removeChild(viewSprite, _scrollRect);
    if (KtG::renderBlit) {
        KtDestroyUtil::removeChild(_scrollRect, _viewBitmap);
        // The buffer's graphic goes with the buffer once nothing else shows it.
        const KtGraphicPtr screenGraphic = screen ? screen->get_graphic() : nullptr;
        // The graphic was fetched beforehand because it can no longer be asked for once screen is
        // gone, and screen has to let go of it before removeIfNoUse can find it unused.
        screen = KtDestroyUtil::destroy(screen);
        if (screenGraphic && KtG::bitmap) KtG::bitmap->removeIfNoUse(screenGraphic);
        buffer = nullptr;
        _viewBitmap = nullptr;
        _fill = KtDestroyUtil::dispose(_fill);
    } else {
        KtDestroyUtil::removeChild(_scrollRect, canvas);
        if (canvas) canvas->removeChildren();
        canvas = nullptr;
        if (_headOfDrawStack) clearDrawStack();
    }
    // Every pooled point and rectangle the camera took goes back.
    scroll = KtDestroyUtil::put(scroll);
    targetOffset = KtDestroyUtil::put(targetOffset);
    deadzone = KtDestroyUtil::put(deadzone);
    followLead = KtDestroyUtil::put(followLead);
    _viewOffset = KtDestroyUtil::put(_viewOffset);
    _scrollTarget = KtDestroyUtil::put(_scrollTarget);
    _point = KtDestroyUtil::put(_point);
    _lastTargetPosition = KtDestroyUtil::put(_lastTargetPosition);
    target.reset();
    // The placement methods check for these pointers, so a late set_x on a destroyed camera only
    // stores its value.
    viewSprite = nullptr;
    _scrollRect = nullptr;
    // Dropping the callbacks frees what they captured, which may include a shared pointer to this
    // camera that would otherwise keep it alive.
    _fxFlashComplete = nullptr;
    _fxFadeComplete = nullptr;
    _fxShakeComplete = nullptr;
    KtBasic::destroy();
}

} // namespace kite
