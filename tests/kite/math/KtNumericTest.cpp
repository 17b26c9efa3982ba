/*
 * Checks that conversions from double and from 64-bit integers to int32 have a fixed result for
 * any input, by saturating, wrapping or clamping.
 */
#include "kite/math/KtNumeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kite;

// A plain C++ cast of NaN or of a value out of range is undefined. Here NaN gives 0, and values
// too large or too small stop at the nearest limit.
TEST(KtNumeric, ConversionsAreDefinedForEveryDouble) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    struct Case {
        double in;
        int32_t trunc, floor, ceil, round;
    } cases[] = {
        {2.7, 2, 2, 3, 3},
        {-2.7, -2, -3, -2, -3},
        {-2.5, -2, -3, -2, -2},  // halves go upwards
        {nan, 0, 0, 0, 0},
        {inf, kInt32Max, kInt32Max, kInt32Max, kInt32Max},
        {-inf, kInt32Min, kInt32Min, kInt32Min, kInt32Min},
        {3e9, kInt32Max, kInt32Max, kInt32Max, kInt32Max},
        {-3e9, kInt32Min, kInt32Min, kInt32Min, kInt32Min},
        {2147483647.9, kInt32Max, kInt32Max, kInt32Max, kInt32Max},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toInt32(c.in), c.trunc) << c.in;
        EXPECT_EQ(floorToInt32(c.in), c.floor) << c.in;
        EXPECT_EQ(ceilToInt32(c.in), c.ceil) << c.in;
        EXPECT_EQ(roundToInt32(c.in), c.round) << c.in;
    }
}

// Wrapping keeps the low 32 bits, so 2147483648 becomes -2147483648. Clamping compares in 64 bits
// before it narrows, so 5000000000 stops at the upper bound.
TEST(KtNumeric, WrapAndClamp) {
    EXPECT_EQ(wrapInt32(int64_t(kInt32Max) + 1), kInt32Min);
    EXPECT_EQ(wrapInt32(-1), -1);
    EXPECT_EQ(clampInt32(5000000000LL, 1, 2147483646), 2147483646);
    EXPECT_EQ(clampInt32(-7, 1, 10), 1);
}
