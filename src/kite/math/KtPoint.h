#pragma once

#include "kite/util/IKtPooled.h"
#include "kite/util/KtPool.h"
#include "kite/util/KtProperty.h"

namespace kite {

// A pooled 2D point / vector. Take one with get (yours until you put it) or
// weak (a temporary argument: the operation you pass it to puts it back after
// its last use), give it back with put or putWeak. Every coordinate write goes
// through the virtual set_x / set_y, so subclasses see each change.
class KtPoint : public IKtPooled, public IKtProperties, public KtPoolMark {
public:
    explicit KtPoint(double x = 0, double y = 0) : x_(x), y_(y) {}
    // No copies: a copy would duplicate the pool flags. Use copyFrom.
    KtPoint(const KtPoint&) = delete;
    KtPoint& operator=(const KtPoint&) = delete;

    static KtPool<KtPoint>& pool();
    static KtPoint* get(double x = 0, double y = 0);
    static KtPoint* weak(double x = 0, double y = 0);

    virtual KtPoint* set(double x = 0, double y = 0);
    KtPoint* copyFrom(const KtPoint& other) { return set(other.x_, other.y_); }
    void put() override;
    void destroy() override {}
    void putWeak();

    double get_x() const { return x_; }
    double get_y() const { return y_; }
    virtual double set_x(double value);
    virtual double set_y(double value);

    bool inPool() const { return inPool_; }
    bool isWeak() const { return weak_; }

    // Length of this minus point; puts a weak argument back. Null gives NaN.
    double distanceTo(KtPoint* point);
    // Direction from the origin, -pi to pi.
    double get_radians() const;
    KtPoint* setPolarRadians(double length, double radians);

    KtPropertyRef findProperty(std::string_view name) override;

private:
    double x_;
    double y_;
    bool weak_ = false;
    bool inPool_ = false;
};

// The engine's other name for the point class.
using KtBasePoint = KtPoint;

} // namespace kite
