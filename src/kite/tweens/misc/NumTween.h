#pragma once

#include "kite/tweens/KtTween.h"

#include <functional>
#include <memory>

namespace kite {

// Moves one number from a start to an end value and hands every new value
// to a function (also during the start delay, where it stays put).
class NumTween : public KtTween {
public:
    using TweenFunction = std::function<void(double)>;

    double value = 0;
    TweenFunction _tweenFunction;
    double _start = 0;
    double _range = 0;

    std::shared_ptr<NumTween> tween(double fromValue, double toValue, double duration,
                                    TweenFunction tweenFunction = nullptr);
    void update(double elapsed) override;
    void destroy() override;
};

} // namespace kite
