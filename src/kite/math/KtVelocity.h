#pragma once

namespace kite {

// The one-axis velocity step applied by objects each frame.
class KtVelocity {
public:
    KtVelocity() = delete;

    // Acceleration wins over drag; drag moves the velocity towards 0 without
    // crossing it; a non-zero max limits the result to [-max, max].
    static double computeVelocity(double velocity, double acceleration, double drag, double max, double elapsed);
};

} // namespace kite
