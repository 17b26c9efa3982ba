/*
 * Checks the plain math helpers with fixed numbers: rounding to decimals, counting decimals, the
 * rectangle test with its edges, and the matrix constructor.
 */
#include "kite/math/KtMath.h"

#include "kite/math/KtMatrix.h"
#include "kite/math/KtRect.h"

#include <gtest/gtest.h>

#include <cmath>

using kite::KtMath;

// Halves go upwards, also below zero: -1.25 with one decimal becomes -12.5, then -12, then -1.2. A
// negative count works like 0, so 2.5 with -3 gives 3.
TEST(KtMath, RoundDecimal) {
    struct Case {
        double value;
        int decimals;
        double expected;
    } cases[] = {{3.14159, 2, 3.14}, {-1.25, 1, -1.2}, {2.5, 0, 3}, {2.5, -3, 3}, {-2.5, 0, -2}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(KtMath::roundDecimal(c.value, c.decimals), c.expected) << c.value << " " << c.decimals;
    }
    // A huge count ends at once (the factor overflows) instead of looping for billions of steps.
    EXPECT_TRUE(std::isnan(KtMath::roundDecimal(1.5, 2147483647)));
}

TEST(KtMath, GetDecimals) {
    EXPECT_EQ(KtMath::getDecimals(2), 0);
    EXPECT_EQ(KtMath::getDecimals(0.125), 3);
    EXPECT_EQ(KtMath::getDecimals(-0.5), 1);
    EXPECT_EQ(KtMath::getDecimals(0.1 + 0.2), 1);  // standard text "0.3"
}

TEST(KtMath, PointInRectIncludesEdges) {
    kite::KtRect r(0, 0, 10, 5);
    const double inside[][2] = {{0, 0}, {10, 0}, {0, 5}, {10, 5}, {5, 0}, {0, 2}, {10, 2}, {5, 5}};
    for (const auto& p : inside) EXPECT_TRUE(KtMath::pointInKtRect(p[0], p[1], &r));
    EXPECT_FALSE(KtMath::pointInKtRect(10.01, 2, &r));
    EXPECT_FALSE(KtMath::pointInKtRect(5, -0.01, &r));
    // A null rectangle contains no point.
    EXPECT_FALSE(KtMath::pointInKtRect(0, 0, nullptr));
}

TEST(KtMatrix, DefaultIsIdentityAndArgumentsPassThrough) {
    kite::KtMatrix m;
    EXPECT_TRUE(m.equals(platform::Matrix()));
    // The point (1, 1) gives x = 2 * 1 + 0 * 1 + 4 = 6 and y = 0 * 1 + 3 * 1 + 5 = 8.
    kite::KtMatrix n(2, 0, 0, 3, 4, 5);
    auto p = n.transformPoint({1, 1});
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, 8);
}
