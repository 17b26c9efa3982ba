/*
 * An axis-aligned rectangle stored as origin and size. The right and bottom edges are computed
 * from these on demand, so changing x or y moves the whole rectangle and keeps its size.
 */
#pragma once

#include "platform/geom/Point.h"

namespace platform {

struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    Rectangle() = default;
    Rectangle(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    Point topLeft() const { return {x, y}; }
    Point bottomRight() const { return {right(), bottom()}; }
    Point size() const { return {width, height}; }

    // A negative size counts as empty too; inflate() with negative amounts can produce one, since
    // nothing clamps the result.
    bool isEmpty() const { return width <= 0 || height <= 0; }
    void setEmpty() { x = y = width = height = 0; }
    void setTo(double x_, double y_, double w, double h) { x = x_; y = y_; width = w; height = h; }

    // Half-open: the right and bottom edges are outside.
    bool contains(double px, double py) const { return px >= x && py >= y && px < right() && py < bottom(); }
    bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
    bool containsRect(const Rectangle& r) const;
    bool intersects(const Rectangle& r) const;
    Rectangle intersection(const Rectangle& r) const;
    Rectangle unionWith(const Rectangle& r) const;

    void offset(double dx, double dy) { x += dx; y += dy; }
    // Grows on both sides, so the size changes by twice the amount and the centre stays put: x 10,
    // width 20 with dx 5 becomes x 5, width 30.
    void inflate(double dx, double dy) { x -= dx; width += 2 * dx; y -= dy; height += 2 * dy; }
    Rectangle clone() const { return *this; }
    bool equals(const Rectangle& r) const { return x == r.x && y == r.y && width == r.width && height == r.height; }
    bool operator==(const Rectangle& r) const { return equals(r); }
};

} // namespace platform
