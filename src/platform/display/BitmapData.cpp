/*
 * Creates, edits and copies premultiplied pixel buffers. The editing methods share one path: leave
 * if disposed, clip to the bitmap, write pixels in stored form, then call markChanged so the
 * version moves. An opaque bitmap keeps alpha 255 in every pixel these methods write, and several
 * shortcuts below rely on that.
 */
#include "platform/display/BitmapData.h"

#include "platform/display/ColorTransformOp.h"
#include "platform/display/PixelOps.h"
#include "platform/display/PixelRect.h"
#include "platform/errors/Error.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace platform {

namespace {

// Both limits are inclusive: 8192 x 8192 is exactly kMaxPixels and passes.
void checkSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > BitmapData::kMaxSide || height > BitmapData::kMaxSide ||
        static_cast<std::int64_t>(width) * height > BitmapData::kMaxPixels) {
        throw Error("Invalid BitmapData size " + std::to_string(width) + "x" + std::to_string(height) +
                    " (each side 1 to " + std::to_string(BitmapData::kMaxSide) + ")");
    }
}

} // namespace

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : width_(width), height_(height), transparent_(transparent) {
    // Must come before the allocation, where a negative side would turn into a huge unsigned
    // count.
    checkSize(width, height);
    // With alpha forced to 255 a colour is its own premultiplied form. 0x80FF0000 is stored as
    // 0x80800000 in a transparent bitmap and as 0xFFFF0000 in an opaque one.
    std::uint32_t fill = transparent ? pixel::premultiply(fillColor) : (fillColor | 0xFF000000u);
    pixels_.assign(static_cast<std::size_t>(width) * height, fill);
}

BitmapData::~BitmapData() = default;

BitmapDataPtr BitmapData::clone() const {
    if (disposed_) {
        // A disposed bitmap copies to another disposed one, still safe to use.
        auto copy = create(1, 1, transparent_, 0);
        // The constructor refuses size 0, so the copy starts at 1x1 and is emptied here.
        copy->dispose();
        return copy;
    }
    auto copy = create(width_, height_, transparent_, 0);
    copy->pixels_ = pixels_;
    return copy;
}

void BitmapData::dispose() {
    if (disposed_) return;
    disposed_ = true;
    width_ = height_ = 0;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<std::uint32_t>().swap(pixels_);
    // Moves even while locked, bypassing markChanged.
    ++version_;
}

void BitmapData::markChanged() {
    if (lockDepth_ > 0) changedWhileLocked_ = true;
    else ++version_;
}

void BitmapData::lock() { ++lockDepth_; }

// Locks nest and only the outermost unlock publishes: lock, lock, setPixel, unlock, unlock moves
// the version once, at the last call. An unlock without a lock is ignored, so the depth never goes
// negative.
void BitmapData::unlock() {
    if (lockDepth_ == 0) return;
    if (--lockDepth_ == 0 && changedWhileLocked_) {
        changedWhileLocked_ = false;
        ++version_;
    }
}

void BitmapData::fillRect(const Rectangle& rect, std::uint32_t argb) {
    if (disposed_) return;
    PixelRect r = PixelRect::from(rect).intersect({0, 0, width_, height_});
    if (r.empty()) return;
    std::uint32_t fill = transparent_ ? pixel::premultiply(argb) : (argb | 0xFF000000u);
    for (int y = r.y0; y < r.y1; ++y) {
        std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
        std::fill(row + r.x0, row + r.x1, fill);
    }
    markChanged();
}

// Colour written with alpha 0 cannot be read back, as premultiplying has already reduced it to
// zero.
std::uint32_t BitmapData::getPixel32(int x, int y) const {
    if (disposed_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixel::unpremultiply(pixels_[static_cast<std::size_t>(y) * width_ + x]);
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    if (disposed_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] =
        transparent_ ? pixel::premultiply(argb) : (argb | 0xFF000000u);
    markChanged();
}

std::uint32_t BitmapData::getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }

void BitmapData::setPixel(int x, int y, std::uint32_t rgb) {
    if (disposed_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint32_t& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
    // Alpha is stored unscaled, so it can be taken straight from the old pixel. In an opaque
    // bitmap it is 255, so no separate case is needed.
    p = pixel::premultiply((p & 0xFF000000u) | (rgb & 0xFFFFFF));
    markChanged();
}

void BitmapData::colorTransform(const Rectangle& rect, const ColorTransform& ct) {
    if (disposed_) return;
    PixelRect r = PixelRect::from(rect).intersect({0, 0, width_, height_});
    ColorTransformOp op(&ct);
    // An identity transform returns before markChanged, so the version stays put.
    if (r.empty() || op.identity()) return;
    for (int y = r.y0; y < r.y1; ++y) {
        std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_ + r.x0;
        if (transparent_) {
            op.applyRow(row, r.width());
        } else {
            // The colour changes, the alpha of an opaque bitmap stays.
            for (int i = 0; i < r.width(); ++i) row[i] = op.applyToStraight(row[i]) | 0xFF000000u;
        }
    }
    markChanged();
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                            const BitmapData* alphaBitmap, const Point* alphaPoint, bool mergeAlpha) {
    if (disposed_ || source.disposed_) return;
    PixelRect asked = PixelRect::from(sourceRect);
    // The offsets come from the rectangle as asked, before clipping, so cut-off pixels still take
    // up their place. Source x from -5 to 15 copied to x 10 gives offX 15: source pixel 0 lands at
    // 15, not at 10.
    if (asked.empty()) return;
    // Offset from source to destination pixels.
    int offX = PixelRect::toPixel(destPoint.x) - asked.x0;
    int offY = PixelRect::toPixel(destPoint.y) - asked.y0;
    PixelRect dst = asked.intersect({0, 0, source.width_, source.height_})
                        .shifted(offX, offY)
                        .intersect({0, 0, width_, height_});
    // Offset from destination to alpha-bitmap pixels.
    int alphaX = 0, alphaY = 0;
    if (alphaBitmap) {
        int ax = alphaPoint ? PixelRect::toPixel(alphaPoint->x) : 0;
        int ay = alphaPoint ? PixelRect::toPixel(alphaPoint->y) : 0;
        // Continuing that example with alphaPoint x 2: alphaX is 2 + 5 - 15 = -8, so destination
        // 15 reads alpha pixel 7, which is 5 into the rectangle plus 2.
        alphaX = ax - asked.x0 - offX;
        alphaY = ay - asked.y0 - offY;
        // A disposed alpha bitmap has size 0, which leaves nothing to copy.
        dst = dst.intersect(PixelRect{0, 0, alphaBitmap->width_, alphaBitmap->height_}.shifted(-alphaX, -alphaY));
    }
    if (dst.empty()) return;

    // Reading from this bitmap while writing it: read from a copy.
    std::vector<std::uint32_t> copy;
    if (&source == this || alphaBitmap == this) copy = pixels_;
    const std::uint32_t* src = &source == this ? copy.data() : source.pixels_.data();
    const std::uint32_t* alphaSrc = !alphaBitmap ? nullptr : alphaBitmap == this ? copy.data()
                                                                                  : alphaBitmap->pixels_.data();
    int n = dst.width();
    // Rows can be copied whole unless a pixel must be scaled, blended or, for a transparent source
    // going into an opaque bitmap, made opaque.
    bool straightCopy = !alphaBitmap && !mergeAlpha && (transparent_ || !source.transparent_);
    for (int y = dst.y0; y < dst.y1; ++y) {
        std::uint32_t* d = pixels_.data() + static_cast<std::size_t>(y) * width_ + dst.x0;
        const std::uint32_t* s = src + static_cast<std::size_t>(y - offY) * source.width_ + (dst.x0 - offX);
        if (straightCopy) {
            std::memcpy(d, s, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
            continue;
        }
        const std::uint32_t* a =
            alphaSrc ? alphaSrc + static_cast<std::size_t>(y + alphaY) * alphaBitmap->width_ + (dst.x0 + alphaX)
                     : nullptr;
        for (int i = 0; i < n; ++i) {
            // The alpha bitmap scales all four channels, keeping the pixel premultiplied, and does
            // so before the blend so that the blend sees the reduced alpha.
            std::uint32_t p = a ? pixel::scale(s[i], pixel::alpha(a[i])) : s[i];
            if (mergeAlpha) p = pixel::sourceOver(p, d[i]);
            d[i] = transparent_ ? p : pixel::opaque(p);
        }
    }
    markChanged();
}

void BitmapData::draw(const IBitmapDrawable& source, const Matrix* matrix, const ColorTransform* colorTransform,
                      BlendMode blendMode, const Rectangle* clipRect, bool smoothing) {
    if (disposed_) return;
    Matrix m = matrix ? *matrix : Matrix();
    // The source writes the pixels and has to report the change itself; BitmapData::drawInto calls
    // markChanged on the target only if it drew something.
    source.drawInto(*this, m, colorTransform, blendMode, clipRect, smoothing);
}

} // namespace platform
