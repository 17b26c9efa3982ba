#pragma once

#include <cstdint>

namespace kite {

// What a path does at the ends of its node list.
struct KtPathType {
    static constexpr int32_t FORWARD = 0;
    static constexpr int32_t BACKWARD = 1;
    static constexpr int32_t LOOP_FORWARD = 0x10;
    static constexpr int32_t LOOP_BACKWARD = 0x100;
    static constexpr int32_t YOYO = 0x1000;
};

// Which axes a path drives.
struct KtPathAxes {
    static constexpr int32_t X = 0x01;
    static constexpr int32_t Y = 0x10;
    static constexpr int32_t XY = 0x11;
};

} // namespace kite
