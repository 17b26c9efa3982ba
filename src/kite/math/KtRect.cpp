/*
 * Implements pooled rectangles and two geometry operations on them, rotated bounds and overlap.
 * Both operations work in local variables and write the result at the end, and both return a weak
 * argument to its pool once its values have been read. A result rectangle that the caller does not
 * supply comes from the pool.
 */
#include "kite/math/KtRect.h"

#include "kite/math/KtPoint.h"

#include <cmath>
#include <numbers>

namespace kite {

KtPool<KtRect>& KtRect::pool() {
    static KtPool<KtRect> rects([] { return std::make_unique<KtRect>(0, 0, 0, 0); });
    return rects;
}

KtRect* KtRect::get(double x, double y, double width, double height) {
    KtRect* rect = pool().get();
    rect->x = x;
    rect->y = y;
    rect->width = width;
    rect->height = height;
    // Clears the mark left by an earlier put; otherwise the next put would return early and the
    // rectangle would not go back.
    rect->inPool_ = false;
    return rect;
}

KtRect* KtRect::weak(double x, double y, double width, double height) {
    KtRect* rect = get(x, y, width, height);
    rect->weak_ = true;
    return rect;
}

void KtRect::put() {
    if (inPool_) return;
    inPool_ = true;
    weak_ = false;
    pool().putUnsafe(this);
}

void KtRect::putWeak() {
    if (weak_) put();
}

KtRect* KtRect::getRotatedBounds(double degrees, KtPoint* origin, KtRect* newRect) {
    if (!origin) origin = KtPoint::weak(0, 0);
    if (!newRect) newRect = KtRect::get();

    // Brings the angle into one turn, keeping its sign; the step below lifts negatives, so -90
    // becomes 270 and the quadrant tests see 0 to 360.
    degrees = std::fmod(degrees, 360.0);
    if (degrees == 0) {
        origin->putWeak();
        return newRect->copyFrom(*this);
    }
    if (degrees < 0) degrees += 360;
    double radians = (std::numbers::pi / 180) * degrees;
    double c = std::cos(radians);
    double s = std::sin(radians);

    double ox = origin->get_x();
    double oy = origin->get_y();
    double left = -ox;
    double top = -oy;
    double right = width - ox;
    double bottom = height - oy;

    double nx, ny;
    // The quadrant decides which corners end up leftmost and topmost, so no corners need
    // comparing. With origin (0, 0), a 10 by 4 rectangle at (0, 0) turned by 90 takes the second
    // branch: nx = -4 and ny = 0, then nw = 4 and nh = 10.
    if (degrees < 90) {
        nx = ((ox + x) + left * c) - bottom * s;
        ny = ((oy + y) + left * s) + top * c;
    } else if (degrees < 180) {
        nx = ((ox + x) + right * c) - bottom * s;
        ny = ((oy + y) + left * s) + bottom * c;
    } else if (degrees < 270) {
        nx = ((ox + x) + right * c) - top * s;
        ny = ((oy + y) + right * s) + bottom * c;
    } else {
        nx = ((ox + x) + left * c) - top * s;
        ny = ((oy + y) + right * s) + top * c;
    }
    double nw = std::abs(height * s) + std::abs(width * c);
    double nh = std::abs(height * c) + std::abs(width * s);

    newRect->x = nx;
    newRect->y = ny;
    newRect->width = nw;
    newRect->height = nh;
    origin->putWeak();
    return newRect;
}

KtRect* KtRect::intersection(KtRect* rect, KtRect* result) {
    if (!result) result = KtRect::get();
    if (!rect) return result;

    // The overlap runs from the larger start to the smaller end on each axis. (0, 0, 10, 10) with
    // (6, 4, 10, 10) gives x 6 to 10 and y 4 to 10, so (6, 4, 4, 6).
    double x0 = rect->x > x ? rect->x : x;
    double x1 = x + width > rect->x + rect->width ? rect->x + rect->width : x + width;
    if (x0 >= x1) {
        rect->putWeak();
        return result;
    }
    double y0 = rect->y > y ? rect->y : y;
    double y1 = y + height > rect->y + rect->height ? rect->y + rect->height : y + height;
    if (y0 >= y1) {
        rect->putWeak();
        return result;
    }
    rect->putWeak();
    result->x = x0;
    result->y = y0;
    result->width = x1 - x0;
    result->height = y1 - y0;
    return result;
}

KtPropertyRef KtRect::findProperty(std::string_view name) {
    using Table = KtPropertyTable<KtRect>;
    static const Table table{
        Table::number("x", &KtRect::x),
        Table::number("y", &KtRect::y),
        Table::number("width", &KtRect::width),
        Table::number("height", &KtRect::height),
    };
    return table.find(this, name);
}

} // namespace kite
