// BitmapData as the source of a draw: sampling through a matrix, colour
// transform, blend mode and clip.
#include "platform/display/BitmapData.h"

#include "platform/display/BlendOps.h"
#include "platform/display/ColorTransformOp.h"
#include "platform/display/PixelRect.h"

#include <cmath>
#include <vector>

namespace platform {

namespace {

template <class F> void blendSpanWith(std::uint32_t* d, const std::uint32_t* s, int n) {
    F f;
    for (int i = 0; i < n; ++i) d[i] = f(s[i], d[i]);
}

void blendSpan(BlendMode mode, std::uint32_t* d, const std::uint32_t* s, int n) {
    switch (mode) {
    case BlendMode::NORMAL:
    case BlendMode::LAYER: blendSpanWith<blend::Normal>(d, s, n); break;
    case BlendMode::ADD: blendSpanWith<blend::Add>(d, s, n); break;
    case BlendMode::MULTIPLY: blendSpanWith<blend::Multiply>(d, s, n); break;
    case BlendMode::SCREEN: blendSpanWith<blend::Screen>(d, s, n); break;
    case BlendMode::SUBTRACT: blendSpanWith<blend::Subtract>(d, s, n); break;
    case BlendMode::DIFFERENCE: blendSpanWith<blend::Difference>(d, s, n); break;
    case BlendMode::LIGHTEN: blendSpanWith<blend::Lighten>(d, s, n); break;
    case BlendMode::DARKEN: blendSpanWith<blend::Darken>(d, s, n); break;
    case BlendMode::ALPHA: blendSpanWith<blend::Alpha>(d, s, n); break;
    case BlendMode::ERASE: blendSpanWith<blend::Erase>(d, s, n); break;
    case BlendMode::OVERLAY: blendSpanWith<blend::Overlay>(d, s, n); break;
    case BlendMode::HARDLIGHT: blendSpanWith<blend::HardLight>(d, s, n); break;
    case BlendMode::INVERT: blendSpanWith<blend::Invert>(d, s, n); break;
    }
}

// Bilinear mix of four premultiplied pixels; weights in 1/256 steps.
inline std::uint32_t mix4(std::uint32_t p00, std::uint32_t p10, std::uint32_t p01, std::uint32_t p11,
                          std::uint32_t wx, std::uint32_t wy) {
    std::uint32_t w00 = (256 - wx) * (256 - wy), w10 = wx * (256 - wy), w01 = (256 - wx) * wy, w11 = wx * wy;
    auto ch = [&](int shift) {
        std::uint32_t sum = ((p00 >> shift) & 0xFF) * w00 + ((p10 >> shift) & 0xFF) * w10 +
                            ((p01 >> shift) & 0xFF) * w01 + ((p11 >> shift) & 0xFF) * w11;
        return ((sum + 32768) >> 16) << shift;
    };
    return ch(24) | ch(16) | ch(8) | ch(0);
}

struct Source {
    const std::uint32_t* pixels;
    int width;
    int height;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    // Sample at source point (u, v), known to lie inside the bitmap; the
    // neighbours clamp to the edge so edges do not bleed transparency in.
    std::uint32_t bilinear(double u, double v) const {
        double fu = u - 0.5, fv = v - 0.5;
        double flu = std::floor(fu), flv = std::floor(fv);
        int x0 = static_cast<int>(flu), y0 = static_cast<int>(flv);
        auto wx = static_cast<std::uint32_t>((fu - flu) * 256 + 0.5);
        auto wy = static_cast<std::uint32_t>((fv - flv) * 256 + 0.5);
        if (wx >= 256) { ++x0; wx = 0; }
        if (wy >= 256) { ++y0; wy = 0; }
        int xa = std::clamp(x0, 0, width - 1), xb = std::clamp(x0 + 1, 0, width - 1);
        int ya = std::clamp(y0, 0, height - 1), yb = std::clamp(y0 + 1, 0, height - 1);
        if (wx == 0 && wy == 0) return at(xa, ya);
        return mix4(at(xa, ya), at(xb, ya), at(xa, yb), at(xb, yb), wx, wy);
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
