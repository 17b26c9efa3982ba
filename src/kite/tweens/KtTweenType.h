#pragma once

#include <cstdint>

namespace kite {

// Tween types; BACKWARD is a flag that combines with the others.
class KtTweenType {
public:
    KtTweenType() = delete;

    // Stops at the end and stays in its manager; can be started again.
    static constexpr int32_t PERSIST = 1;
    // Starts the next run at once (after the loop delay).
    static constexpr int32_t LOOPING = 2;
    // Like LOOPING, flipping direction each run.
    static constexpr int32_t PINGPONG = 4;
    // Stops at the end and is removed from its manager and destroyed.
    static constexpr int32_t ONESHOT = 8;
    // Runs from 1 down to 0.
    static constexpr int32_t BACKWARD = 16;
};

} // namespace kite
