#pragma once

namespace kite {

// The four states of a key or button, as plain integers.
struct KtInputStatus {
    static constexpr int JUST_RELEASED = -1;
    static constexpr int RELEASED = 0;
    static constexpr int PRESSED = 1;
    static constexpr int JUST_PRESSED = 2;
};

} // namespace kite
