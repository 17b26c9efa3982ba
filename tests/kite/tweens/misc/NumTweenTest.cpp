/*
 * Checks tweens that produce a plain number: a step computes a double, keeps it in value and hands
 * it to the callback if one was given. The tweens run on the fixture's manager through
 * steps(count, seconds), apart from the last test, which updates a manager of its own.
 */
#include "kite/tweens/misc/NumTween.h"

#include "../KtTweenTestSupport.h"
#include "kite/tweens/KtEase.h"
#include "kite/tweens/KtTweenType.h"

using namespace kite;
using kite::testing::TweenFixture;

namespace {

class NumTweenTest : public TweenFixture {};

TEST_F(NumTweenTest, ReversedRangeEndsAtExactlyZero) {
    std::vector<double> values;
    auto tween = KtTween::num(1, 0, 1, {}, [&](double v) { values.push_back(v); });
    EXPECT_DOUBLE_EQ(tween->value, 1);
    steps(4, 0.25);
    EXPECT_EQ(values, (std::vector<double>{0.75, 0.5, 0.25, 0}));
}

TEST_F(NumTweenTest, FunctionReceivesTheStartValueDuringTheDelay) {
    std::vector<double> values;
    TweenOptions options;
    options.startDelay = 0.5;
    KtTween::num(0, 1, 1, options, [&](double v) { values.push_back(v); });
    steps(3, 0.25);
    // The 0.5 delay covers the first two steps, so both report the start value 0; the third lies
    // 0.25 into the run.
    EXPECT_EQ(values, (std::vector<double>{0, 0, 0.25}));
}

TEST_F(NumTweenTest, EasedValues) {
    TweenOptions options;
    options.ease = KtEase::quadOut;
    auto tween = KtTween::num(10, 20, 1, options);
    steps(1, 0.5);
    // quadOut turns half the time into 1 - 0.5 * 0.5 = 0.75, and 10 + 10 * 0.75 = 17.5.
    EXPECT_DOUBLE_EQ(tween->value, 17.5);
}

TEST_F(NumTweenTest, WithoutAFunctionKeepsTheValue) {
    auto tween = KtTween::num(2, 4, 1);
    steps(1, 0.5);
    EXPECT_DOUBLE_EQ(tween->value, 3);
}

TEST_F(NumTweenTest, DestroyDropsTheFunction) {
    int count = 0;
    auto tween = KtTween::num(0, 1, 1, {}, [&](double) { ++count; });
    tween->destroy();
    EXPECT_FALSE(tween->_tweenFunction);
    steps(1, 0.5);
    EXPECT_EQ(count, 0);
}

TEST_F(NumTweenTest, OwnManagerRunsIt) {
    auto other = kite::make<KtTweenManager>();
    auto tween = other->num(0, 1, 1);
    EXPECT_EQ(tween->get_manager(), other);
    // The fixture's steps do not reach other, so value stays 0 until other itself is updated.
    steps(1, 0.5);
    EXPECT_DOUBLE_EQ(tween->value, 0);
    other->update(0.5);
    EXPECT_DOUBLE_EQ(tween->value, 0.5);
}

} // namespace
