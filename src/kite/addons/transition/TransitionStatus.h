#pragma once

#include <cstdint>

namespace kite {

// What an effect shows or is heading for. IN and OUT are start directions
// (hide the screen, reveal it); EMPTY and FULL are pictures (nothing hidden,
// all hidden), the end pictures of an effect started OUT and IN.
struct TransitionStatus {
    TransitionStatus() = delete;

    static constexpr int32_t IN = 0;
    static constexpr int32_t OUT = 1;
    static constexpr int32_t EMPTY = 2;
    static constexpr int32_t FULL = 3;
};

} // namespace kite
