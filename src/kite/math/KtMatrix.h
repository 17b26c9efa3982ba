#pragma once

#include "platform/geom/Matrix.h"

namespace kite {

// The engine's name for the platform matrix; made without arguments it is
// the identity.
class KtMatrix : public platform::Matrix {
public:
    KtMatrix(double a_ = 1, double b_ = 0, double c_ = 0, double d_ = 1, double tx_ = 0, double ty_ = 0)
        : platform::Matrix(a_, b_, c_, d_, tx_, ty_) {}
};

} // namespace kite
