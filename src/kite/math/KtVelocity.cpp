/*
 * Advances one velocity component by a time step, then applies its limit.
 */
#include "kite/math/KtVelocity.h"

#include <algorithm>

namespace kite {

double KtVelocity::computeVelocity(double velocity, double acceleration, double drag, double max, double elapsed) {
    if (acceleration != 0) {
        velocity += acceleration * elapsed;
    } else if (drag != 0) {
        double d = drag * elapsed;
        // With d = 2, velocity 10 becomes 8, -10 becomes -8, and 1 or -1 stops at 0.
        if (velocity - d > 0) velocity -= d;
        else velocity = std::min(velocity + d, 0.0);
    }
    if (velocity != 0 && max != 0) {
        if (velocity > max) velocity = max;
        else velocity = std::max(-max, velocity);
    }
    return velocity;
}

} // namespace kite
