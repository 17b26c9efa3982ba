/*
 * Compares and combines rectangles by their edges; intersects relies on intersection, so the two
 * share one overlap test.
 */
#include "platform/geom/Rectangle.h"

#include <algorithm>

namespace platform {

bool Rectangle::containsRect(const Rectangle& r) const {
    if (r.isEmpty()) return false;
    return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
}

bool Rectangle::intersects(const Rectangle& r) const { return !intersection(r).isEmpty(); }

Rectangle Rectangle::intersection(const Rectangle& r) const {
    double l = std::max(x, r.x);
    double t = std::max(y, r.y);
    double rr = std::min(right(), r.right());
    double b = std::min(bottom(), r.bottom());
    // Touching edges do not overlap: x spans 0 to 10 and 10 to 20 give l = 10 and rr = 10.
    if (rr <= l || b <= t) return {};
    return {l, t, rr - l, b - t};
}

Rectangle Rectangle::unionWith(const Rectangle& r) const {
    // Without these checks, an empty rectangle's position would stretch the union.
    if (isEmpty()) return r;
    if (r.isEmpty()) return *this;
    double l = std::min(x, r.x);
    double t = std::min(y, r.y);
    return {l, t, std::max(right(), r.right()) - l, std::max(bottom(), r.bottom()) - t};
}

} // namespace platform
