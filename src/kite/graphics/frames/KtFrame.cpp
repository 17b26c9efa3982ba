/*
 * Cuts one picture out of a larger bitmap and paints it upright, turned or mirrored, or makes a
 * clip or copy of it. cacheFrameMatrix bakes the region, angle and offset into matrices, so it has
 * to run again after one of them changes and before a turned frame is painted. Painting gets its
 * target from prepareTarget, then copies pixels straight or draws through a matrix in drawRegion.
 * clipTo and copyTo refill a target through freshTarget. The scratch objects are static and
 * shared, so two operations must not run at once.
 */
#include "kite/graphics/frames/KtFrame.h"

#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtNumeric.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/util/KtDestroyUtil.h"
#include "platform/geom/Rectangle.h"

#include <algorithm>

namespace kite {

namespace {

// Shared by every frame; each operation overwrites them before use.
platform::Point& scratchPoint() {
    static platform::Point p;
    return p;
}
platform::Rectangle& scratchRect() {
    static platform::Rectangle r;
    return r;
}
KtMatrix& scratchMatrix() {
    static KtMatrix m;
    return m;
}

// (x, y) -> (-y, x): clockwise on screen.
void quarterTurn(KtMatrix& m) {
    // The translation is turned too, because the turn applies after whatever m already does: a
    // shift of (5, 2) becomes (-2, 5).
    m.setTo(-m.b, m.a, -m.d, m.c, -m.ty, m.tx);
}
// (x, y) -> (y, -x).
void quarterTurnBack(KtMatrix& m) {
    m.setTo(m.b, -m.a, m.d, -m.c, m.ty, -m.tx);
}

void copyInto(KtMatrix& m, const KtFrame::Matrix6& v) { m.setTo(v[0], v[1], v[2], v[3], v[4], v[5]); }
KtFrame::Matrix6 toArray(const KtMatrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

// Turns the region's placement by the frame's angle (the upright box after).
void placeTurned(KtMatrix& m, int32_t angle, const KtRect& frame) {
    // A turn about the origin leaves the box on the negative side of one axis, so a shift brings
    // it back to (0, 0). A 30x10 region at angle 90 spans x from -10 to 0 after the turn; adding
    // its height of 10 gives a 10x30 box.
    if (angle == 90) {
        quarterTurn(m);
        m.translate(frame.height, 0);
    } else if (angle == -90) {
        quarterTurnBack(m);
        m.translate(0, frame.width);
    }
}

// The extra turn asked of prepareMatrix and prepareTransformedBlitMatrix.
void applyRotation(KtMatrix& m, int32_t rotation, const KtPoint& sourceSize) {
    if (rotation == 90) {
        quarterTurn(m);
        m.translate(sourceSize.get_y(), 0);
    } else if (rotation == -90) {
        quarterTurnBack(m);
        m.translate(0, sourceSize.get_x());
    }
}

// w and h are the size after any turn, so callers swap them first. Scaling sends x to -x and the
// shift makes it w - x, which keeps the picture in its box: with w 20, x 3 becomes 17.
void mirror(KtMatrix& m, bool flipX, bool flipY, int w, int h) {
    if (flipX) {
        m.scale(-1, 1);
        m.translate(w, 0);
    }
    if (flipY) {
        m.scale(1, -1);
        m.translate(0, h);
    }
}

// Box spanned by the two transformed corners of a rectangle.
platform::Rectangle transformedBox(const KtMatrix& m, double x, double y, double w, double h) {
    // Two opposite corners are enough because the matrices used here only shift, mirror and turn
    // in quarter steps. Either corner may end up on the left or on top, hence the min and max.
    platform::Point a = m.transformPoint({x, y});
    platform::Point b = m.transformPoint({x + w, y + h});
    double left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    return {left, top, std::max(a.x, b.x) - left, std::max(a.y, b.y) - top};
}

} // namespace

KtFrame::~KtFrame() = default;

void KtFrame::init(const std::shared_ptr<KtGraphic>& parent_, int32_t angle_, bool flipX_, bool flipY_,
                   double duration_) {
    parent = parent_;
    angle = angle_;
    flipX = flipX_;
    flipY = flipY_;
    duration = duration_;
    type = REGULAR;
    sourceSize = KtPoint::get(0, 0);
    offset = KtPoint::get(0, 0);
    blitMatrix = Matrix6{0, 0, 0, 0, 0, 0};
    if (KtG::renderTile) tileMatrix = Matrix6{0, 0, 0, 0, 0, 0};
    else tileMatrix.reset();
}

// The frame keeps the pointer and releases it later, so the caller must give it up. The rectangle
// held before is not released here; freshTarget and destroy see to that themselves.
KtRect* KtFrame::set_frame(KtRect* value) {
    if (value) {
        if (!uv) uv = KtRect::get(0, 0, 0, 0);
        auto graphic = parent.lock();
        double w = graphic ? static_cast<double>(graphic->width) : 0.0;
        double h = graphic ? static_cast<double>(graphic->height) : 0.0;
        uv->x = value->x / w;
        uv->y = value->y / h;
        uv->width = (value->x + value->width) / w;
        uv->height = (value->y + value->height) / h;
    }
    frame_ = value;
    return value;
}

void KtFrame::cacheFrameMatrix() {
    if (!frame_ || !offset) return;
    KtMatrix& m = scratchMatrix();
    m.identity();
    // The region's corner goes to the origin first, so that the turn pivots there, and the offset
    // is added last. At angle 0, a region at (64, 32) with offset (2, 3) ends up with a
    // translation of (-62, -29).
    m.translate(-frame_->x, -frame_->y);
    placeTurned(m, angle, *frame_);
    m.translate(offset->get_x(), offset->get_y());
    blitMatrix = toArray(m);
    if (KtG::renderTile) {
        m.identity();
        placeTurned(m, angle, *frame_);
        m.translate(offset->get_x(), offset->get_y());
        tileMatrix = toArray(m);
    }
}

KtMatrix& KtFrame::prepareMatrix(KtMatrix& mat, int32_t rotation, bool flipX_, bool flipY_) const {
    if (KtG::renderBlit || !tileMatrix || !sourceSize) {
        mat.identity();
        return mat;
    }
    copyInto(mat, *tileMatrix);
    if (rotation == 0 && flipX_ == flipX && flipY_ == flipY) return mat;
    int w = toInt32(sourceSize->get_x()), h = toInt32(sourceSize->get_y());
    if (rotation != 0) std::swap(w, h);
    applyRotation(mat, rotation, *sourceSize);
    mirror(mat, flipX_ != flipX, flipY_ != flipY, w, h);
    return mat;
}

KtMatrix& KtFrame::prepareTransformedBlitMatrix(KtMatrix& mat, int32_t rotation, bool flipX_, bool flipY_) const {
    if (!blitMatrix || !sourceSize) {
        mat.identity();
        return mat;
    }
    copyInto(mat, *blitMatrix);
    int w = toInt32(sourceSize->get_x()), h = toInt32(sourceSize->get_y());
    if (rotation != 0) std::swap(w, h);
    applyRotation(mat, rotation, *sourceSize);
    // The flags are applied as they come, so paintRotatedAndFlipped passes in whether each one
    // differs from the frame's own.
    mirror(mat, flipX_, flipY_, w, h);
    return mat;
}

platform::BitmapDataPtr KtFrame::prepareTarget(platform::BitmapDataPtr target, const platform::Point* point, int w,
                                               int h, bool mergeAlpha, bool resize) {
    // Bitmaps have at least one pixel a side: a frame of no size (destroyed,
    // or cut with a zero tile size) paints into one transparent pixel.
    const int bitmapWidth = std::max(w, 1), bitmapHeight = std::max(h, 1);
    // Compares with the raised size, so the 1x1 target of a frame without size is kept and not
    // replaced on each call.
    if (target && resize) target = KtDestroyUtil::disposeIfNotEqual(target, bitmapWidth, bitmapHeight);
    if (!target) return platform::BitmapData::create(bitmapWidth, bitmapHeight, true, 0);
    // Clears the whole upright box, so that the trimmed margins keep no old pixels. With
    // mergeAlpha the old content stays and the picture is laid over it.
    if (!mergeAlpha) {
        platform::Rectangle& r = scratchRect();
        r = point ? platform::Rectangle(point->x, point->y, w, h) : platform::Rectangle(0, 0, w, h);
        target->fillRect(r, 0);
    }
    return target;
}

void KtFrame::drawRegion(platform::BitmapData& bitmap, const KtMatrix& matrix) {
    auto graphic = parent.lock();
    if (!graphic || !graphic->get_bitmap() || !frame_) return;
    platform::Rectangle& clip = scratchRect();
    // The draw call gets the entire bitmap, so this clip is what keeps neighbouring pictures out.
    // The corners are in bitmap coordinates, which is why the matrix has to be built from
    // blitMatrix.
    clip = transformedBox(matrix, frame_->x, frame_->y, frame_->width, frame_->height);
    bitmap.draw(*graphic->get_bitmap(), &matrix, nullptr, platform::BlendMode::NORMAL, &clip, false);
}

platform::BitmapDataPtr KtFrame::paint(platform::BitmapDataPtr target, const platform::Point* point, bool mergeAlpha,
                                       bool resize) {
    int w = sourceSize ? toInt32(sourceSize->get_x()) : 0;
    int h = sourceSize ? toInt32(sourceSize->get_y()) : 0;
    platform::BitmapDataPtr bitmap = prepareTarget(std::move(target), point, w, h, mergeAlpha, resize);
    if (type == EMPTY || !frame_) return bitmap;
    auto graphic = parent.lock();
    if (!graphic || !graphic->get_bitmap()) return bitmap;
    // An unturned region maps pixel to pixel, so it is copied from frame_ and offset directly,
    // without the cached matrix.
    if (angle == 0) {
        platform::Point& p = scratchPoint();
        p.setTo(offset->get_x(), offset->get_y());
        if (point) p.setTo(p.x + point->x, p.y + point->y);
        platform::Rectangle& r = scratchRect();
        r = platform::Rectangle(frame_->x, frame_->y, frame_->width, frame_->height);
        bitmap->copyPixels(*graphic->get_bitmap(), r, p, nullptr, nullptr, mergeAlpha);
    } else {
        KtMatrix& m = scratchMatrix();
        copyInto(m, *blitMatrix);
        // Added after the turn, so point is in target coordinates and is not turned itself.
        if (point) m.translate(point->x, point->y);
        drawRegion(*bitmap, m);
    }
    return bitmap;
}

platform::BitmapDataPtr KtFrame::paintRotatedAndFlipped(platform::BitmapDataPtr target, const platform::Point* point,
                                                        int32_t rotation, bool flipX_, bool flipY_, bool mergeAlpha,
                                                        bool resize) {
    // With a turn, an empty frame goes on below, because its bitmap still needs width and height
    // exchanged.
    if (type == EMPTY && rotation == 0) return paint(std::move(target), point, mergeAlpha, resize);
    double sw = sourceSize ? sourceSize->get_x() : 0, sh = sourceSize ? sourceSize->get_y() : 0;
    int w = toInt32(rotation == 0 ? sw : sh);
    int h = toInt32(rotation == 0 ? sh : sw);
    platform::BitmapDataPtr bitmap = prepareTarget(std::move(target), point, w, h, mergeAlpha, resize);
    if (type == EMPTY || !frame_) return bitmap;
    KtMatrix& m = scratchMatrix();
    prepareTransformedBlitMatrix(m, rotation, flipX_ != flipX, flipY_ != flipY);
    if (point) m.translate(point->x, point->y);
    drawRegion(*bitmap, m);
    return bitmap;
}

// Gives up the old region and refills what destroy took away, so a destroyed frame can serve as a
// target again. The target must not be this frame, as its region would be gone before the callers
// read it.
KtFramePtr KtFrame::freshTarget(KtFramePtr target) {
    if (!target) return make<KtFrame>(parent.lock(), angle);
    target->parent = parent;
    target->angle = angle;
    target->set_frame(KtDestroyUtil::put(target->get_frame()));
    if (!target->sourceSize) target->sourceSize = KtPoint::get(0, 0);
    if (!target->offset) target->offset = KtPoint::get(0, 0);
    if (!target->blitMatrix) target->blitMatrix = Matrix6{0, 0, 0, 0, 0, 0};
    if (KtG::renderTile && !target->tileMatrix) target->tileMatrix = Matrix6{0, 0, 0, 0, 0, 0};
    return target;
}

KtFramePtr KtFrame::clipTo(KtRect* rect, KtFramePtr target) {
    target = freshTarget(std::move(target));
    if (destroyed()) return target->becomeEmpty();
    // The full picture size is kept, so a clip still lines up with the uncut picture; only the
    // region and offset change.
    target->sourceSize->set(sourceSize->get_x(), sourceSize->get_y());
    target->name = name;
    if (type == EMPTY || !frame_ || !rect) {
        target->type = EMPTY;
        target->offset->set(0, 0);
        return target;
    }
    KtRect* content = KtRect::get(0, 0, frame_->width, frame_->height);
    if (angle != 0) std::swap(content->width, content->height);
    // Moves rect into content coordinates. With offset (5, 5), (0, 0, 20, 20) becomes (-5, -5, 20,
    // 20), which leaves (0, 0, 15, 10) of a 30x10 content.
    rect->x -= offset->get_x();
    rect->y -= offset->get_y();
    KtRect* clip = content->intersection(rect);
    content->put();
    if (clip->width == 0 || clip->height == 0) {
        target->type = EMPTY;
        clip->x = clip->y = clip->width = clip->height = 0;
        target->set_frame(clip);
        target->offset->set(0, 0);
    } else {
        target->type = REGULAR;
        target->offset->set(clip->x + offset->get_x(), clip->y + offset->get_y());
        if (angle != 0) {
            KtMatrix& m = scratchMatrix();
            m.identity();
            // Undoes placeTurned, so each angle takes the opposite helper. For a 30x10 region at
            // angle 90, the upright clip (0, 0, 10, 12) turns back into (0, 0, 12, 10) within the
            // region.
            if (angle == -90) {
                quarterTurn(m);
                m.translate(frame_->width, 0);
            } else if (angle == 90) {
                quarterTurnBack(m);
                m.translate(0, frame_->height);
            }
            platform::Rectangle box = transformedBox(m, clip->x, clip->y, clip->width, clip->height);
            clip->x = box.x;
            clip->y = box.y;
            clip->width = box.width;
            clip->height = box.height;
        }
        clip->x += frame_->x;
        clip->y += frame_->y;
        target->set_frame(clip);
        target->cacheFrameMatrix();
    }
    // Both branches end here, and the early returns come before the shift, so rect is restored on
    // each path.
    rect->x += offset->get_x();
    rect->y += offset->get_y();
    return target;
}

KtFramePtr KtFrame::copyTo(KtFramePtr target) {
    target = freshTarget(std::move(target));
    if (destroyed()) return target->becomeEmpty();
    target->offset->set(offset->get_x(), offset->get_y());
    target->sourceSize->set(sourceSize->get_x(), sourceSize->get_y());
    target->flipX = flipX;
    target->flipY = flipY;
    // A rectangle of its own, since each frame releases its region in destroy and a shared one
    // would be released twice.
    if (frame_) target->set_frame(KtRect::get(frame_->x, frame_->y, frame_->width, frame_->height));
    target->type = type;
    target->name = name;
    target->cacheFrameMatrix();
    return target;
}

KtFramePtr KtFrame::becomeEmpty() {
    type = EMPTY;
    name.reset();
    flipX = flipY = false;
    if (sourceSize) sourceSize->set(0, 0);
    if (offset) offset->set(0, 0);
    return shared_from_this();
}

void KtFrame::destroy() {
    // A holder that outlives the collection sees a frame with nothing to draw.
    type = EMPTY;
    name.reset();
    parent.reset();
    sourceSize = KtDestroyUtil::put(sourceSize);
    offset = KtDestroyUtil::put(offset);
    KtRect* region = frame_;
    set_frame(nullptr);
    KtDestroyUtil::put(region);
    uv = KtDestroyUtil::put(uv);
    blitMatrix.reset();
    tileMatrix.reset();
}

} // namespace kite
