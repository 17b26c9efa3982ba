/*
 * Turns timed progress into a number: tween stores the start and the range, then each update
 * scales the range and passes the result on.
 */
#include "kite/tweens/misc/NumTween.h"

namespace kite {

std::shared_ptr<NumTween> NumTween::tween(double fromValue, double toValue, double duration_,
                                          TweenFunction tweenFunction) {
    value = _start = fromValue;
    _tweenFunction = std::move(tweenFunction);
    _range = toValue - fromValue;
    duration = duration_;
    start();
    return std::static_pointer_cast<NumTween>(shared_from_this());
}

void NumTween::update(double elapsed) {
    KtTween::update(elapsed);
    // From 10 to 4 the range is -6, so scale 0.5 gives 7.
    value = _range * scale + _start;
    if (_tweenFunction) {
        TweenFunction copy = _tweenFunction;
        copy(value);
    }
}

void NumTween::destroy() {
    KtTween::destroy();
    _tweenFunction = nullptr;
}

} // namespace kite
