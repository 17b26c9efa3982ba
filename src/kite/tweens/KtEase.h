#pragma once

namespace kite {

// Easing functions for the `ease` option of a tween: each maps a progress t
// (normally 0 to 1) to an eased progress, 0 at 0 and 1 at 1. Every family
// has its In form, its Out form (the In form mirrored: 1 - in(1 - t)) and
// its InOut form (In over the first half, Out over the second).
// Arguments outside 0..1 are accepted; tweens pass them on a run's last step.
class KtEase {
public:
    KtEase() = delete;

    static double linear(double t);

    static double quadIn(double t);
    // -((t - 2) * t)
    static double quadOut(double t);
    static double quadInOut(double t);

    static double cubeIn(double t);
    static double cubeOut(double t);
    static double cubeInOut(double t);

    static double quartIn(double t);
    static double quartOut(double t);
    static double quartInOut(double t);

    static double quintIn(double t);
    static double quintOut(double t);
    static double quintInOut(double t);

    static double sineIn(double t);
    static double sineOut(double t);
    static double sineInOut(double t);

    static double circIn(double t);
    static double circOut(double t);
    static double circInOut(double t);

    static double expoIn(double t);
    static double expoOut(double t);
    static double expoInOut(double t);

    // Pulls back below 0 before moving on.
    static double backIn(double t);
    static double backOut(double t);
    static double backInOut(double t);

    // Four bounces off the end value.
    static double bounceIn(double t);
    static double bounceOut(double t);
    static double bounceInOut(double t);

    // A spring that overshoots and settles.
    static double elasticIn(double t);
    static double elasticOut(double t);
    static double elasticInOut(double t);
};

} // namespace kite
