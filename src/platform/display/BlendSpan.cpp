/*
 * Blends one row of pixels onto another by picking the functor for the mode first and then running
 * a loop compiled for that functor.
 */
#include "platform/display/BlendSpan.h"

#include "platform/display/BlendOps.h"

namespace platform {

namespace {

// Both pixels are read before d[i] is overwritten, so s and d may be the same row. If d started
// further along inside s, the loop would read pixels it had already blended. An n of zero or less
// does nothing.
template <class F> void blendSpanWith(std::uint32_t* d, const std::uint32_t* s, int n) {
    F f;
    for (int i = 0; i < n; ++i) d[i] = f(s[i], d[i]);
}

} // namespace

void blendSpan(BlendMode mode, std::uint32_t* d, const std::uint32_t* s, int n) {
    // There is no default case: a value outside the enum leaves the destination untouched.
    switch (mode) {
    case BlendMode::NORMAL:
    case BlendMode::LAYER: blendSpanWith<blend::Normal>(d, s, n); break;
    case BlendMode::ADD: blendSpanWith<blend::Add>(d, s, n); break;
    case BlendMode::MULTIPLY: blendSpanWith<blend::Multiply>(d, s, n); break;
    case BlendMode::SCREEN: blendSpanWith<blend::Screen>(d, s, n); break;
    case BlendMode::SUBTRACT: blendSpanWith<blend::Subtract>(d, s, n); break;
    case BlendMode::DIFFERENCE: blendSpanWith<blend::Difference>(d, s, n); break;
    case BlendMode::LIGHTEN: blendSpanWith<blend::Lighten>(d, s, n); break;
    case BlendMode::DARKEN: blendSpanWith<blend::Darken>(d, s, n); break;
    case BlendMode::ALPHA: blendSpanWith<blend::Alpha>(d, s, n); break;
    case BlendMode::ERASE: blendSpanWith<blend::Erase>(d, s, n); break;
    case BlendMode::OVERLAY: blendSpanWith<blend::Overlay>(d, s, n); break;
    case BlendMode::HARDLIGHT: blendSpanWith<blend::HardLight>(d, s, n); break;
    case BlendMode::INVERT: blendSpanWith<blend::Invert>(d, s, n); break;
    }
}

} // namespace platform
