#pragma once

#include "kite/math/KtPoint.h"

#include <functional>

namespace kite {

// A point that reports each coordinate change to callbacks (the offsets,
// origins and scales of sprite groups). Never pooled: put does nothing; its
// owner keeps it and calls destroy, after which it reports nothing.
class KtCallbackPoint : public KtPoint {
public:
    using Callback = std::function<void(KtPoint*)>;

    // Without y or xy callbacks, the x callback serves for them too.
    explicit KtCallbackPoint(Callback setX, Callback setY = nullptr, Callback setXY = nullptr);

    KtPoint* set(double x = 0, double y = 0) override;
    double set_x(double value) override;
    double set_y(double value) override;
    void put() override {}
    void destroy() override;

private:
    Callback setXCallback_;
    Callback setYCallback_;
    Callback setXYCallback_;
};

} // namespace kite
