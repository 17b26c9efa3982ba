#pragma once

namespace kite {

// Easing functions for the `ease` option of a tween: each maps a progress t
// (normally 0 to 1) to an eased progress. Arguments outside 0..1 are
// accepted; tweens pass them on a run's last step.
class KtEase {
public:
    KtEase() = delete;

    // -((t - 2) * t): 0 at 0, 0.75 at 0.5, 1 at 1.
    static double quadOut(double t);
};

} // namespace kite
