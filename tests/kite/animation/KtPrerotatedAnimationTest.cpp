/*
 * Turning a sprite selects one of its frames: the angle is divided by the baked step, rounded to
 * the nearest step and wrapped by the number of rotations, and the result becomes the controller's
 * frame index. The tests build a sprite from the shared fixture, set its baked angle, call
 * createPrerotated() and then read the index back through the controller. The baked angle has to
 * be in place before that call, because the rotation count is worked out from it. Later cases push
 * NaN, infinite, zero, negative and tiny values through the same path.
 */
#include "AnimationTestSupport.h"

#include "kite/KtError.h"
#include "kite/KtG.h"
#include "kite/animation/KtPrerotatedAnimation.h"
#include "kite/math/KtNumeric.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <string>

using namespace kite;
using animation_test::AnimationTest;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Only KtError is caught, so another exception type escapes to gtest and fails the test instead of
// being compared as a message.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const KtError& e) {
        return e.message();
    }
    return "";
}

} // namespace

class KtPrerotatedAnimationTest : public AnimationTest {
protected:
    // A sprite with one frame per 10 degrees, showing its prerotated animation.
    KtSpritePtr turnedSprite(double baked = 10) {
        // 36 frames at the default step of 10 degrees make one full turn; other values of baked
        // keep the same frames but change how angles map to them.
        auto s = spriteWithFrames(36);
        s->bakedRotationAngle = baked;
        s->animation->createPrerotated();
        return s;
    }
};

TEST_F(KtPrerotatedAnimationTest, TheAngleChoosesTheNearestTurnedFrame) {
    auto s = turnedSprite();
    ASSERT_TRUE(s->animation->_prerotated);
    EXPECT_EQ(s->animation->_prerotated->rotations, 36);
    EXPECT_EQ(s->animation->_prerotated->name, "prerotated_animation");
    struct Case { double angle; int32_t index; };
    // Halves round up and the result wraps: 5 / 10 = 0.5 gives 1, 355 / 10 = 35.5 gives 36 and
    // wraps to 0, and -10 comes round to 35. 725 is two turns plus 5 degrees, so it gives 1 again.
    for (Case c : {Case{4.9, 0}, Case{5, 1}, Case{0, 0}, Case{355, 0}, Case{-10, 35}, Case{725, 1},
                   Case{-0.5, 0}, Case{344.9, 34}}) {
        s->set_angle(c.angle);
        EXPECT_EQ(s->animation->get_frameIndex(), c.index) << c.angle;
        EXPECT_EQ(s->get_frame(), s->get_frames()->getByIndex(static_cast<size_t>(c.index))) << c.angle;
        // The angle is kept as it was given; just the index is wrapped, so 725 reads back as 725.
        EXPECT_EQ(s->animation->_prerotated->get_angle(), c.angle);
    }
}

TEST_F(KtPrerotatedAnimationTest, CreatingItDropsTheNamedAnimationsAndShowsTheAngle) {
    auto s = spriteWithFrames(36);
    s->animation->add("walk", {0, 1});
    s->animation->play("walk");
    s->bakedRotationAngle = 10;
    // Turned before the prerotated animation exists, so index 9 below shows that creation itself
    // applies the current angle, without another set_angle().
    s->set_angle(90);
    s->animation->createPrerotated();
    EXPECT_FALSE(s->animation->_curAnim);
    EXPECT_TRUE(s->animation->getNameList().empty());
    EXPECT_EQ(s->animation->get_frameIndex(), 9);
}

TEST_F(KtPrerotatedAnimationTest, TimeScalesDoNotReachIt) {
    auto s = turnedSprite();
    s->animation->timeScale = 0;
    KtG::animationTimeScale = 0;
    s->set_angle(100);
    EXPECT_EQ(s->animation->get_frameIndex(), 10);
    // The scale is global and would stop animations in later tests. The EXPECT above doesn't end
    // the test on failure, so this line is still reached.
    KtG::animationTimeScale = 1;
}

TEST_F(KtPrerotatedAnimationTest, ItReportsItsIndexWithoutBeingTheCurrentAnimation) {
    auto s = turnedSprite();
    // The index is set directly, without an angle, to show that it reaches the controller by
    // itself.
    s->animation->_prerotated->set_curIndex(7);
    EXPECT_EQ(s->animation->get_frameIndex(), 7);
}

TEST_F(KtPrerotatedAnimationTest, ANaNAngleRaisesAndChangesNothing) {
    auto s = turnedSprite();
    // A non-zero start makes a partial update visible: 30 degrees is index 3, and both values must
    // survive the rejected call.
    s->set_angle(30);
    auto prerotated = s->animation->_prerotated;
    EXPECT_EQ(errorOf([&] { prerotated->set_angle(std::nan("")); }), "angle must not be NaN");
    EXPECT_EQ(prerotated->get_angle(), 30);
    EXPECT_EQ(prerotated->get_curIndex(), 3);
}

TEST_F(KtPrerotatedAnimationTest, AnInfiniteAngleShowsTheFirstFrame) {
    auto s = turnedSprite();
    s->set_angle(30);
    // For these values the index must merely stay within the 36 frames; the exact result is pinned
    // below for positive infinity alone.
    for (double angle : {kInf, -kInf, 1e300}) {
        s->animation->_prerotated->set_angle(angle);
        EXPECT_GE(s->animation->get_frameIndex(), 0) << angle;
        EXPECT_LT(s->animation->get_frameIndex(), 36) << angle;
    }
    s->animation->_prerotated->set_angle(kInf);
    EXPECT_EQ(s->animation->get_frameIndex(), 0);
}

TEST_F(KtPrerotatedAnimationTest, RotationsAreDefinedForEveryBakedAngle) {
    struct Case { double baked; int32_t rotations; };
    // The count is 360 / baked, rounded: 360 / 7 = 51.4 gives 51, 360 / 720 = 0.5 rounds up to 1,
    // and 360 / 720.5 falls just under a half and gives 0. Quotients too large for 32 bits
    // saturate at the limit of their sign, while zero and NaN steps give 0.
    for (Case c : {Case{10, 36}, Case{7, 51}, Case{720, 1}, Case{720.5, 0}, Case{0, 0}, Case{-0.0, 0},
                   Case{std::nan(""), 0}, Case{-10, -36}, Case{1e-300, kInt32Max}, Case{-1e-300, kInt32Min},
                   Case{kInf, 0}}) {
        // The null parent is enough here because the count needs nothing but the baked angle.
        KtPrerotatedAnimation p(nullptr, c.baked);
        EXPECT_EQ(p.rotations, c.rotations) << c.baked;
    }
}

TEST_F(KtPrerotatedAnimationTest, NoRotationsRaiseModByZeroOnEveryAngle) {
    auto s = spriteWithFrames(4);
    s->bakedRotationAngle = 0;
    EXPECT_EQ(errorOf([&] { s->animation->createPrerotated(); }), "Mod by 0 Error.");
    // The animation is already stored when creation raises, so the following update() and
    // set_angle() run into the same error.
    ASSERT_TRUE(s->animation->_prerotated);
    EXPECT_EQ(errorOf([&] { s->animation->update(0.1); }), "Mod by 0 Error.");
    EXPECT_EQ(errorOf([&] { s->set_angle(45); }), "Mod by 0 Error.");
    // The failed calls leave the angle and index at their initial zeros; 45 isn't recorded.
    EXPECT_EQ(s->animation->_prerotated->get_angle(), 0);
    EXPECT_EQ(s->animation->_prerotated->get_curIndex(), 0);

    // A step above 720 also rounds to no rotations: 360 / 1000 = 0.36 gives 0.
    s->bakedRotationAngle = 1000;
    EXPECT_EQ(errorOf([&] { s->animation->createPrerotated(); }), "Mod by 0 Error.");
}

TEST_F(KtPrerotatedAnimationTest, NegativeAndTinyStepsStayDefined) {
    // The count is -36 here, and 30 / -10 = -3 keeps its sign through the modulo.
    auto s = turnedSprite(-10);
    s->set_angle(30);
    // A negative index shows no frame of its own: the sprite falls back to its first.
    EXPECT_EQ(s->animation->get_frameIndex(), -3);
    EXPECT_EQ(s->get_frame(), s->get_frames()->getByIndex(0));
    auto tiny = turnedSprite(1e-300);
    tiny->set_angle(30);
    EXPECT_EQ(tiny->animation->get_frameIndex(), 0) << "360 / 1e-300 saturates, and so does the step count";
}

TEST_F(KtPrerotatedAnimationTest, CopiesOfATurnedSpriteTurnTheirOwnFrames) {
    auto s = turnedSprite();
    s->set_angle(50);
    auto copy = s->clone();
    ASSERT_TRUE(copy->animation->_prerotated);
    // The parent must be the copy's controller; if it still pointed at the source, turning the
    // copy would change the source's frame.
    EXPECT_EQ(copy->animation->_prerotated->parent, copy->animation.get());
    EXPECT_EQ(copy->animation->get_frameIndex(), 5) << "the source's frame index is taken over";
    copy->set_angle(200);
    EXPECT_EQ(copy->animation->get_frameIndex(), 20);
    EXPECT_EQ(s->animation->get_frameIndex(), 5);
}

TEST_F(KtPrerotatedAnimationTest, ItCanReportToAnotherController) {
    auto s = turnedSprite();
    auto other = spriteWithFrames(36);
    other->bakedRotationAngle = 10;
    s->set_angle(120);
    // The sprite's own index already stands at 12 from the turn to 120. From here its angle drives
    // the other controller, which is why 130 moves that one to 13.
    s->animation->createPrerotated(other->animation.get());
    EXPECT_EQ(other->animation->get_frameIndex(), 12);
    s->set_angle(130);
    EXPECT_EQ(other->animation->get_frameIndex(), 13);
    EXPECT_EQ(s->animation->get_frameIndex(), 12) << "its own frame stays";
}

TEST_F(KtPrerotatedAnimationTest, ASpriteThatHadNothingToPlayFollowsItsAngleOnceMadePrerotated) {
    auto s = spriteWithFrames(36);
    s->update(0.1);
    // With no prerotated animation yet, the angle has no effect on the index.
    s->set_angle(20);
    EXPECT_EQ(s->animation->get_frameIndex(), 0);
    s->bakedRotationAngle = 10;
    s->animation->createPrerotated();
    s->set_angle(90);
    EXPECT_EQ(s->animation->get_frameIndex(), 9);
    // An ordinary update must not undo the index chosen by the angle.
    s->update(0.1);
    EXPECT_EQ(s->animation->get_frameIndex(), 9);
}
