#pragma once

// Checked number conversions. Every double -> int conversion in the engine
// goes through these: a plain cast of NaN or of a value outside int32 is
// undefined behaviour in C++. Here NaN gives 0 and out-of-range values
// saturate at INT32_MIN / INT32_MAX (infinities included).
//
//   toInt32(x)            truncates towards zero
//   floorToInt32(x)       floor
//   ceilToInt32(x)        ceiling
//   roundToInt32(x)       floor(x + 0.5): halves go upwards
//   wrapInt32(v)          32-bit wrap-around of a wider integer, for the few
//                         places that rely on two's-complement overflow
//   clampInt32(v, lo, hi) clamps into [lo, hi]

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace kite {

constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

// x must already be integral (or NaN / infinite).
inline int32_t saturateToInt32(double x) {
    if (std::isnan(x)) return 0;
    if (x <= static_cast<double>(kInt32Min)) return kInt32Min;
    if (x >= static_cast<double>(kInt32Max)) return kInt32Max;
    return static_cast<int32_t>(x);
}

inline int32_t toInt32(double x) { return saturateToInt32(std::trunc(x)); }
inline int32_t floorToInt32(double x) { return saturateToInt32(std::floor(x)); }
inline int32_t ceilToInt32(double x) { return saturateToInt32(std::ceil(x)); }
inline int32_t roundToInt32(double x) { return saturateToInt32(std::floor(x + 0.5)); }

// floor(x + 0.5) kept a double: halves go upwards.
inline double roundHalfUp(double x) { return std::floor(x + 0.5); }
// An angle in degrees times this is the angle in radians.
constexpr double kDegToRad = std::numbers::pi / 180.0;

inline int32_t wrapInt32(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

constexpr int32_t clampInt32(int64_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : (v > hi ? hi : static_cast<int32_t>(v));
}

} // namespace kite
