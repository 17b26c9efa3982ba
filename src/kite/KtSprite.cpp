/*
 * Shows one frame of a graphic at an object's place, with scale, turn, flips, tint and clipping.
 * The loaders obtain a frames collection and pass it to set_frames, which takes over the graphic,
 * selects the first frame and resets the sizes. frame_ is the frame chosen from the collection,
 * while _frame is what gets drawn: that same frame, a clipped copy, or a frame over repainted
 * pixels. Changes to the look set dirty, and updateFramePixels repaints framePixels and clears the
 * flag. draw then visits the cameras and either copies pixels or builds a matrix for each view the
 * sprite meets.
 */
#include "kite/KtSprite.h"

#include "kite/KtCamera.h"
#include "kite/KtError.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/animation/KtAnimation.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/graphics/frames/KtTileFrames.h"
#include "kite/graphics/tile/KtGraphicsShader.h"
#include "kite/math/KtNumeric.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/util/KtColorTransformUtil.h"
#include "kite/util/KtDestroyUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeinfo>

namespace kite {

namespace {

// A source that holds a null graphic or bitmap counts as no source.
bool holdsSource(const KtGraphicSource& source) {
    // The variant can hold a pointer alternative whose pointer is null, so the pointer inside has
    // to be tested as well.
    if (auto g = std::get_if<KtGraphicPtr>(&source)) return *g != nullptr;
    if (auto b = std::get_if<platform::BitmapDataPtr>(&source)) return *b != nullptr;
    // Other kinds, such as a string, count as a source here; whether they lead to a graphic shows
    // only when the cache is asked.
    return true;
}

// A frame without a source size measures 0, and a fractional size is cut to whole pixels.
int32_t sourceWidth(const KtFrame& frame) { return frame.sourceSize ? toInt32(frame.sourceSize->get_x()) : 0; }
int32_t sourceHeight(const KtFrame& frame) { return frame.sourceSize ? toInt32(frame.sourceSize->get_y()) : 0; }

// A hint to the cache; no effect on what the code computes.
inline void prefetch(const void* p) { __builtin_prefetch(p); }

} // namespace

KtSprite::~KtSprite() = default;

// ---- construction and destruction ----

void KtSprite::init(double x, double y, const std::optional<KtGraphicSource>& source) {
    useFramePixels_ = true;
    antialiasing = defaultAntialiasing;
    KtObject::init(x, y);
    // Because the flag starts as true, the setter sees a change when not blitting: it stores false
    // and selects the frame again. When blitting the flag simply stays true.
    set_useFramePixels(KtG::renderBlit);
    // Without a usable source a new sprite has no frame yet, and the first draw loads the default
    // image through checkEmptyFrame.
    if (source && holdsSource(*source)) loadGraphic(*source);
}

void KtSprite::initVars() {
    KtObject::initVars();
    // True for this exact class only, which lets draw call KtSprite's own methods directly. Inside
    // a constructor typeid names the class being built, so this has to run after construction or a
    // subclass would count as plain.
    plainSprite_ = typeid(*this) == typeid(KtSprite);
    animation = std::make_shared<KtAnimationController>(this);
    _blitPoint.setTo(0, 0);
    _blitRect.setTo(0, 0, 0, 0);
    _graphicRect.setTo(0, 0, 0, 0);
    // These pointers lead to points stored inside the sprite, so its bytes cannot be moved
    // elsewhere without leaving them aimed at the old place.
    offset = ownPoint(offsetPoint_, 0, 0);
    origin = ownPoint(originPoint_, 0, 0);
    scale = ownPoint(scalePoint_, 1, 1);
    _matrix.identity();
    // Resets the tint in place. The shared pointer made below has a deleter that does nothing, so
    // holding a copy of it does not keep the transform alive after the sprite is gone.
    colorTransformStore_ = platform::ColorTransform();
    // The sprite owns the storage; the pointer only shows it.
    if (colorTransform.get() != &colorTransformStore_)
        colorTransform = std::shared_ptr<platform::ColorTransform>(&colorTransformStore_, [](platform::ColorTransform*) {});
}

void KtSprite::destroy() {
    KtObject::destroy();
    // Comes before set_frames(nullptr), which would otherwise call into the controller to drop its
    // animations.
    animation = KtDestroyUtil::destroy(animation);
    offset = releasePoint(offset, offsetPoint_);
    origin = releasePoint(origin, originPoint_);
    scale = releasePoint(scale, scalePoint_);
    framePixels = KtDestroyUtil::dispose(framePixels);
    _matrix.identity();
    colorTransform = nullptr;
    set_blend(std::nullopt);
    // Going through the setter also lets go of the graphic, which lowers its use count.
    set_frames(nullptr);
    set_graphic(nullptr);
    // With no collection left, set_frame(nullptr) returns before it reaches _frame, so the drawn
    // frame has to be dropped by hand.
    _frame = nullptr;
    _ownFrame = KtDestroyUtil::destroy(_ownFrame);
    _frameGraphic = KtDestroyUtil::destroy(_frameGraphic);
    shader = nullptr;
}

// The copy shares the frames and takes over the baked angle, hit box of a baked sprite, smoothing,
// animations and clip rectangle. Position, scale, angle, colour and opacity stay at a new sprite's
// defaults.
std::shared_ptr<KtSprite> KtSprite::clone() {
    auto copy = make<KtSprite>();
    copy->loadGraphicFromSprite(this);
    return copy;
}

// ---- loading a graphic ----

KtSprite* KtSprite::loadGraphic(const KtGraphicSource& source, bool animated, int32_t w, int32_t h, bool unique,
                                const KtGraphicKey& key) {
    if (destroyed()) return this;
    KtGraphicPtr graphic = BitmapFrontEnd::engineCache().add(source, unique, key);
    // The sprite keeps what it showed before when the cache yields no graphic.
    if (!graphic) return this;

    // A width of 0 is derived. Animated frames are taken to be square with the sheet's height as
    // side: a 64 by 16 sheet gives w = 16 and then h = 16, so four fit across. The cap matters for
    // narrow sheets: 10 by 16 gives 10 by 10.
    if (w == 0) {
        w = std::min(animated ? graphic->height : graphic->width, graphic->width);
    } else if (w > graphic->width) {
        // An oversized frame is only reported; the size goes on to the tile grid as given.
        logWarning("frameWidth:" + std::to_string(w) + " is larger than the graphic's width:" +
             std::to_string(graphic->width));
    }
    if (h == 0) {
        h = std::min(animated ? w : graphic->height, graphic->height);
    } else if (h > graphic->height) {
        logWarning("frameHeight:" + std::to_string(h) + " is larger than the graphic's height:" +
             std::to_string(graphic->height));
    }

    // A still image shows the whole graphic, so w and h had no use beyond the warnings.
    if (!animated) {
        set_frames(graphic->get_imageFrame());
        return this;
    }
    KtPoint* tileSize = KtPoint::get(w, h);
    KtTileFramesPtr tiles = KtTileFrames::fromGraphic(graphic, tileSize);
    // An existing grid of that size was found: it keeps its own point.
    if (!tiles || tiles->tileSize != tileSize) tileSize->put();
    set_frames(tiles);
    return this;
}

KtSprite* KtSprite::makeGraphic(int32_t width, int32_t height, uint32_t color, bool unique, const KtGraphicKey& key) {
    if (destroyed()) return this;
    KtGraphicPtr graphic = BitmapFrontEnd::engineCache().create(width, height, color, unique, key);
    if (graphic) set_frames(graphic->get_imageFrame());
    return this;
}

KtSprite* KtSprite::loadGraphicFromSprite(KtSprite* other) {
    if (!other || destroyed()) return this;
    // The collection is shared, not copied. This comes first because set_frames resets the baked
    // angle, the hit box and the animations, which the lines below fill in from other.
    set_frames(other->frames_);
    bakedRotationAngle = other->bakedRotationAngle;
    if (bakedRotationAngle > 0) {
        // set_frames has just made the hit box as large as the frame. A baked sprite's box may
        // differ from its frame, so the other's size is taken and then centred.
        set_width(other->get_width());
        set_height(other->get_height());
        centerOffsets();
    }
    antialiasing = other->antialiasing;
    if (animation) animation->copyFrom(other->animation.get());
    graphicLoaded();
    // Comes after the animations are copied, since it selects the frame again by the controller's
    // index. Both sprites then hold the same rectangle object.
    set_clipRect(other->clipRect_);
    return this;
}

void KtSprite::checkEmptyFrame() {
    if (!_frame) loadGraphic(std::string(DEFAULT_GRAPHIC));
}

// ---- frames and graphic ----

KtFramesCollectionPtr KtSprite::set_frames(const KtFramesCollectionPtr& collection) {
    // The animations belong to the old collection, so they go before its frames are replaced.
    if (animation) animation->destroyAnimations();
    if (!collection) {
        frames_ = nullptr;
        set_frame(nullptr);
        set_graphic(nullptr);
        return collection;
    }
    // The collection holds its graphic weakly, so this may be null. The graphic is set before
    // resetHelpers runs, because that reads its size.
    set_graphic(collection->parent.lock());
    frames_ = collection;
    set_frame(collection->getByIndex(0));
    resetHelpers();
    // A loader of pre-turned frames has to set this angle after set_frames, as
    // loadGraphicFromSprite does, or it is lost here.
    bakedRotationAngle = 0;
    if (animation) animation->set_frameIndex(0);
    graphicLoaded();
    return collection;
}

// Returns the frame chosen from the collection, uncut, even when a clip rectangle makes _frame a
// smaller copy.
KtFramePtr KtSprite::set_frame(const KtFramePtr& value) {
    frame_ = value;
    if (value) {
        frameWidth = sourceWidth(*value);
        frameHeight = sourceHeight(*value);
        _blitRect.setTo(0, 0, frameWidth, frameHeight);
    } else if (frames_ && frames_->numFrames() > 0) {
        // While a collection is loaded, null means its first frame. The size fields are not
        // touched on this path.
        frame_ = frames_->getByIndex(0);
    } else {
        return nullptr;
    }
    dirty = true;
    // The painted copy shows the previous frame. Dropping it also tells drawComplex to apply flips
    // and tint itself again.
    if (KtG::renderTile) _frameGraphic = KtDestroyUtil::destroy(_frameGraphic);
    if (clipRect_) {
        // The collection's frame may be shared with other sprites, so the cut is made on a frame
        // that belongs to this one.
        _ownFrame = frame_->clipTo(clipRect_, _ownFrame);
        _frame = _ownFrame;
    } else {
        // Uncut, the frame is drawn as it is: no copy of its own per sprite.
        if (KtG::renderTile && !frame_->tileMatrix) frame_->cacheFrameMatrix();
        _frame = frame_;
    }
    return frame_;
}

KtGraphicPtr KtSprite::set_graphic(const KtGraphicPtr& value) {
    // Use counts move only on a real change: one up for the graphic taken, one down for the
    // graphic let go.
    if (value == graphic_) return value;
    if (value) value->incrementUseCount();
    // Held until the new graphic is in place: losing the last use may destroy it.
    KtGraphicPtr old = graphic_;
    if (old) old->decrementUseCount();
    graphic_ = value;
    return value;
}

platform::BitmapDataPtr KtSprite::get_pixels() const { return graphic_ ? graphic_->get_bitmap() : nullptr; }

platform::BitmapDataPtr KtSprite::set_pixels(const platform::BitmapDataPtr& bitmap) {
    // A bitmap the cache already knows is shown through its existing graphic; a new one is added
    // under a key of its own.
    KtGraphicKey key = BitmapFrontEnd::engineCache().findKeyForBitmap(bitmap);
    KtGraphicPtr graphic = key ? BitmapFrontEnd::engineCache().get(*key) : BitmapFrontEnd::engineCache().add(bitmap, false, BitmapFrontEnd::engineCache().getUniqueKey());
    // A null bitmap gives no graphic (the cache reports it): keep what is shown.
    if (!graphic) return bitmap;
    set_graphic(graphic);
    set_frames(graphic->get_imageFrame());
    return bitmap;
}

int32_t KtSprite::get_numFrames() const { return frames_ ? static_cast<int32_t>(frames_->numFrames()) : 0; }

KtRect* KtSprite::set_clipRect(KtRect* rect) {
    // Rounds the caller's rectangle in place and keeps the pointer, so the rectangle must live as
    // long as it is set. Changing its fields later does not alter the cut until a frame is
    // selected again.
    if (rect) {
        rect->x = roundHalfUp(rect->x);
        rect->y = roundHalfUp(rect->y);
        rect->width = roundHalfUp(rect->width);
        rect->height = roundHalfUp(rect->height);
    }
    clipRect_ = rect;
    if (frames_) {
        // Selecting the current frame again makes set_frame apply or remove the cut. A negative
        // index is passed on as null and so gives the first frame.
        int32_t index = animation ? animation->get_frameIndex() : 0;
        set_frame(index >= 0 ? frames_->getByIndex(static_cast<size_t>(index)) : nullptr);
    }
    return rect;
}

bool KtSprite::set_flipX(bool value) {
    // Flips are painted into framePixels, so a change makes those stale. Drawing an unpainted
    // frame by matrix reads the flag afresh.
    if (value != flipX_) dirty = true;
    return flipX_ = value;
}

bool KtSprite::set_flipY(bool value) {
    if (value != flipY_) dirty = true;
    return flipY_ = value;
}

double KtSprite::set_angle(double value) {
    // Compared before the base setter overwrites the old angle. The flag set below makes the next
    // turned draw compute sine and cosine again.
    bool changed = value != get_angle();
    double result = KtObject::set_angle(value);
    if (changed) {
        _angleChanged = true;
        updateAnimation(0);
    }
    return result;
}

// ---- hit box and placement ----

void KtSprite::updateHitbox() {
    if (destroyed()) return;
    // Fits the box to the scaled picture. A frame 20 wide at scale 2 gives width 40, offset -10
    // and origin 10, so the picture's left edge lies at x + 10 + 10 - 20 = x, flush with the box.
    // A mirroring negative scale still gives a positive size.
    set_width(std::abs(scale->get_x()) * frameWidth);
    set_height(std::abs(scale->get_y()) * frameHeight);
    offset->set(-0.5 * (get_width() - frameWidth), -0.5 * (get_height() - frameHeight));
    origin->set(frameWidth * 0.5, frameHeight * 0.5);
}

void KtSprite::resetHelpers() {
    if (destroyed()) return;
    if (frame_) {
        frameWidth = sourceWidth(*frame_);
        frameHeight = sourceHeight(*frame_);
    }
    _blitRect.setTo(0, 0, frameWidth, frameHeight);
    // The hit box returns to the unscaled frame size whatever the scale is; updateHitbox fits it
    // to the scale.
    set_width(frameWidth);
    set_height(frameHeight);
    _graphicRect.x = 0;
    _graphicRect.y = 0;
    if (graphic_) {
        _graphicRect.width = graphic_->width;
        _graphicRect.height = graphic_->height;
    }
    origin->set(frameWidth * 0.5, frameHeight * 0.5);
    // Blitting copies framePixels to the camera, so they are painted at once for the new frame.
    if (KtG::renderBlit) {
        dirty = true;
        updateFramePixels();
    }
}

void KtSprite::centerOffsets(bool adjustPosition) {
    if (destroyed()) return;
    // Centres the hit box in the frame: a frame 32 wide with a box of 20 gives offset 6. With
    // adjustPosition x then grows by 6 too, so a picture that had no offset before stays where it
    // was on screen.
    offset->set((frameWidth - get_width()) * 0.5, (frameHeight - get_height()) * 0.5);
    if (adjustPosition) {
        set_x(get_x() + offset->get_x());
        set_y(get_y() + offset->get_y());
    }
}

void KtSprite::setGraphicSize(double width, double height) {
    if ((width <= 0 && height <= 0) || destroyed()) return;
    // Needs a loaded frame, as its size is the divisor. A side of 0 or less follows the other's
    // scale: a 32 by 16 frame with (64, 0) ends at scale 2 both ways and is drawn 64 by 32. The
    // hit box is left alone.
    scale->set(width / frameWidth, height / frameHeight);
    if (width <= 0) scale->set_x(scale->get_y());
    else if (height <= 0) scale->set_y(scale->get_x());
}

// ---- screen bounds and visibility ----

namespace {

// The top left corner of a sprite's unturned screen box under camera (null:
// unscrolled).
[[gnu::always_inline]] inline void screenBoxCorner(KtSprite& s, KtCamera* camera, double& x, double& y) {
    x = s.get_x();
    y = s.get_y();
    if (s.pixelPerfectPosition) {
        x = std::floor(x);
        y = std::floor(y);
    }
    // Scaling works about the origin, so the corner moves by origin minus scaled origin: with
    // origin 16 and scale 2 it shifts by -16.
    const double originX = s.origin->get_x(), originY = s.origin->get_y();
    const double scrollX = camera && camera->scroll ? camera->scroll->get_x() : 0;
    const double scrollY = camera && camera->scroll ? camera->scroll->get_y() : 0;
    // An unscrolled view needs no conversion: it truncates to 0 anyway.
    const double scrolledX = scrollX * s.scrollFactor->get_x(), scrolledY = scrollY * s.scrollFactor->get_y();
    // The scroll is cut to whole pixels here, whereas screenPositionOf keeps the fraction: scroll
    // 10 with factor 0.25 counts as 2 here and as 2.5 there.
    x += -(scrolledX == 0 ? 0 : toInt32(scrolledX)) - s.offset->get_x() + originX - originX * s.scale->get_x();
    y += -(scrolledY == 0 ? 0 : toInt32(scrolledY)) - s.offset->get_y() + originY - originY * s.scale->get_y();
    if (s.isPixelPerfectRender(camera)) {
        x = std::floor(x);
        y = std::floor(y);
    }
}

// Whether a screen box meets the camera's view.
[[gnu::always_inline]] inline bool meetsView(const KtCamera& camera, double x, double y, double width, double height) {
    // The margins narrow the view on both sides: width 400 with margin 50 shows 50 to 350. The
    // comparisons are strict, so a box that merely touches the edge is out.
    return x + width > camera.viewMarginX && x < camera.width - camera.viewMarginX &&
           y + height > camera.viewMarginY && y < camera.height - camera.viewMarginY;
}

} // namespace

KtRect* KtSprite::getScreenBounds(KtRect* rect, KtCamera* camera) {
    // A rectangle taken from the pool here becomes the caller's to give back.
    if (!rect) rect = KtRect::get(0, 0, 0, 0);
    if (!camera) camera = KtG::camera.get();
    if (destroyed()) return rect;
    screenBoxCorner(*this, camera, rect->x, rect->y);
    rect->width = std::abs(scale->get_x()) * frameWidth;
    rect->height = std::abs(scale->get_y()) * frameHeight;
    // Unturned, the box is already the answer.
    if (get_angle() == 0) return rect;
    // The turning point is measured from the scaled box's corner: origin 16 at scale 2 lies 32
    // inside it. rect serves as both input and result.
    KtPoint scaledOrigin(origin->get_x() * scale->get_x(), origin->get_y() * scale->get_y());
    return rect->getRotatedBounds(get_angle(), &scaledOrigin, rect);
}

bool KtSprite::isOnScreen(KtCamera* camera) {
    if (!camera) camera = KtG::camera.get();
    if (!camera || destroyed()) return false;
    // A local rectangle: the test needs no pooled scratch of its own.
    KtRect local;
    KtRect* bounds = plainSprite_ ? KtSprite::getScreenBounds(&local, camera) : getScreenBounds(&local, camera);
    bool onScreen = meetsView(*camera, bounds->x, bounds->y, bounds->width, bounds->height);
    // An override may answer with a rectangle other than local, so the one returned is released.
    bounds->putWeak();
    return onScreen;
}

// ---- update ----

void KtSprite::update(double elapsed) {
    KtObject::update(elapsed);
    updateAnimation(elapsed);
}

void KtSprite::updateAnimation(double elapsed) {
    // A controller that found nothing to play is not asked again (and its
    // memory not touched) until it plays.
    if (animation && animation.get() != _idleAnimation) animation->update(elapsed);
}

// ---- drawing ----

// An idle controller plays nothing: its memory is not touched.
bool KtSprite::checkFlipX() const {
    // Flips cancel in pairs: a flipped sprite showing a frame that is itself flipped draws
    // unflipped, and a flipped current animation turns it round once more.
    bool flip = flipX_ != (_frame && _frame->flipX);
    if (animation && animation.get() != _idleAnimation && animation->_curAnim)
        flip = flip != animation->_curAnim->flipX;
    return flip;
}

bool KtSprite::checkFlipY() const {
    bool flip = flipY_ != (_frame && _frame->flipY);
    if (animation && animation.get() != _idleAnimation && animation->_curAnim)
        flip = flip != animation->_curAnim->flipY;
    return flip;
}

void KtSprite::draw() {
    if (destroyed()) return;
    // The parts a draw reads that live in objects of their own: ask for
    // them at once instead of waiting for each in turn. An idle animation
    // controller is not read.
    prefetch(_frame.get());
    if (animation.get() != _idleAnimation) prefetch(animation.get());
    checkEmptyFrame();
    // Even the default image may be missing: then there is nothing to draw.
    if (alpha_ == 0 || !_frame || _frame->type == KtFrame::EMPTY) return;
    // On a tile renderer calcFrame returns without painting unless useFramePixels_ is set, and
    // dirty then stays set.
    if (dirty) calcFrame(useFramePixels_);
    // The list as held (own or the default one), without taking a count on
    // it: a draw does not change which cameras an object has.
    const KtCameraList* cameras = _cameras ? _cameras.get() : KtCamera::_defaultCameras.get();
    if (!cameras) return;
    const bool quads = KtG::renderTile && !KtG::renderBlit;
    for (size_t i = 0; i < cameras->size(); ++i) {
        KtCamera* camera = (*cameras)[i].get();
        if (!camera || !camera->get_visible() || !camera->get_exists()) continue;
        if (plainSprite_) {
            // At angle 0 the unturned box settles visibility, so this path needs neither a
            // rectangle nor its rotation.
            if (quads && get_angle() == 0) {
                drawPlainQuad(*camera);
                continue;
            }
            // Nothing overrides these: the calls need no dispatch.
            if (!KtSprite::isOnScreen(camera)) continue;
            if (KtSprite::isSimpleRender(camera)) KtSprite::drawSimple(camera);
            else KtSprite::drawComplex(camera);
            continue;
        }
        if (!isOnScreen(camera)) continue;
        if (isSimpleRender(camera)) drawSimple(camera);
        else drawComplex(camera);
    }
}

bool KtSprite::isSimpleRender(KtCamera* camera) {
    // A tile renderer goes through the matrix path even for a sprite that a plain copy could show.
    if (KtG::renderTile) return false;
    return isSimpleRenderBlit(camera);
}

bool KtSprite::isSimpleRenderBlit(KtCamera* camera) {
    if (destroyed()) return false;
    // A baked sprite carries its turn in its frames, so its angle does not rule out a plain copy.
    bool unturned = get_angle() == 0 || bakedRotationAngle > 0;
    bool unscaled = scale->get_x() == 1 && scale->get_y() == 1;
    // Without a camera, as when stamping, only the sprite's own setting counts, and an unset one
    // reads as false.
    bool pixelPerfect = camera ? isPixelPerfectRender(camera) : pixelPerfectRender.value_or(false);
    return unturned && unscaled && !blend_ && pixelPerfect;
}

void KtSprite::drawSimple(KtCamera* camera) {
    if (!camera || destroyed()) return;
    getScreenPosition(_point, camera);
    // The origin plays no part: without scale or turn it would be subtracted and added back.
    _point->set(_point->get_x() - offset->get_x(), _point->get_y() - offset->get_y());
    if (isPixelPerfectRender(camera)) _point->set(std::floor(_point->get_x()), std::floor(_point->get_y()));
    _blitPoint.setTo(_point->get_x(), _point->get_y());
    camera->copyPixels(_frame, framePixels, &_blitRect, _blitPoint, colorTransform.get(), blend_, antialiasing);
}

namespace {

// KtObject::getScreenPosition as two numbers, the same operations in the same
// order, without a point's virtual setters in between.
[[gnu::always_inline]] inline void screenPositionOf(const KtObject& o, const KtCamera& camera, double& x, double& y) {
    // Must stay in step with KtObject::getScreenPosition, or plain sprites and subclasses would
    // land at different places.
    x = o.get_x();
    y = o.get_y();
    if (o.pixelPerfectPosition) {
        x = std::floor(x);
        y = std::floor(y);
    }
    if (camera.scroll) {
        x = x - camera.scroll->get_x() * o.scrollFactor->get_x();
        y = y - camera.scroll->get_y() * o.scrollFactor->get_y();
    }
}

} // namespace

void KtSprite::drawPlainQuad(KtCamera& camera) {
    double left = 0, top = 0;
    screenBoxCorner(*this, &camera, left, top);
    if (!meetsView(camera, left, top, std::abs(scale->get_x()) * frameWidth, std::abs(scale->get_y()) * frameHeight))
        return;
    KtSprite::drawComplex(&camera);
}

void KtSprite::rotateMatrix(KtMatrix& m, double c, double s) const {
    // Appends a turn to m. All six results are computed from the old values before setTo stores
    // them. With c = 0 and s = 1, a quarter turn, the translation (5, 0) becomes (0, 5).
    m.setTo(m.a * c - m.b * s, m.a * s + m.b * c, m.c * c - m.d * s, m.c * s + m.d * c, m.tx * c - m.ty * s,
            m.tx * s + m.ty * c);
}

void KtSprite::drawComplex(KtCamera* camera) {
    if (!camera || !_frame || destroyed()) return;
    prefetch(_frame->get_frame());
    // A frame cut from the painted copy already carries flips and colour.
    const bool painted = _frameGraphic != nullptr;
    // Nothing reads a plain sprite's placement after its draw: it is built
    // on the stack instead of in the sprite.
    KtMatrix local;
    KtMatrix& matrix = plainSprite_ ? local : _matrix;
    _frame->prepareMatrix(matrix, 0, painted ? _frame->flipX : checkFlipX(), painted ? _frame->flipY : checkFlipY());
    // The origin is moved to zero first so that scale and turn work about it, and is added back
    // with the screen position. For origin 16, scale 2 and screen x 100 the left edge goes 0, -16,
    // -32, then 84, as screenBoxCorner also finds.
    matrix.translate(-origin->get_x(), -origin->get_y());
    matrix.scale(scale->get_x(), scale->get_y());
    // Unturned, the cached sine and cosine wait for the next turned draw.
    if (bakedRotationAngle <= 0 && get_angle() != 0) {
        if (_angleChanged) {
            double radians = get_angle() * kDegToRad;
            _sinAngle = std::sin(radians);
            _cosAngle = std::cos(radians);
            _angleChanged = false;
        }
        rotateMatrix(matrix, _cosAngle, _sinAngle);
    }
    double screenX = 0, screenY = 0;
    if (plainSprite_) {
        screenPositionOf(*this, *camera, screenX, screenY);
    } else {
        KtPoint screen;
        // A subclass may place itself differently, so its own getScreenPosition is asked.
        getScreenPosition(&screen, camera);
        screenX = screen.get_x();
        screenY = screen.get_y();
    }
    matrix.translate(screenX - offset->get_x() + origin->get_x(), screenY - offset->get_y() + origin->get_y());
    // Only the placement is snapped to whole pixels; scale and turn stay exact.
    if (isPixelPerfectRender(camera)) {
        matrix.tx = std::floor(matrix.tx);
        matrix.ty = std::floor(matrix.ty);
    }
    // Tinting painted pixels again would multiply twice: a channel at 0.5 would come out at 0.25.
    const platform::ColorTransform* transform = painted ? nullptr : colorTransform.get();
    camera->drawPixels(_frame, framePixels, matrix, transform, blend_, antialiasing, shader);
}

// ---- the frame-pixel cache ----

void KtSprite::drawFrame(bool force) {
    if (KtG::renderTile) {
        // Repaints whatever force says. Passing true gets past the early return that calcFrame has
        // for tile renderers.
        dirty = true;
        calcFrame(true);
    } else if (force || dirty) {
        // Without the flag updateFramePixels would return the old pixels, so force works by
        // setting it.
        dirty = true;
        calcFrame();
    }
}

void KtSprite::calcFrame(bool always) {
    if (destroyed()) return;
    checkEmptyFrame();
    if (KtG::renderTile && !always) return;
    updateFramePixels();
}

platform::BitmapDataPtr KtSprite::updateFramePixels() {
    if (!_frame || !dirty) return framePixels;
    if (KtG::renderTile && _frameGraphic) {
        // The drawn frame is the old painted copy: repaint from the real frame.
        set_frame(frame_);
        // The copy survives only if set_frame had no frame to select; the painted pixels are then
        // kept as they are.
        if (_frameGraphic) {
            dirty = false;
            return framePixels;
        }
    }
    bool flipX = checkFlipX(), flipY = checkFlipY();
    if (!flipX && !flipY && _frame->type == KtFrame::REGULAR) {
        framePixels = _frame->paint(framePixels, &_zeroPoint, false, true);
    } else {
        framePixels = _frame->paintRotatedAndFlipped(framePixels, &_zeroPoint, 0, flipX, flipY, false, true);
    }
    if (useColorTransform && colorTransform) framePixels->colorTransform(_blitRect, *colorTransform);
    // Wraps the painted pixels in a graphic of their own so that tiles can draw them. _frame moves
    // to a frame over that graphic while frame_ stays with the collection, which gives the next
    // repaint a clean start.
    if (KtG::renderTile && useFramePixels_) {
        _frameGraphic = KtDestroyUtil::destroy(_frameGraphic);
        _frameGraphic = KtGraphic::fromBitmapData(framePixels, false, std::nullopt, false);
        auto whole = _frameGraphic ? _frameGraphic->get_imageFrame() : nullptr;
        if (whole && whole->get_frame()) {
            _ownFrame = whole->get_frame()->copyTo(_ownFrame);
            _frame = _ownFrame;
        }
    }
    dirty = false;
    return framePixels;
}

bool KtSprite::set_useFramePixels(bool value) {
    // Blitting depends on framePixels, so a request to turn them off is overruled and true is
    // returned.
    if (KtG::renderBlit) {
        useFramePixels_ = true;
        return true;
    }
    if (value != useFramePixels_) {
        useFramePixels_ = value;
        // Returns to the collection's frame and sets dirty, without which the paint below would be
        // skipped.
        set_frame(frame_);
        if (value) updateFramePixels();
    }
    return value;
}

// ---- colour, opacity and blend ----

uint32_t KtSprite::set_color(uint32_t value) {
    if (value == color_) return color_;
    color_ = value;
    updateColorTransform();
    return color_;
}

double KtSprite::set_alpha(double value) {
    if (value == alpha_) return value;
    // Values out of range settle at the ends: 1.5 is stored and returned as 1.
    alpha_ = std::clamp(value, 0.0, 1.0);
    updateColorTransform();
    return alpha_;
}

void KtSprite::updateColorTransform() {
    // The transform is null after destroy; colour and opacity are still stored then.
    if (!colorTransform) return;
    // White at full opacity changes no pixel, so updateFramePixels can skip the tint.
    useColorTransform = alpha_ != 1 || color_ != 0xFFFFFF;
    if (useColorTransform) {
        // Each colour byte becomes a factor from 0 to 1: 0xFF8000 gives red 1, green about 0.502
        // and blue 0.
        KtColorTransformUtil::setMultipliers(*colorTransform, ((color_ >> 16) & 0xFF) / 255.0,
                                             ((color_ >> 8) & 0xFF) / 255.0, (color_ & 0xFF) / 255.0, alpha_);
    } else {
        // The transform is handed to the camera whether or not a tint is in use, so old factors
        // must not remain in it.
        KtColorTransformUtil::setMultipliers(*colorTransform, 1, 1, 1, 1);
    }
    dirty = true;
}

void KtSprite::setColorTransform(double redMultiplier, double greenMultiplier, double blueMultiplier,
                                 double alphaMultiplier, double redOffset, double greenOffset, double blueOffset,
                                 double alphaOffset) {
    auto channel = [](double multiplier) {
        // Turns a factor into a colour byte: 0.2 gives 51, and 2 would give 510 and is held at
        // 255.
        return static_cast<uint32_t>(clampInt32(roundToInt32(multiplier * 255), 0, 255));
    };
    // These setters overwrite the multipliers with rounded, clamped values, so the exact ones are
    // written after them. A red factor of 2 thus reads as 255 in the colour but is applied as 2.
    set_color((channel(redMultiplier) << 16) | (channel(greenMultiplier) << 8) | channel(blueMultiplier));
    set_alpha(alphaMultiplier);
    if (!colorTransform) return;
    KtColorTransformUtil::setMultipliers(*colorTransform, redMultiplier, greenMultiplier, blueMultiplier,
                                         alphaMultiplier);
    KtColorTransformUtil::setOffsets(*colorTransform, redOffset, greenOffset, blueOffset, alphaOffset);
    // Offsets change pixels even on a white, opaque sprite, so they are tested as well.
    useColorTransform = alpha_ != 1 || color_ != 0xFFFFFF || KtColorTransformUtil::hasRGBOffsets(*colorTransform);
    dirty = true;
}

std::optional<platform::BlendMode> KtSprite::set_blend(std::optional<platform::BlendMode> value) {
    // Needs no repaint: the blend mode goes to the camera with each draw and is not part of
    // framePixels.
    return blend_ = value;
}

// ---- stamping ----

void KtSprite::stamp(KtSprite* brush, int32_t x, int32_t y) {
    // Brings the brush's framePixels up to date, since they are the source of the stamp.
    if (brush) brush->drawFrame();
    if (!graphic_ || !brush || !brush->graphic_)
        throw KtError("Cannot stamp to or from a KtSprite with no graphics.");
    // The stamp goes into the graphic's own bitmap, so other sprites that share the graphic show
    // it too.
    const platform::BitmapDataPtr& target = graphic_->get_bitmap();
    const platform::BitmapDataPtr& source = brush->framePixels;
    if (!target || !source || destroyed() || brush->destroyed()) return;
    // x and y count from the current frame's corner, not the sheet's: with a frame at (32, 0), a
    // stamp at (5, 5) lands at (37, 5).
    KtRect* region = frame_ ? frame_->get_frame() : nullptr;
    double regionX = region ? region->x : 0, regionY = region ? region->y : 0;

    // The plain copy would drop the brush's own turn, scale and blend.
    bool plainBrush = brush->get_angle() == 0 && brush->scale->get_x() == 1 && brush->scale->get_y() == 1 &&
                      !brush->blend_;
    if (isSimpleRenderBlit() && plainBrush) {
        _blitPoint.setTo(x + regionX, y + regionY);
        // _graphicRect is borrowed as the source rectangle and set back to the target's size after
        // the copy.
        _graphicRect.width = source->width();
        _graphicRect.height = source->height();
        target->copyPixels(*source, _graphicRect, _blitPoint, nullptr, nullptr, true);
        _graphicRect.width = target->width();
        _graphicRect.height = target->height();
    } else {
        _matrix.identity();
        // Same order as in drawComplex, so the brush scales and turns about its own origin.
        _matrix.translate(-brush->origin->get_x(), -brush->origin->get_y());
        _matrix.scale(brush->scale->get_x(), brush->scale->get_y());
        if (brush->get_angle() != 0) _matrix.rotate(brush->get_angle() * kDegToRad);
        _matrix.translate(x + regionX + brush->origin->get_x(), y + regionY + brush->origin->get_y());
        target->draw(*source, &_matrix, nullptr, brush->blend_.value_or(platform::BlendMode::NORMAL), nullptr,
                     brush->antialiasing);
    }
    // When blitting, the sprite shows framePixels, a copy made before the stamp, so they are
    // painted again from the changed graphic.
    if (KtG::renderBlit) {
        dirty = true;
        calcFrame();
    }
}

// ---- pixels ----

std::optional<uint32_t> KtSprite::getPixelAt(KtPoint* point, KtCamera* camera) {
    if (!point) return std::nullopt;
    if (destroyed()) {
        // The point is given back on this path by hand; further down transformWorldToPixels does
        // it.
        point->putWeak();
        return std::nullopt;
    }
    transformWorldToPixels(point, camera, _point);
    double px = _point->get_x(), py = _point->get_y();
    // NaN and infinities fail these tests: they lie in no frame.
    bool inside = std::isfinite(px) && std::isfinite(py) && px >= 0 && px <= frameWidth && py >= 0 &&
                  py <= frameHeight;
    if (!inside) return std::nullopt;
    // The colour is read from the painted frame, so it includes flips and tint; stale pixels are
    // repainted first.
    updateFramePixels();
    int32_t ix = toInt32(px), iy = toInt32(py);
    // The far edges (x == frameWidth) are outside the bitmap and read as clear.
    if (!framePixels || ix >= framePixels->width() || iy >= framePixels->height()) return 0u;
    return framePixels->getPixel32(ix, iy);
}

bool KtSprite::pixelsOverlapPoint(KtPoint* point, int32_t mask, KtCamera* camera) {
    std::optional<uint32_t> pixel = getPixelAt(point, camera);
    if (!pixel) return false;
    // The pixel's alpha byte is weighed by the opacity before the test: 200 at opacity 0.5 counts
    // as 100, which passes a mask of 100 but not 101. A point outside the frame never overlaps.
    return static_cast<double>(*pixel >> 24) * alpha_ >= mask;
}

KtPoint* KtSprite::transformWorldToPixels(KtPoint* point, KtCamera* camera, KtPoint* result) {
    if (!camera) camera = KtG::camera.get();
    // The full scroll is subtracted here. The sprite's scrollFactor comes in later, through its
    // own screen position.
    double scrollX = camera && camera->scroll ? camera->scroll->get_x() : 0;
    double scrollY = camera && camera->scroll ? camera->scroll->get_y() : 0;
    // The coordinates are copied before point is given back. transformScreenToPixels puts the new
    // weak point back once it has used it.
    KtPoint* screen = KtPoint::weak(point ? point->get_x() - scrollX : 0, point ? point->get_y() - scrollY : 0);
    if (point) point->putWeak();
    return transformScreenToPixels(screen, camera, result);
}

KtPoint* KtSprite::transformScreenToPixels(KtPoint* point, KtCamera* camera, KtPoint* result) {
    // result first holds the sprite's screen position and is overwritten with the answer at the
    // end. A null point leaves the screen position in it.
    result = getScreenPosition(result, camera);
    if (!point || destroyed()) return result;
    double x = point->get_x() - result->get_x();
    double y = point->get_y() - result->get_y();
    // Measures from the origin, the centre of scale and turn. For a sprite at 100 with origin 16,
    // no offset and scale 2, screen x 120 gives 20, then 4, then 2, and finally 2 + 16 = 18.
    x += offset->get_x() - origin->get_x();
    y += offset->get_y() - origin->get_y();
    x *= 1 / scale->get_x();
    y *= 1 / scale->get_y();
    // Undo the turn. Skipped at 0 degrees: the polar round trip would move
    // whole-pixel points by a rounding error and truncation would then
    // report the pixel before.
    if (get_angle() != 0) {
        double length = std::sqrt(x * x + y * y);
        double radians = (std::atan2(y, x) / kDegToRad - get_angle()) * kDegToRad;
        x = length * std::cos(radians);
        y = length * std::sin(radians);
    }
    result->set(x + origin->get_x(), y + origin->get_y());
    point->putWeak();
    return result;
}

// ---- properties ----

KtPropertyRef KtSprite::findProperty(std::string_view name) {
    using Table = KtPropertyTable<KtSprite>;
    // Built on the first request and shared by all sprites. alpha goes through its setter, so a
    // change also updates the tint, while frameWidth and the other plain numbers are bound to the
    // fields themselves.
    static const Table table{
        Table::number("alpha", &KtSprite::get_alpha, &KtSprite::set_alpha),
        Table::number("frameWidth", &KtSprite::frameWidth),
        Table::number("frameHeight", &KtSprite::frameHeight),
        Table::number("bakedRotationAngle", &KtSprite::bakedRotationAngle),
        Table::object("origin", &KtSprite::origin),
        Table::object("offset", &KtSprite::offset),
        Table::object("scale", &KtSprite::scale),
        Table::other("color"),
        Table::other("flipX"),
        Table::other("flipY"),
        Table::other("antialiasing"),
        Table::other("frames"),
        Table::other("graphic"),
        Table::other("pixels"),
        Table::other("blend"),
        Table::other("clipRect"),
    };
    // The sprite's own names are tried first, so they win over equal names in KtObject.
    if (auto found = table.find(this, name)) return found;
    return KtObject::findProperty(name);
}

} // namespace kite
