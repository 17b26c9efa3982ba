/*
 * A point that reports its changes: each setter stores through KtPoint first and then calls its
 * callback with the point itself.
 */
#include "kite/math/KtCallbackPoint.h"

#include <utility>

namespace kite {

KtCallbackPoint::KtCallbackPoint(Callback setX, Callback setY, Callback setXY)
    : KtPoint(0, 0), setXCallback_(std::move(setX)), setYCallback_(std::move(setY)), setXYCallback_(std::move(setXY)) {
    // setX stands in for whichever of the others is missing, so with setX alone set(3, 4) calls it
    // too. Without setX nothing is filled in.
    if (setXCallback_) {
        if (!setYCallback_) setYCallback_ = setXCallback_;
        if (!setXYCallback_) setXYCallback_ = setXCallback_;
    }
}

KtPoint* KtCallbackPoint::set(double x, double y) {
    KtPoint::set(x, y);
    if (setXYCallback_) setXYCallback_(this);
    return this;
}

double KtCallbackPoint::set_x(double value) {
    KtPoint::set_x(value);
    if (setXCallback_) setXCallback_(this);
    return value;
}

double KtCallbackPoint::set_y(double value) {
    KtPoint::set_y(value);
    if (setYCallback_) setYCallback_(this);
    return value;
}

void KtCallbackPoint::destroy() {
    KtPoint::destroy();
    setXCallback_ = nullptr;
    setYCallback_ = nullptr;
    setXYCallback_ = nullptr;
}

} // namespace kite
