#pragma once

#include "platform/geom/Point.h"

namespace platform {

// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
class Matrix {
public:
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Matrix() = default;
    Matrix(double a_, double b_ = 0, double c_ = 0, double d_ = 1, double tx_ = 0, double ty_ = 0)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}
    virtual ~Matrix() = default;
    Matrix(const Matrix&) = default;
    Matrix& operator=(const Matrix&) = default;

    void identity() { setTo(1, 0, 0, 1, 0, 0); }
    void setTo(double a_, double b_, double c_, double d_, double tx_, double ty_) {
        a = a_; b = b_; c = c_; d = d_; tx = tx_; ty = ty_;
    }
    void copyFrom(const Matrix& m) { setTo(m.a, m.b, m.c, m.d, m.tx, m.ty); }
    Matrix clone() const { return Matrix(a, b, c, d, tx, ty); }

    void translate(double dx, double dy) { tx += dx; ty += dy; }
    void scale(double sx, double sy) {
        a *= sx;
        b *= sy;
        c *= sx;
        d *= sy;
        tx *= sx;
        ty *= sy;
    }
    void rotate(double radians);
    // Applies m after this transform.
    void concat(const Matrix& m);
    // Returns false (and becomes the identity's degenerate form) when not invertible.
    bool invert();

    // The box a linear or radial gradient of 1638.4 units spans, fitted into w x h.
    void createGradientBox(double w, double h, double rotation = 0, double tx_ = 0, double ty_ = 0);

    Point transformPoint(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Point deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }

    bool equals(const Matrix& m) const {
        return a == m.a && b == m.b && c == m.c && d == m.d && tx == m.tx && ty == m.ty;
    }
    bool operator==(const Matrix& m) const { return equals(m); }
};

} // namespace platform
