/*
 * Draws one sprite image as a pattern repeated across each camera's view. Each draw first
 * refreshes the buffer for the camera with the largest view when drawBlit is set, then visits the
 * cameras and hands each to drawSimple or drawComplex. Both take their image from copyFrame and
 * their start and counts from placeCopies, so a buffer and single copies go through the same
 * loops. regenGraphic repaints when the recorded DrawParams differ or the buffer is gone. When a
 * buffer cannot be made, bufferRefused_ is set and the copies are drawn one by one. With
 * REPEAT_NONE the drawing falls back to KtSprite.
 */
#include "kite/addons/display/KtBackdrop.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/animation/KtAnimation.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/math/KtNumeric.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/util/KtDestroyUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kite {

namespace {

// The area is multiplied in 64 bits, because two sides that each pass their own limit could still
// overflow a 32-bit product.
bool validBufferSize(int32_t width, int32_t height) {
    return width >= 1 && height >= 1 && width <= platform::BitmapData::kMaxSide &&
           height <= platform::BitmapData::kMaxSide &&
           static_cast<int64_t>(width) * height <= platform::BitmapData::kMaxPixels;
}

} // namespace

// Works in both directions: with step 50 and min 0, a value of 180 gives floor(3.6) = 3 steps back
// to 30, and -20 gives floor(-0.4) = -1, one step forward to 30. The step must be positive;
// placeCopies checks that before calling.
double KtBackdrop::modMin(double value, double step, double min) {
    return value - toInt32(std::floor((value - min) / step)) * step;
}

// With step 50 and max 320, a value of 130 gives ceil(-3.8) = -3, so it moves three steps forward
// to 280; one more step would pass the maximum.
double KtBackdrop::modMax(double value, double step, double max) {
    return value - toInt32(std::ceil((value - max) / step)) * step;
}

void KtBackdrop::init(const std::optional<KtGraphicSource>& graphic, int32_t repeatAxes_, double spacingX,
                      double spacingY) {
    // The fields get their defaults and the two points exist before KtSprite::init runs, so an
    // override reached from it would not meet null points. The caller's axes and spacing are
    // applied afterwards.
    repeatAxes = REPEAT_XY;
    spacing = KtPoint::get(0, 0);
    _blitOffset = KtPoint::get(0, 0);
    drawBlit = KtG::renderBlit;
    blitMode = BackdropBlitMode::AUTO();
    KtSprite::init(0, 0, graphic);
    repeatAxes = repeatAxes_;
    spacing->set(spacingX, spacingY);
}

void KtBackdrop::destroy() {
    spacing = KtDestroyUtil::put(spacing);
    _blitOffset = KtDestroyUtil::put(_blitOffset);
    _blitGraphic = KtDestroyUtil::destroy(_blitGraphic);
    plainPixels_ = KtDestroyUtil::dispose(plainPixels_);
    KtSprite::destroy();
}

// ---- deciding what to draw ----

bool KtBackdrop::isOnScreen(KtCamera* camera) {
    // A pattern repeated along both axes covers the view wherever the sprite stands, so its
    // position is not looked at.
    if ((repeatAxes & REPEAT_XY) == REPEAT_XY) return true;
    if (repeatAxes == REPEAT_NONE) return KtSprite::isOnScreen(camera);
    if (!camera) camera = KtG::camera.get();
    if (!camera || isDestroyed()) return false;
    KtRect bounds, view;
    getScreenBounds(&bounds, camera);
    camera->getViewRect(&view);
    // Along a repeated axis the copies reach across the view, so the bounds are moved to the
    // view's start there and the sprite's own position decides on the other axis.
    if (repeatsX()) bounds.x = view.x;
    if (repeatsY()) bounds.y = view.y;
    return bounds.x + bounds.width > camera->viewMarginX && bounds.x < camera->width - camera->viewMarginX &&
           bounds.y + bounds.height > camera->viewMarginY && bounds.y < camera->height - camera->viewMarginY;
}

// With a usable buffer even a scaled or turned backdrop counts as simple, since the transform is
// already in the buffer's pixels. Copying whole pixels also needs pixel-perfect rendering; without
// a camera the sprite's own setting decides, and an unset one counts as false.
bool KtBackdrop::isSimpleRenderBlit(KtCamera* camera) {
    if (repeatAxes == REPEAT_NONE) return KtSprite::isSimpleRenderBlit(camera);
    if (isDestroyed()) return false;
    // The buffer holds the scaled, turned pattern; without one (refused)
    // only an untransformed backdrop can be copied as it is.
    const bool simple = KtSprite::isSimpleRenderBlit(camera) || (drawBlit && !bufferRefused_);
    const bool pixelPerfect = camera ? isPixelPerfectRender(camera) : pixelPerfectRender.value_or(false);
    return simple && pixelPerfect;
}

void KtBackdrop::draw() {
    if (repeatAxes == REPEAT_NONE) {
        KtSprite::draw();
        return;
    }
    if (isDestroyed()) return;
    checkEmptyFrame();
    if (get_alpha() == 0 || !_frame || _frame->type == KtFrame::EMPTY) return;
    // A scale of zero or less gives no pattern to lay out, so nothing is drawn.
    if (scale->get_x() <= 0 || scale->get_y() <= 0) return;
    if (dirty) calcFrame(get_useFramePixels());
    // Done once, ahead of the loop, so that the cameras share one buffer. A smaller view uses the
    // same buffer and gets its own count of copies from placeCopies.
    if (drawBlit) drawToLargestCamera();
    KtCameraListPtr cameras = get_cameras();
    if (!cameras) return;
    for (size_t i = 0; i < cameras->size(); ++i) {
        KtCamera* camera = (*cameras)[i].get();
        if (!camera || !camera->get_visible() || !camera->get_exists() || !isOnScreen(camera)) continue;
        if (isSimpleRender(camera)) drawSimple(camera);
        else drawComplex(camera);
    }
}

// ---- placing the copies ----

bool KtBackdrop::flipXFor(const KtFrame& frame) const {
    // Flips cancel in pairs: a flipped frame on a flipped sprite shows upright, and a flipped
    // animation on top of both turns it over again.
    bool flip = frame.flipX != get_flipX();
    if (animation && animation->_curAnim && animation->_curAnim->flipX) flip = !flip;
    return flip;
}

bool KtBackdrop::flipYFor(const KtFrame& frame) const {
    bool flip = frame.flipY != get_flipY();
    if (animation && animation->_curAnim && animation->_curAnim->flipY) flip = !flip;
    return flip;
}

// Example: bounds at x 130, 50 wide, step 50, view from 0 to 320. left is modMin(180) - 50 = -20
// and right is modMax(130) = 280, so the span is 280 + 50 + 20 = 350 and single copies number 7. A
// buffer 250 wide gives 350 / 250 = 1.4, counted up to 2; rounding to 1 would leave the view empty
// from 230 on.
bool KtBackdrop::placeCopies(KtCamera& camera, double tileWidth, double tileHeight, bool countByChunks,
                             Placement& place) {
    KtPoint screen;
    getScreenPosition(&screen, &camera);
    place.x = screen.get_x() - offset->get_x();
    place.y = screen.get_y() - offset->get_y();
    place.tilesX = place.tilesY = 1;
    KtRect view, bounds;
    camera.getViewRect(&view);
    getScreenBounds(&bounds, &camera);
    // A buffer holds a whole number of steps but need not divide the span:
    // its copies are counted up so that the last one still reaches the edge.
    auto count = [countByChunks](double span, double tile) {
        const double copies = span / tile;
        // The small subtraction keeps a quotient such as 2.0000000001, whole but for
        // floating-point error, from costing a third copy. Single copies divide the span exactly,
        // so rounding is enough to absorb that error.
        return toInt32(countByChunks ? std::ceil(copies - 1e-9) : roundHalfUp(copies));
    };
    if (repeatsX()) {
        const double step = (frameWidth + spacing->get_x()) * scale->get_x();
        // A step of nothing (or less) would never reach the view's edge.
        if (!(step > 0) || !(tileWidth > 0)) return false;
        const double left = modMin(bounds.x + bounds.width, step, view.x) - bounds.width;
        const double right = modMax(bounds.x, step, view.x + view.width);
        place.tilesX = count(right + step - left, tileWidth);
        // left lies a whole number of steps from bounds.x, so this shift moves the start without
        // sliding the pattern.
        place.x += left - bounds.x;
    }
    if (repeatsY()) {
        const double step = (frameHeight + spacing->get_y()) * scale->get_y();
        if (!(step > 0) || !(tileHeight > 0)) return false;
        const double top = modMin(bounds.y + bounds.height, step, view.y) - bounds.height;
        const double bottom = modMax(bounds.y, step, view.y + view.height);
        place.tilesY = count(bottom + step - top, tileHeight);
        place.y += top - bounds.y;
    }
    return true;
}

bool KtBackdrop::bufferReady() const {
    return drawBlit && _blitGraphic && !_blitGraphic->destroyed() && _blitGraphic->get_bitmap();
}

KtFramePtr KtBackdrop::copyFrame(bool& buffered) const {
    buffered = bufferReady();
    KtFramePtr frame = _frame;
    if (buffered) {
        // While the buffer is in use there is no fallback to the sprite's frame: if its image
        // frame is missing, the result is null and the draw methods return without drawing.
        auto whole = _blitGraphic->get_imageFrame();
        frame = whole ? whole->get_frame() : nullptr;
    }
    return frame && frame->get_frame() ? frame : nullptr;
}

// Appends the turn after whatever the matrix already does, so callers must move the origin to zero
// and scale first. Frames with baked rotation are already turned and are left alone. The sine and
// cosine are kept and recomputed only after _angleChanged, whichever of drawComplex and
// regenGraphic asks first.
void KtBackdrop::rotate(KtMatrix& matrix) {
    if (bakedRotationAngle > 0 || get_angle() == 0) return;
    if (_angleChanged) {
        const double radians = get_angle() * kDegToRad;
        _sinAngle = std::sin(radians);
        _cosAngle = std::cos(radians);
        _angleChanged = false;
    }
    matrix.concat(platform::Matrix(_cosAngle, _sinAngle, -_sinAngle, _cosAngle, 0, 0));
}

// ---- drawing ----

void KtBackdrop::drawComplex(KtCamera* camera) {
    if (repeatAxes == REPEAT_NONE) {
        KtSprite::drawComplex(camera);
        return;
    }
    if (!camera || !_frame || isDestroyed()) return;
    bool buffered = false;
    const KtFramePtr frame = copyFrame(buffered);
    if (!frame) return;
    // Copies painted with their colour and flips must not get them again.
    const bool painted = buffered ? blitBaked_ : _frameGraphic != nullptr;
    frame->prepareMatrix(_matrix, 0, painted ? frame->flipX : flipXFor(*frame),
                         painted ? frame->flipY : flipYFor(*frame));
    _matrix.translate(-origin->get_x(), -origin->get_y());
    double tileWidth = frame->get_frame()->width, tileHeight = frame->get_frame()->height;
    // Single copies are scaled and turned here, while the buffer was painted that way and is only
    // moved. The tile size is therefore scaled in this branch and taken from the buffer's frame
    // otherwise.
    if (!buffered) {
        tileWidth = (spacing->get_x() + frameWidth) * scale->get_x();
        tileHeight = (spacing->get_y() + frameHeight) * scale->get_y();
        _matrix.scale(scale->get_x(), scale->get_y());
        rotate(_matrix);
    }
    Placement place;
    if (!placeCopies(*camera, tileWidth, tileHeight, buffered, place)) return;
    // Puts back the origin that was subtracted from the matrix, so scale and turn happen around it
    // without shifting the copy.
    place.x += origin->get_x();
    place.y += origin->get_y();
    if (buffered) {
        place.x += _blitOffset->get_x();
        place.y += _blitOffset->get_y();
    }
    const platform::BitmapDataPtr& pixels = buffered ? _blitGraphic->get_bitmap() : framePixels;
    const platform::ColorTransform* transform = painted ? nullptr : colorTransform.get();
    const bool pixelPerfect = isPixelPerfectRender(camera);
    for (int32_t tileX = 0; tileX < place.tilesX; ++tileX) {
        for (int32_t tileY = 0; tileY < place.tilesY; ++tileY) {
            // Each copy starts from a fresh matrix, as translating _matrix itself would add up
            // from copy to copy.
            KtMatrix m;
            m.copyFrom(_matrix);
            m.translate(place.x + tileWidth * tileX, place.y + tileHeight * tileY);
            if (pixelPerfect) {
                m.tx = std::floor(m.tx);
                m.ty = std::floor(m.ty);
            }
            camera->drawPixels(frame, pixels, m, transform, get_blend(), antialiasing, shader);
        }
    }
}

void KtBackdrop::drawSimple(KtCamera* camera) {
    if (repeatAxes == REPEAT_NONE) {
        KtSprite::drawSimple(camera);
        return;
    }
    if (!camera || !_frame || isDestroyed()) return;
    bool buffered = false;
    const KtFramePtr frame = copyFrame(buffered);
    if (!frame) return;
    // The scale is left out because, without a buffer, plain copying suits an untransformed
    // backdrop, where the tile is just the frame plus its gap.
    const double tileWidth = buffered ? frame->get_frame()->width : frameWidth + spacing->get_x();
    const double tileHeight = buffered ? frame->get_frame()->height : frameHeight + spacing->get_y();
    // The same placement as drawComplex, so both methods put the copies at
    // the same places, also for a buffer painted scaled or turned.
    Placement place;
    if (!placeCopies(*camera, tileWidth, tileHeight, buffered, place)) return;
    if (buffered) {
        place.x += _blitOffset->get_x();
        place.y += _blitOffset->get_y();
    }
    if (KtG::renderBlit) calcFrame(true);
    const platform::BitmapDataPtr& pixels = buffered ? _blitGraphic->get_bitmap() : framePixels;
    // The buffer is copied whole, whereas framePixels is read through _blitRect, the area that
    // belongs to the current frame.
    const platform::Rectangle source = buffered ? pixels->rect() : _blitRect;
    const bool pixelPerfect = isPixelPerfectRender(camera);
    for (int32_t tileX = 0; tileX < place.tilesX; ++tileX) {
        for (int32_t tileY = 0; tileY < place.tilesY; ++tileY) {
            double x = place.x + tileWidth * tileX, y = place.y + tileHeight * tileY;
            if (pixelPerfect) {
                x = std::floor(x);
                y = std::floor(y);
            }
            _blitPoint.setTo(x, y);
            camera->copyPixels(frame, pixels, &source, _blitPoint, colorTransform.get(), get_blend(), antialiasing,
                               shader);
        }
    }
}

// ---- the buffer ----

void KtBackdrop::drawToLargestCamera() {
    // Uses the same camera conditions as the loop in draw, so a hidden camera cannot enlarge the
    // buffer. On equal areas the first camera stays chosen, and if no camera qualifies the buffer
    // is left as it was.
    KtCameraListPtr cameras = get_cameras();
    if (!cameras) return;
    KtCamera* largest = nullptr;
    double largestArea = 0;
    for (size_t i = 0; i < cameras->size(); ++i) {
        KtCamera* camera = (*cameras)[i].get();
        if (!camera || !camera->get_visible() || !camera->get_exists() || !isOnScreen(camera)) continue;
        KtRect view;
        camera->getViewRect(&view);
        const double area = view.width * view.height;
        if (!largest || area > largestArea) {
            largest = camera;
            largestArea = area;
        }
    }
    if (largest) regenGraphic(largest);
}

int32_t KtBackdrop::bufferCopies(double viewSize, double step, bool firstAxis) const {
    const double fitting = std::ceil(viewSize / step) + 1;
    double copies = fitting;
    switch (blitMode.kind) {
    case BackdropBlitMode::Kind::AUTO: break;
    case BackdropBlitMode::Kind::MAX_TILES: copies = std::min<double>(blitMode.first, fitting); break;
    case BackdropBlitMode::Kind::MAX_TILES_XY:
        copies = std::min<double>(firstAxis ? blitMode.first : blitMode.second, fitting);
        break;
    case BackdropBlitMode::Kind::SPLIT:
        if (blitMode.first != 1) copies = std::ceil(viewSize / step / blitMode.first + 1);
        break;
    }
    // A limit of 0 or less still leaves one copy: a buffer of no size cannot be made.
    return std::max(1, toInt32(copies));
}

KtBackdrop::DrawParams KtBackdrop::currentParams(int32_t tilesX, int32_t tilesY, bool baked) const {
    DrawParams params;
    const KtGraphicPtr& graphic = get_graphic();
    params.graphicKey = graphic ? graphic->key : std::nullopt;
    params.tilesX = tilesX;
    params.tilesY = tilesY;
    params.scaleX = scale->get_x();
    params.scaleY = scale->get_y();
    params.spacingX = spacing->get_x();
    params.spacingY = spacing->get_y();
    params.repeatAxes = repeatAxes;
    params.angle = get_angle();
    params.frames = get_frames().get();
    params.sourceVersion = graphic && graphic->get_bitmap() ? graphic->get_bitmap()->version() : 0;
    params.baked = baked;
    // Tint and flips count only when they are painted into the buffer. Otherwise drawComplex
    // applies them while drawing, and changing them must not force a repaint.
    if (baked) {
        if (colorTransform) {
            const platform::ColorTransform& t = *colorTransform;
            params.transform = {t.redMultiplier, t.greenMultiplier, t.blueMultiplier, t.alphaMultiplier,
                                t.redOffset,     t.greenOffset,     t.blueOffset,     t.alphaOffset};
        }
        params.flipX = _frame && flipXFor(*_frame);
        params.flipY = _frame && flipYFor(*_frame);
    }
    return params;
}

// Dropping the buffer makes bufferReady false, which sends the draw methods to single copies, and
// the flag stops isSimpleRenderBlit from relying on a buffer. regenGraphic has already recorded
// the parameters, so the warning does not return until they change.
void KtBackdrop::refuseBuffer(const std::string& why) {
    _blitGraphic = KtDestroyUtil::destroy(_blitGraphic);
    bufferRefused_ = true;
    if (KtG::log)
        KtG::log->advanced("KtBackdrop: " + why + "; drawing the copies one by one.", LogStyle::WARNING, true);
}

void KtBackdrop::regenGraphic(KtCamera* camera) {
    if (!camera || isDestroyed() || !KtG::bitmap) return;
    const double stepX = (frameWidth + spacing->get_x()) * scale->get_x();
    const double stepY = (frameHeight + spacing->get_y()) * scale->get_y();
    KtRect view;
    camera->getViewRect(&view);
    // Along a repeated axis without a positive step no copies can be placed.
    const bool placeable = (!repeatsX() || stepX > 0) && (!repeatsY() || stepY > 0);
    int32_t tilesX = 1, tilesY = 1;
    if (placeable && repeatsX()) tilesX = bufferCopies(view.width, stepX, true);
    if (placeable && repeatsY()) tilesY = bufferCopies(view.height, stepY, false);
    const bool baked = KtG::renderBlit || _frameGraphic != nullptr;
    const DrawParams params = currentParams(tilesX, tilesY, baked);
    const bool bufferGone = !_blitGraphic || _blitGraphic->destroyed() || !_blitGraphic->get_bitmap();
    // A refusal counts as settled too: without that test a missing buffer would be tried, and
    // reported, again at every draw. Any change in the parameters allows a new attempt.
    if (params == _prevDrawParams && (!bufferGone || bufferRefused_)) return;
    _prevDrawParams = params;
    bufferRefused_ = false;
    // Nothing can be laid out in this case, so the buffer goes without a warning.
    if (!placeable) {
        _blitGraphic = KtDestroyUtil::destroy(_blitGraphic);
        bufferRefused_ = true;
        return;
    }

    _blitOffset->set(0, 0);
    // Rounded up so that a fractional step does not cut off the last pixel column or row: 3 copies
    // of 33.5 need 101 pixels, not 100.
    int32_t width = toInt32(std::ceil(tilesX * stepX));
    int32_t height = toInt32(std::ceil(tilesY * stepY));
    if (!repeatsX() || !repeatsY()) {
        KtRect bounds;
        getScreenBounds(&bounds);
        KtPoint position;
        getScreenPosition(&position);
        // An axis that does not repeat holds one copy, so the buffer takes the size of the
        // sprite's screen bounds, which include its scale and turn. _blitOffset keeps the distance
        // from the sprite's position to those bounds, and the draw methods add it back.
        if (!repeatsX()) {
            width = toInt32(std::ceil(bounds.width));
            _blitOffset->set_x(bounds.x - position.get_x());
        }
        if (!repeatsY()) {
            height = toInt32(std::ceil(bounds.height));
            _blitOffset->set_y(bounds.y - position.get_y());
        }
    }
    if (!validBufferSize(width, height)) {
        refuseBuffer("a buffer of " + std::to_string(width) + "x" + std::to_string(height) + " cannot be made");
        return;
    }
    // A buffer of the right size is reused; clearing it below removes the previous pattern, which
    // would otherwise show through transparent pixels.
    if (bufferGone || _blitGraphic->width != width || _blitGraphic->height != height) {
        _blitGraphic = KtDestroyUtil::destroy(_blitGraphic);
        _blitGraphic = KtG::bitmap->create(width, height, 0x00000000, true);
    }
    const platform::BitmapDataPtr& buffer = _blitGraphic->get_bitmap();
    buffer->lock();
    buffer->fillRect(buffer->rect(), 0x00000000);
    // The buffer is painted from frame index 0, whatever frame the animation was showing.
    if (animation) animation->set_frameIndex(0);
    // The picture may have changed under an unchanged frame (its pixels drawn on).
    dirty = true;
    calcFrame(true);
    platform::BitmapDataPtr source = framePixels;
    // framePixels may carry tint and flips that drawComplex will apply to the buffer, so an
    // unbaked buffer is painted from a plain copy instead. plainPixels_ is passed back in for the
    // next painting.
    if (!baked && _frame) {
        const platform::Point zero(0, 0);
        plainPixels_ = _frame->paint(plainPixels_, &zero, false, true);
        source = plainPixels_;
    }
    blitBaked_ = baked;

    // Scales and turns one copy around the origin, then shifts it by _blitOffset so that the
    // bounds' corner lands on the buffer's own corner.
    KtMatrix m;
    m.translate(-origin->get_x(), -origin->get_y());
    m.scale(scale->get_x(), scale->get_y());
    rotate(m);
    m.translate(origin->get_x(), origin->get_y());
    m.translate(-_blitOffset->get_x(), -_blitOffset->get_y());
    const double startX = m.tx, startY = m.ty;
    // Turned copies leave the corners open: one more copy on each side fills them.
    const int32_t extra = get_angle() != 0 ? 1 : 0;
    if (source) {
        for (int32_t i = -extra; i < tilesX + extra; ++i) {
            for (int32_t j = -extra; j < tilesY + extra; ++j) {
                // Set from the start values rather than added to, so rounding errors do not build
                // up across the copies.
                m.tx = i * stepX + startX;
                m.ty = j * stepY + startY;
                buffer->draw(*source, &m, nullptr, platform::BlendMode::NORMAL, nullptr, antialiasing);
            }
        }
    }
    buffer->unlock();
}

} // namespace kite
