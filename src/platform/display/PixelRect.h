#pragma once

#include "platform/geom/Rectangle.h"

#include <algorithm>
#include <cmath>

namespace platform {

// A half-open rectangle of whole pixels, [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }

    PixelRect intersect(const PixelRect& r) const {
        return {std::max(x0, r.x0), std::max(y0, r.y0), std::min(x1, r.x1), std::min(y1, r.y1)};
    }
    PixelRect shifted(int dx, int dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }

    // Pixel coordinates far beyond any bitmap side: keeps sums clear of overflow.
    static constexpr double kLimit = 1 << 28;

    // Floors a coordinate into the safe range; NaN gives 0.
    static int toPixel(double v) {
        if (!(v == v)) return 0;
        return static_cast<int>(std::floor(std::clamp(v, -kLimit, kLimit)));
    }
    static int toPixelCeil(double v) {
        if (!(v == v)) return 0;
        return static_cast<int>(std::ceil(std::clamp(v, -kLimit, kLimit)));
    }

    // Both edges floored, so integer rectangles map exactly.
    static PixelRect from(const Rectangle& r) {
        if (!(r.width > 0) || !(r.height > 0)) return {};
        return {toPixel(r.x), toPixel(r.y), toPixel(r.x + r.width), toPixel(r.y + r.height)};
    }
};

} // namespace platform
