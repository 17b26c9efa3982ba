/*
 * Pins down the arithmetic of KtRandom: the clamped seed becomes the state, each draw multiplies
 * the state by 48271 modulo 2^31 - 1, and ints and floats are scaled from the new state. Several
 * tests run a second generator from the same seed as a probe, so they compare the number of state
 * steps as well as the values. A change in the steps taken per draw therefore fails here even if
 * the values still look random.
 */
#include "kite/math/KtRandom.h"

#include "kite/KtG.h"
#include "kite/KtStatics.h"
#include "kite/system/frontEnds/LogFrontEnd.h"

#include <gtest/gtest.h>

#include <vector>

using kite::KtRandom;

TEST(KtRandom, SeededSequence) {
    KtRandom r(1);
    EXPECT_EQ(r.int_(), 48271);
    EXPECT_EQ(r.internalSeed(), 48271);
    EXPECT_EQ(r.int_(), 182605794);  // 48271^2 mod (2^31 - 1)
    KtRandom f(1);
    EXPECT_DOUBLE_EQ(f.float_(), 48271.0 / 2147483647.0);
    EXPECT_EQ(f.initialSeed(), 1);
}

// 0 and 2147483647 are both 0 modulo 2^31 - 1, and a state of 0 would stay 0 on each later draw,
// so seeds are held to 1..2147483646.
TEST(KtRandom, SeedsAreClamped) {
    struct Case {
        int32_t seed, expected;
    } cases[] = {{0, 1}, {-5, 1}, {2147483647, 2147483646}, {77, 77}};
    for (const auto& c : cases) {
        KtRandom r(c.seed);
        EXPECT_EQ(r.initialSeed(), c.expected);
        EXPECT_EQ(r.internalSeed(), c.expected);
    }
}

TEST(KtRandom, UnseededStartsWithinRange) {
    KtRandom r;
    EXPECT_GE(r.initialSeed(), 1);
    EXPECT_LE(r.initialSeed(), 2147483646);
    EXPECT_EQ(r.internalSeed(), r.initialSeed());
}

TEST(KtRandom, FullRangeIntIsTheStateItself) {
    KtRandom r(2147483646);
    for (int i = 0; i < 1000; ++i) {
        int32_t v = r.int_();
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 2147483646);
        EXPECT_EQ(v, r.internalSeed());
    }
}

TEST(KtRandom, EqualBoundsReturnWithoutAdvancing) {
    KtRandom r(1);
    EXPECT_EQ(r.int_(3, 3), 3);
    EXPECT_EQ(r.float_(2.5, 2.5), 2.5);
    EXPECT_EQ(r.internalSeed(), 1);
}

TEST(KtRandom, ReversedBoundsDrawTheSameValues) {
    KtRandom a(123), b(123);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(a.int_(5, 1), b.int_(1, 5));
    KtRandom c(9), d(9);
    for (int i = 0; i < 50; ++i) EXPECT_DOUBLE_EQ(c.float_(4, 2), d.float_(2, 4));
}

TEST(KtRandom, RangesStayWithinBounds) {
    KtRandom r(4242);
    std::vector<int> hits(6, 0);
    for (int i = 0; i < 6000; ++i) {
        int32_t v = r.int_(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        ++hits[v - 1];
        double f = r.float_(-2, 3);
        ASSERT_GE(f, -2);
        ASSERT_LT(f, 3);
    }
    // 6000 draws over 6 values average 1000 hits each. The seed is fixed, so the counts repeat
    // from run to run and the limit of 800 cannot fail by chance.
    for (int h : hits) EXPECT_GT(h, 800);
    KtRandom one(1);
    EXPECT_EQ(one.int_(1, 6), 1);
}

TEST(KtRandom, SpanOfTheWholeInt32RangeDoesNotOverflow) {
    KtRandom r(99);
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 200; ++i) {
        int32_t v = r.int_(INT32_MIN, INT32_MAX);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawPositive);
    // 0 .. INT32_MAX with an exclusion list is the full computed span too.
    KtRandom s(1);
    std::vector<int32_t> none;
    // 0..INT32_MAX holds 2147483648 values, one more than int32_t can count.
    EXPECT_GE(s.int_(0, INT32_MAX, none), 0);
}

TEST(KtRandom, ExcludedCandidatesAreDrawnAgain) {
    KtRandom r(1);
    std::vector<int32_t> excludes{0};
    // From 1 every candidate of 0..1 is 0 until the state passes half the modulus.
    KtRandom probe(1);
    // The states after 1 are 48271, 182605794 and 1291394886. Only the last passes half the
    // modulus (about 0.60), so two zeros are rejected and the third candidate is 1.
    int rejected = 0;
    while (probe.int_(0, 1) == 0) ++rejected;
    EXPECT_EQ(r.int_(0, 1, excludes), 1);
    EXPECT_EQ(r.internalSeed(), probe.internalSeed());
    EXPECT_GT(rejected, 0);
}

TEST(KtRandom, ExcludingTheWholeRangeWarnsOnceAndReturns) {
    kite::resetStatics();
    std::vector<std::string> warnings;
    kite::KtG::log->setSink([&](const std::string& m, const kite::LogStyle&) { warnings.push_back(m); });
    KtRandom r(1);
    // Unsorted, with 2 repeated and 9 outside the range, so the length of the list does not tell
    // whether 1..3 is covered.
    std::vector<int32_t> all{3, 1, 2, 2, 9};
    KtRandom probe(1);
    int32_t first = probe.int_(1, 3);
    EXPECT_EQ(r.int_(1, 3, all), first);
    EXPECT_EQ(r.internalSeed(), probe.internalSeed());  // one step
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("[WARNING] ", 0), 0u);
    kite::resetStatics();
}

TEST(KtRandom, ExcludedFloatsAreDrawnAgain) {
    KtRandom probe(1);
    double firstValue = probe.float_(0, 10);
    KtRandom r(1);
    std::vector<double> excludes{firstValue};
    double v = r.float_(0, 10, excludes);
    EXPECT_NE(v, firstValue);
    EXPECT_EQ(v, probe.float_(0, 10));
}
