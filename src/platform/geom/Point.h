/*
 * A 2D point that doubles as a vector of doubles: some calls return a new point and leave this one
 * alone, others change it in place.
 */
#pragma once

#include <cmath>

namespace platform {

struct Point {
    double x = 0;
    double y = 0;

    Point() = default;
    Point(double x_, double y_) : x(x_), y(y_) {}

    double length() const { return std::sqrt(x * x + y * y); }
    Point add(const Point& p) const { return {x + p.x, y + p.y}; }
    Point subtract(const Point& p) const { return {x - p.x, y - p.y}; }
    void offset(double dx, double dy) { x += dx; y += dy; }
    void setTo(double x_, double y_) { x = x_; y = y_; }
    void normalize(double thickness);
    Point clone() const { return *this; }
    bool equals(const Point& p) const { return x == p.x && y == p.y; }
    bool operator==(const Point& p) const { return equals(p); }

    static double distance(const Point& a, const Point& b) { return a.subtract(b).length(); }
    // f = 1 gives a, f = 0 gives b.
    static Point interpolate(const Point& a, const Point& b, double f) {
        return {b.x + f * (a.x - b.x), b.y + f * (a.y - b.y)};
    }
    static Point polar(double len, double angle) { return {len * std::cos(angle), len * std::sin(angle)}; }
};

// Divides by the length, then scales, so direction is kept: (3, 4) with thickness 10 has length 5
// and becomes (6, 8). A zero vector has no direction and stays as it is, which also avoids
// dividing by zero.
inline void Point::normalize(double thickness) {
    double len = length();
    if (len == 0) return;
    x = x / len * thickness;
    y = y / len * thickness;
}

} // namespace platform
