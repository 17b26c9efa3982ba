/*
 * Checks quadOut against t * (2 - t), for instance 0.25 * 1.75 = 0.4375, with one progress value
 * above 1.
 */
#include "kite/tweens/KtEase.h"

#include <gtest/gtest.h>

using namespace kite;

namespace {

TEST(KtEase, QuadOutFollowsItsFormula) {
    EXPECT_DOUBLE_EQ(KtEase::quadOut(0), 0);
    EXPECT_DOUBLE_EQ(KtEase::quadOut(0.25), 0.4375);
    EXPECT_DOUBLE_EQ(KtEase::quadOut(0.5), 0.75);
    EXPECT_DOUBLE_EQ(KtEase::quadOut(1), 1);
    EXPECT_DOUBLE_EQ(KtEase::quadOut(1.5), 0.75);  // falls again above 1
}

} // namespace
