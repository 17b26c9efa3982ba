/*
 * Builds an outline bitmap around a source and returns the source blended over it. While dirty is
 * set, apply sizes _pixels to the source plus a margin on each side and has one of the modes fill
 * it; later calls go straight to the blend. The two ring modes first make a silhouette in
 * _borderPixels and draw it repeatedly through _matrix, while the pixel mode fills squares
 * directly into _pixels.
 */
#include "kite/addons/effects/chainable/KtOutlineEffect.h"

#include "kite/math/KtNumeric.h"
#include "kite/math/KtPoint.h"
#include "kite/util/KtDestroyUtil.h"

#include <algorithm>

namespace kite {

namespace {

// One ring's offsets, in units of its distance, in drawing order.
constexpr double kFastRing[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
// The offsets run round a square, not a circle: at distance 4 a corner copy moves by (4, 4) and a
// side copy by (4, 0).
constexpr double kNormalRing[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};

// Takes the pointer by reference so that the member itself becomes null; a null one is accepted.
void disposeBitmap(platform::BitmapDataPtr& bitmap) {
    if (bitmap) bitmap->dispose();
    bitmap = nullptr;
}

} // namespace

KtOutlineEffect::KtOutlineEffect(std::optional<KtOutlineMode> mode_, uint32_t color_, int32_t thickness_,
                                 int32_t threshold_, double quality_)
    : mode(mode_.value_or(KtOutlineMode::FAST)), color(color_), thickness(thickness_), threshold(threshold_),
      quality(quality_), _blitPoint(std::make_unique<platform::Point>(0, 0)), _matrix(std::make_unique<KtMatrix>()) {
    offset = KtPoint::get(0, 0);
}

KtOutlineEffect::~KtOutlineEffect() {
    // The point belongs to the pool; a dropped effect gives it back.
    offset = KtDestroyUtil::put(offset);
}

platform::BitmapDataPtr KtOutlineEffect::apply(const platform::BitmapDataPtr& source) {
    // Destroyed: nothing to draw with any more.
    if (!source || !_matrix) return source;
    const int32_t t = margin();
    // A 100 x 50 source with thickness 20 needs 140 x 90.
    const int32_t width = source->width() + 2 * t;
    const int32_t height = source->height() + 2 * t;
    if (dirty && width > 0 && height > 0) {
        // A kept bitmap that is big enough is reused, so the result can be larger than this source
        // needs. Either branch leaves it filled with the solid colour that the silhouette copy
        // reads.
        if (!_pixels || _pixels->width() < width || _pixels->height() < height) {
            disposeBitmap(_pixels);
            _pixels = platform::BitmapData::create(width, height, true, color);
        } else {
            _pixels->fillRect(_pixels->rect(), color);
        }
        if (mode == KtOutlineMode::PIXEL_BY_PIXEL) {
            drawPixelByPixel(*source);
        } else {
            if (!_borderPixels || _borderPixels->width() < source->width() ||
                _borderPixels->height() < source->height()) {
                disposeBitmap(_borderPixels);
                // A source of zero width still gets here when the margin is above 0, hence the
                // minimum of 1.
                _borderPixels = platform::BitmapData::create(std::max(source->width(), 1),
                                                             std::max(source->height(), 1), true, 0);
            } else {
                _borderPixels->fillRect(_borderPixels->rect(), 0);
            }
            // The source's silhouette in the outline colour, with its opacity.
            platform::Point zero(0, 0);
            _borderPixels->copyPixels(*_pixels, _pixels->rect(), zero, source.get(), &zero, true);
            // Cleared only now, because the copy above used it as the sheet of colour.
            _pixels->fillRect(_pixels->rect(), 0);
            _matrix->identity();
            _matrix->translate(t, t);
            // With t = 20 and quality 0.5 this gives 10 rings, 2 pixels apart; there is at least
            // one ring however low the quality.
            int32_t n = toInt32(std::max(1.0, quality * t));
            if (mode == KtOutlineMode::FAST)
                drawFast(n);
            else
                drawNormal(n);
        }
        dirty = false;
    }
    // Still null when no source so far had a size to build from.
    if (!_pixels) return source;
    if (offset) offset->set(-t, -t);
    // isStill compares this with the current margin, so a changed thickness shows up there.
    _appliedThickness = t;
    _blitPoint->x = t;
    _blitPoint->y = t;
    _pixels->copyPixels(*source, source->rect(), *_blitPoint, nullptr, nullptr, true);
    // The source is used up here, whereas the early returns hand it back undisposed. The caller
    // gets a clone, so _pixels stays with the effect for the next application.
    source->dispose();
    return _pixels->clone();
}

void KtOutlineEffect::drawRing(double d, const double (*offsets)[2], int count) {
    const double t = margin();
    for (int k = 0; k < count; ++k) {
        _matrix->identity();
        // With margin 20 and d = 10, the offset (-1, -1) puts the copy at (10, 10) and (1, 1) puts
        // it at (30, 30).
        _matrix->translate(t + offsets[k][0] * d, t + offsets[k][1] * d);
        _pixels->draw(*_borderPixels, _matrix.get(), nullptr, platform::BlendMode::NORMAL, nullptr, false);
    }
    _matrix->identity();
    _matrix->translate(t, t);
}

void KtOutlineEffect::drawFast(int32_t n) {
    if (n <= 0 || !_pixels || !_borderPixels) return;
    // The last ring, i = n, lies at the full margin.
    double step = static_cast<double>(margin()) / n;
    for (int32_t i = 1; i <= n; ++i) drawRing(step * i, kFastRing, 4);
}

void KtOutlineEffect::drawNormal(int32_t n) {
    if (n <= 0 || !_pixels || !_borderPixels) return;
    double step = static_cast<double>(margin()) / n;
    for (int32_t i = 1; i <= n; ++i) drawRing(step * i, kNormalRing, 8);
}

void KtOutlineEffect::drawPixelByPixel(const platform::BitmapData& source) {
    if (!_pixels) return;
    _pixels->fillRect(_pixels->rect(), 0);
    // Each square starts at (x, y) of the enlarged bitmap, one margin up and left of where that
    // source pixel will land.
    const int32_t size = 2 * margin();
    if (size <= 0) return;
    for (int32_t y = 0; y < source.height(); ++y)
        for (int32_t x = 0; x < source.width(); ++x)
            if (static_cast<int32_t>(source.getPixel32(x, y) >> 24) > threshold) surroundPixel(x, y, size);
}

platform::BitmapDataPtr KtOutlineEffect::surroundPixel(int32_t x, int32_t y, int32_t size) {
    if (_pixels) _pixels->fillRect(platform::Rectangle(x, y, size, size), color);
    return _pixels;
}

void KtOutlineEffect::destroy() {
    disposeBitmap(_pixels);
    disposeBitmap(_borderPixels);
    // Without _matrix, apply returns its source unchanged from here on.
    _blitPoint = nullptr;
    _matrix = nullptr;
    offset = KtDestroyUtil::put(offset);
}

} // namespace kite
