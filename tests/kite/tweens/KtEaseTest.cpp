#include "kite/tweens/KtEase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace kite;

namespace {

using Ease = double (*)(double);

struct Family {
    const char* name;
    Ease in;
    Ease out;
    Ease inOut;
    double (*formula)(double);  // the In form, written out
};

const Family kFamilies[] = {
    {"quad", KtEase::quadIn, KtEase::quadOut, KtEase::quadInOut, [](double t) { return t * t; }},
    {"cube", KtEase::cubeIn, KtEase::cubeOut, KtEase::cubeInOut, [](double t) { return std::pow(t, 3); }},
    {"quart", KtEase::quartIn, KtEase::quartOut, KtEase::quartInOut, [](double t) { return std::pow(t, 4); }},
    {"quint", KtEase::quintIn, KtEase::quintOut, KtEase::quintInOut, [](double t) { return std::pow(t, 5); }},
    {"sine", KtEase::sineIn, KtEase::sineOut, KtEase::sineInOut,
     [](double t) { return 1 - std::cos(t * std::numbers::pi / 2); }},
    {"circ", KtEase::circIn, KtEase::circOut, KtEase::circInOut, [](double t) { return 1 - std::sqrt(1 - t * t); }},
    {"expo", KtEase::expoIn, KtEase::expoOut, KtEase::expoInOut,
     [](double t) { return t == 0 ? 0 : std::pow(2, 10 * t - 10); }},
    {"back", KtEase::backIn, KtEase::backOut, KtEase::backInOut,
     [](double t) { return 2.70158 * t * t * t - 1.70158 * t * t; }},
    {"elastic", KtEase::elasticIn, KtEase::elasticOut, KtEase::elasticInOut,
     [](double t) {
         if (t == 0 || t == 1) return t;
         return -std::pow(2, 10 * t - 10) * std::sin((t - 1.075) * 2 * std::numbers::pi / 0.3);
     }},
    {"bounce", KtEase::bounceIn, KtEase::bounceOut, KtEase::bounceInOut,
     [](double t) {
         double u = 1 - t;  // bounceIn is the mirrored bounceOut
         double out;
         if (u < 1 / 2.75) out = 7.5625 * u * u;
         else if (u < 2 / 2.75) out = 7.5625 * (u - 1.5 / 2.75) * (u - 1.5 / 2.75) + 0.75;
         else if (u < 2.5 / 2.75) out = 7.5625 * (u - 2.25 / 2.75) * (u - 2.25 / 2.75) + 0.9375;
         else out = 7.5625 * (u - 2.625 / 2.75) * (u - 2.625 / 2.75) + 0.984375;
         return 1 - out;
     }},
};

TEST(KtEase, QuadOutFollowsItsFormula) {
    EXPECT_DOUBLE_EQ(KtEase::quadOut(0), 0);
    EXPECT_DOUBLE_EQ(KtEase::quadOut(0.25), 0.4375);
    EXPECT_DOUBLE_EQ(KtEase::quadOut(0.5), 0.75);
    EXPECT_DOUBLE_EQ(KtEase::quadOut(1), 1);
    EXPECT_DOUBLE_EQ(KtEase::quadOut(1.5), 0.75);  // falls again above 1
}

TEST(KtEase, LinearIsTheIdentity) {
    for (double t : {-0.5, 0.0, 0.3, 1.0, 2.0}) EXPECT_DOUBLE_EQ(KtEase::linear(t), t);
}

TEST(KtEase, EveryFamilyMatchesItsFormulaAndItsMirrors) {
    for (const Family& f : kFamilies) {
        for (double t : {0.0, 0.1, 0.25, 0.5, 0.7, 0.9, 1.0}) {
            EXPECT_NEAR(f.in(t), f.formula(t), 1e-12) << f.name << " in " << t;
            EXPECT_NEAR(f.out(t), 1 - f.formula(1 - t), 1e-12) << f.name << " out " << t;
            double expected = t < 0.5 ? f.formula(2 * t) / 2 : 1 - f.formula(2 - 2 * t) / 2;
            EXPECT_NEAR(f.inOut(t), expected, 1e-12) << f.name << " inOut " << t;
        }
    }
}

TEST(KtEase, EveryFunctionStartsAtZeroAndEndsAtOne) {
    for (const Family& f : kFamilies) {
        for (Ease e : {f.in, f.out, f.inOut}) {
            EXPECT_NEAR(e(0), 0, 1e-12) << f.name;
            EXPECT_NEAR(e(1), 1, 1e-12) << f.name;
        }
        EXPECT_NEAR(f.inOut(0.5), 0.5, 1e-12) << f.name;
    }
}

TEST(KtEase, ChosenPoints) {
    EXPECT_NEAR(KtEase::cubeOut(0.5), 0.875, 1e-12);
    EXPECT_NEAR(KtEase::sineOut(0.5), std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(KtEase::bounceOut(0.5), 0.765625, 1e-12);
    EXPECT_LT(KtEase::backIn(0.3), 0);  // pulls back first
    EXPECT_GT(KtEase::elasticOut(0.2), 1);  // overshoots
    EXPECT_NEAR(KtEase::expoIn(0.5), 1.0 / 32, 1e-12);
}

} // namespace
