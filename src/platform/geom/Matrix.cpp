/*
 * Composes, inverts and builds affine matrices in place; rotate goes through concat, and results
 * are written with setTo.
 */
#include "platform/geom/Matrix.h"

#include <cmath>

namespace platform {

void Matrix::rotate(double radians) {
    double cs = std::cos(radians), sn = std::sin(radians);
    // The translation turns too: tx = 10, ty = 0 becomes 0, 10 after a quarter turn.
    concat(Matrix(cs, sn, -sn, cs, 0, 0));
}

void Matrix::concat(const Matrix& m) {
    // All six results are computed before setTo writes any, so m may be this very matrix.
    double na = a * m.a + b * m.c;
    double nb = a * m.b + b * m.d;
    double nc = c * m.a + d * m.c;
    double nd = c * m.b + d * m.d;
    double ntx = tx * m.a + ty * m.c + m.tx;
    double nty = tx * m.b + ty * m.d + m.ty;
    setTo(na, nb, nc, nd, ntx, nty);
}

bool Matrix::invert() {
    double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) {
        setTo(0, 0, 0, 0, -tx, -ty);
        return false;
    }
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The offset is undone in the inverse's scale: a = 2, tx = 10 without skew gives ia = 0.5 and
    // itx = -5.
    double itx = -(ia * tx + ic * ty);
    double ity = -(ib * tx + id * ty);
    setTo(ia, ib, ic, id, itx, ity);
    return true;
}

void Matrix::createGradientBox(double w, double h, double rotation, double tx_, double ty_) {
    double cs = std::cos(rotation), sn = std::sin(rotation);
    setTo(cs * w / 1638.4, sn * h / 1638.4, -sn * w / 1638.4, cs * h / 1638.4, tx_ + w / 2, ty_ + h / 2);
}

} // namespace platform
