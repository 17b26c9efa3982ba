/*
 * Checks the small string, array, range, alignment and label helpers one call at a time, mainly at
 * their edges: missing input, null pointers and defaulted arguments.
 */
#include "kite/util/KtArrayUtil.h"
#include "kite/util/KtHorizontalAlign.h"
#include "kite/util/KtRange.h"
#include "kite/util/KtStringUtil.h"
#include "kite/util/KtVerticalAlign.h"
#include "kite/util/LabelValuePair.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kite;

namespace {
// Supplies the className() that getClassName() reads. The dotted prefix makes the full and the
// short form differ.
struct Named {
    const char* className() const { return "kite.system.frontEnds.PluginFrontEnd"; }
};
} // namespace

TEST(KtStringUtil, FormatPackageAndClassNames) {
    EXPECT_EQ(KtStringUtil::formatPackage(std::string("a::b::C"), false), "a.b.C");
    EXPECT_EQ(KtStringUtil::formatPackage(std::string("a::b::C"), true), "C");
    EXPECT_EQ(KtStringUtil::formatPackage(std::string("Plain"), true), "Plain");
    // A missing name stays missing; it does not become an empty string.
    EXPECT_EQ(KtStringUtil::formatPackage(std::nullopt, true), std::nullopt);
    Named n;
    EXPECT_EQ(KtStringUtil::getClassName(&n), "kite.system.frontEnds.PluginFrontEnd");
    EXPECT_EQ(KtStringUtil::getClassName(&n, true), "PluginFrontEnd");
    // The cast gives the template a type to deduce, which a bare nullptr could not.
    EXPECT_EQ(KtStringUtil::getClassName(static_cast<const Named*>(nullptr)), std::nullopt);
}

TEST(KtStringUtil, FormatNumber) {
    EXPECT_EQ(KtStringUtil::formatNumber(0.7), "0.7");
    EXPECT_EQ(KtStringUtil::formatNumber(2), "2");
    EXPECT_EQ(KtStringUtil::formatNumber(-0.25), "-0.25");
    EXPECT_EQ(KtStringUtil::formatNumber(NAN), "NaN");
    EXPECT_EQ(KtStringUtil::formatNumber(-INFINITY), "-Infinity");
}

TEST(KtArrayUtil, ClearArrayEmptiesInPlace) {
    std::vector<int> empty;
    // The result is the pointer passed in, which shows that the caller's own vector is emptied and
    // not replaced.
    EXPECT_EQ(KtArrayUtil::clearArray(&empty), &empty);
    EXPECT_EQ(KtArrayUtil::clearArray(static_cast<std::vector<int>*>(nullptr)), nullptr);
    std::vector<std::vector<int>> nested{{1, 2}, {3}};
    // The flag concerns the inner vectors, but the outer one must end up empty as well.
    EXPECT_EQ(KtArrayUtil::clearArray(&nested, true), &nested);
    EXPECT_TRUE(nested.empty());
}

TEST(KtRange, EndDefaultsToStart) {
    KtRange<int> one(4);
    EXPECT_EQ(one.start, 4);
    EXPECT_EQ(one.end, 4);
    KtRange<double> two(1, 2.5);
    EXPECT_EQ(two.end, 2.5);
}

TEST(LabelValuePair, DestroyNullsBoth) {
    LabelValuePair pair;
    EXPECT_FALSE(pair.label);
    pair.label = "speed";
    pair.value = 3;
    pair.destroy();
    EXPECT_FALSE(pair.label);
    // The value goes back to null, not to 0.
    EXPECT_TRUE(pair.value.isNull());
}

TEST(KtAlign, Indices) {
    EXPECT_EQ(static_cast<int>(KtHorizontalAlign::RIGHT), 2);
    EXPECT_EQ(static_cast<int>(KtVerticalAlign::CENTER), 1);
}
