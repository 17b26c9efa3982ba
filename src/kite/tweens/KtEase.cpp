/*
 * Quadratic easing that slows towards the end: 0.25 gives 0.4375.
 */
#include "kite/tweens/KtEase.h"

namespace kite {

double KtEase::quadOut(double t) { return -((t - 2) * t); }

} // namespace kite
