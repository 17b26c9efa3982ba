#include "kite/math/KtVelocity.h"

#include <gtest/gtest.h>

TEST(KtVelocity, ComputeVelocity) {
    struct Case {
        double velocity, acceleration, drag, max, elapsed, expected;
    } cases[] = {
        {5, 0, 10, 0, 1, 0},        // drag stops at 0
        {-5, 0, 2, 0, 1, -3},       // drag works towards 0 from below
        {-1, 0, 2, 0, 1, 0},        // and does not cross it
        {100, 50, 10, 120, 1, 120}, // acceleration wins, then the limit
        {-130, 0, 0, 120, 1, -120},
        {0, 0, 0, 120, 1, 0},
        {10, 0, 4, 0, 0.5, 8},
        {10, -30, 0, 0, 1, -20},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(kite::KtVelocity::computeVelocity(c.velocity, c.acceleration, c.drag, c.max, c.elapsed),
                         c.expected)
            << c.velocity << " " << c.acceleration << " " << c.drag << " " << c.max;
    }
}
