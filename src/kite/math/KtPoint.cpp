/*
 * Implements points that circulate through one shared pool. A point leaves by get or weak and
 * returns by put, while two flags record whether it is in the pool and whether its next user
 * should return it.
 */
#include "kite/math/KtPoint.h"

#include <cmath>

namespace kite {

KtPool<KtPoint>& KtPoint::pool() {
    static KtPool<KtPoint> points([] { return std::make_unique<KtPoint>(0, 0); });
    return points;
}

KtPoint* KtPoint::get(double x, double y) {
    KtPoint* point = pool().get();
    point->set(x, y);
    // Without this, a reused point would still count as pooled and its next put would do nothing.
    point->inPool_ = false;
    return point;
}

KtPoint* KtPoint::weak(double x, double y) {
    KtPoint* point = get(x, y);
    point->weak_ = true;
    return point;
}

KtPoint* KtPoint::set(double x, double y) {
    set_x(x);
    set_y(y);
    return this;
}

void KtPoint::put() {
    if (inPool_) return;
    // Marked before the hand-over, so a second put returns early.
    inPool_ = true;
    weak_ = false;
    pool().putUnsafe(this);
}

void KtPoint::putWeak() {
    if (weak_) put();
}

double KtPoint::set_x(double value) { return x_ = value; }
double KtPoint::set_y(double value) { return y_ = value; }

double KtPoint::distanceTo(KtPoint* point) {
    if (!point) return std::nan("");
    // Both coordinates are read before putWeak, since a pooled point may be handed out again with
    // new values.
    double dx = x_ - point->get_x();
    double dy = y_ - point->get_y();
    point->putWeak();
    return std::sqrt(dx * dx + dy * dy);
}

double KtPoint::get_radians() const { return std::atan2(y_, x_); }

KtPoint* KtPoint::setPolarRadians(double length, double radians) {
    set_x(length * std::cos(radians));
    set_y(length * std::sin(radians));
    return this;
}

KtPropertyRef KtPoint::findProperty(std::string_view name) {
    using Table = KtPropertyTable<KtPoint>;
    static const Table table{
        Table::number("x", &KtPoint::get_x, &KtPoint::set_x),
        Table::number("y", &KtPoint::get_y, &KtPoint::set_y),
    };
    return table.find(this, name);
}

} // namespace kite
