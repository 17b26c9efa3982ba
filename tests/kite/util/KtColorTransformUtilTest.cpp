/*
 * Covers how a color transform is classed as tinted or offset, and that the setters write into the
 * transform they are given.
 */
#include "kite/util/KtColorTransformUtil.h"

#include <gtest/gtest.h>

using kite::KtColorTransformUtil;
using platform::ColorTransform;

TEST(KtColorTransformUtilTest, AlphaAloneIsNoTint) {
    ColorTransform ct;
    ct.alphaMultiplier = 0.5;
    EXPECT_FALSE(KtColorTransformUtil::hasRGBMultipliers(ct));
    ct.blueMultiplier = 0.99;
    EXPECT_TRUE(KtColorTransformUtil::hasRGBMultipliers(ct));
}

TEST(KtColorTransformUtilTest, AlphaOffsetCountsOnlyForRGBA) {
    ColorTransform ct;
    ct.alphaOffset = 10;
    EXPECT_TRUE(KtColorTransformUtil::hasRGBAOffsets(ct));
    EXPECT_FALSE(KtColorTransformUtil::hasRGBOffsets(ct));
    // A negative offset counts too, since what matters is being different from 0.
    ct.greenOffset = -1;
    EXPECT_TRUE(KtColorTransformUtil::hasRGBOffsets(ct));
}

TEST(KtColorTransformUtilTest, SettersChain) {
    ColorTransform ct;
    ColorTransform& same = KtColorTransformUtil::setOffsets(
        KtColorTransformUtil::setMultipliers(ct, 0.1, 0.2, 0.3, 0.4), 1, 2, 3, 4);
    // Comparing addresses shows that the chain changed ct itself and not a copy.
    EXPECT_EQ(&same, &ct);
    EXPECT_EQ(ct, ColorTransform(0.1, 0.2, 0.3, 0.4, 1, 2, 3, 4));
}
