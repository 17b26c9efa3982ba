// BitmapData as the source of a draw: sampling through a matrix, colour
// transform, blend mode and clip.
#include "platform/display/BitmapData.h"

#include "platform/display/BlendSpan.h"
#include "platform/display/ColorTransformOp.h"
#include "platform/display/PixelRect.h"

#include <cmath>
#include <vector>

namespace platform {

namespace {

// Linear mix of two premultiplied pixels, w in 0-256 towards q; two
// channels per multiply (each lane stays below 2^16).
inline std::uint32_t lerp(std::uint32_t p, std::uint32_t q, std::uint32_t w) {
    std::uint32_t iw = 256 - w;
    std::uint32_t rb = ((p & 0x00FF00FFu) * iw + (q & 0x00FF00FFu) * w + 0x00800080u) >> 8;
    std::uint32_t ag = (((p >> 8) & 0x00FF00FFu) * iw + ((q >> 8) & 0x00FF00FFu) * w + 0x00800080u) >> 8;
    return (rb & 0x00FF00FFu) | ((ag & 0x00FF00FFu) << 8);
}

struct Source {
    const std::uint32_t* pixels;
    int width;
    int height;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    // Sample at source point (u, v), known to lie inside the bitmap; the
    // neighbours clamp to the edge so edges do not bleed transparency in.
    std::uint32_t bilinear(double u, double v) const {
        // u, v >= 0 here, so truncating u + 0.5 floors u - 0.5 + 1.
        double fu = u + 0.5, fv = v + 0.5;
        int x1 = static_cast<int>(fu), y1 = static_cast<int>(fv);
        auto wx = static_cast<std::uint32_t>((fu - x1) * 256 + 0.5);
        auto wy = static_cast<std::uint32_t>((fv - y1) * 256 + 0.5);
        if (wx >= 256) { ++x1; wx = 0; }
        if (wy >= 256) { ++y1; wy = 0; }
        int xa = std::clamp(x1 - 1, 0, width - 1), xb = std::min(x1, width - 1);
        int ya = std::clamp(y1 - 1, 0, height - 1), yb = std::min(y1, height - 1);
        const std::uint32_t* rowA = pixels + static_cast<std::size_t>(ya) * width;
        if (wy == 0) return wx == 0 ? rowA[xa] : lerp(rowA[xa], rowA[xb], wx);
        const std::uint32_t* rowB = pixels + static_cast<std::size_t>(yb) * width;
        return lerp(lerp(rowA[xa], rowA[xb], wx), lerp(rowB[xa], rowB[xb], wx), wy);
    }
};

bool isInteger(double v) { return std::floor(v) == v; }

// Destination pixels the source can reach: the box around the mapped corners.
PixelRect reach(const Matrix& m, int w, int h) {
    Point corners[4] = {m.transformPoint({0, 0}), m.transformPoint({double(w), 0}),
                        m.transformPoint({0, double(h)}), m.transformPoint({double(w), double(h)})};
    double minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x); maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y); maxY = std::max(maxY, p.y);
    }
    return {PixelRect::toPixel(minX), PixelRect::toPixel(minY), PixelRect::toPixelCeil(maxX),
            PixelRect::toPixelCeil(maxY)};
}

} // namespace

void BitmapData::drawInto(BitmapData& target, const Matrix& matrix, const ColorTransform* colorTransform,
                          BlendMode blendMode, const Rectangle* clipRect, bool smoothing) const {
    if (disposed_ || target.disposed_) return;
    if (&target == this) {
        // Drawing a bitmap onto itself reads the pixels as they were before.
        clone()->drawInto(target, matrix, colorTransform, blendMode, clipRect, smoothing);
        return;
    }
    // An opaque bitmap has no alpha for these modes to change.
    if (!target.transparent_ && (blendMode == BlendMode::ALPHA || blendMode == BlendMode::ERASE)) return;
    Matrix inverse = matrix;
    if (!inverse.invert()) return;

    PixelRect area = reach(matrix, width_, height_).intersect({0, 0, target.width_, target.height_});
    if (clipRect) area = area.intersect(PixelRect::from(*clipRect));
    if (area.empty()) return;

    ColorTransformOp ct(colorTransform);
    Source src{pixels_.data(), width_, height_};
    std::vector<std::uint32_t> row(static_cast<std::size_t>(area.width()));
    bool changed = false;

    bool translationOnly = matrix.a == 1 && matrix.b == 0 && matrix.c == 0 && matrix.d == 1;
    if (translationOnly && (!smoothing || (isInteger(matrix.tx) && isInteger(matrix.ty)))) {
        // Whole-pixel shift: the pixel whose centre lands in a destination pixel.
        int dx = PixelRect::toPixel(0.5 - matrix.tx), dy = PixelRect::toPixel(0.5 - matrix.ty);
        PixelRect r = area.intersect(PixelRect{0, 0, width_, height_}.shifted(-dx, -dy));
        for (int y = r.y0; y < r.y1; ++y) {
            std::uint32_t* d = target.pixels_.data() + static_cast<std::size_t>(y) * target.width_ + r.x0;
            const std::uint32_t* s = pixels_.data() + static_cast<std::size_t>(y + dy) * width_ + (r.x0 + dx);
            if (!ct.identity()) {
                std::copy(s, s + r.width(), row.begin());
                ct.applyRow(row.data(), r.width());
                s = row.data();
            }
            blendSpan(blendMode, d, s, r.width());
            changed = true;
        }
    } else {
        const double w = width_, h = height_;
        auto flush = [&](int y, int first, int end) {
            int n = end - first;
            ct.applyRow(row.data() + first, n);
            std::uint32_t* d = target.pixels_.data() + static_cast<std::size_t>(y) * target.width_ + area.x0 + first;
            blendSpan(blendMode, d, row.data() + first, n);
            changed = true;
        };
        for (int y = area.y0; y < area.y1; ++y) {
            double cy = y + 0.5;
            double u0 = inverse.c * cy + inverse.tx, v0 = inverse.d * cy + inverse.ty;
            // Covered pixels form one run per row (the map is affine), but
            // rounding at the edges is handled as separate runs anyway.
            int first = -1;
            for (int x = area.x0; x < area.x1; ++x) {
                double cx = x + 0.5;
                double u = u0 + inverse.a * cx, v = v0 + inverse.b * cx;
                int i = x - area.x0;
                if (!(u >= 0 && u < w && v >= 0 && v < h)) {
                    if (first >= 0) flush(y, first, i);
                    first = -1;
                    continue;
                }
                if (first < 0) first = i;
                row[i] = smoothing ? src.bilinear(u, v) : src.at(static_cast<int>(u), static_cast<int>(v));
            }
            if (first >= 0) flush(y, first, area.width());
        }
    }
    if (changed) target.markChanged();
}

} // namespace platform
