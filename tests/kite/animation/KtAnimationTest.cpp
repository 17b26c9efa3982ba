/*
 * These tests check how a single animation turns elapsed time into positions in its frame list.
 * Time gathers in a timer; when it exceeds the duration of the current position, the animation
 * moves on, as many times as the timer allows, and the rest is kept. A frame's own duration comes
 * before the one derived from the frame rate. Most tests go through a sprite and its controller,
 * while a few build an animation directly, with or without a parent. Zero durations, loop points
 * off the list and non-finite steps get tests of their own, because each could leave the stepping
 * loop or the timer in a bad state.
 */
#include "AnimationTestSupport.h"

#include "kite/KtG.h"
#include "kite/math/KtNumeric.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace kite;
using animation_test::AnimationTest;
using ::testing::ElementsAre;

namespace {

// A step a little longer than a frame at 10 per second, so each update
// moves exactly one position for the first few dozen steps.
constexpr double kAnimationStep = 0.101;

} // namespace

class KtAnimationTest : public AnimationTest {};

TEST_F(KtAnimationTest, NewAnimationIsFinishedPausedAndDerivesItsFrameDuration) {
    // The parent may be null; a rate of 4 then still gives a duration of 1/4 s.
    KtAnimation a(nullptr, "walk", {0, 1}, 4);
    EXPECT_TRUE(a.finished);
    EXPECT_TRUE(a.paused);
    EXPECT_EQ(a.get_curFrame(), 0);
    EXPECT_EQ(a.loopPoint, 0);
    EXPECT_FALSE(a.reversed);
    EXPECT_EQ(a.timeScale, 1);
    EXPECT_DOUBLE_EQ(a.frameDuration, 0.25);
    // A rate that is zero, negative or not finite gives a duration of 0, which stands for no
    // duration, and not an infinite or negative time.
    for (double rate : {0.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        a.set_frameRate(rate);
        EXPECT_EQ(a.frameDuration, 0) << rate;
    }
    // Positions outside the list read index 0.
    EXPECT_EQ(a.frameAt(-1), 0);
    EXPECT_EQ(a.frameAt(2), 0);
    EXPECT_EQ(a.frameAt(1), 1);
}

TEST_F(KtAnimationTest, ElapsedEqualToTheFrameDurationDoesNotAdvance) {
    auto s = spriteWithFrames(10);
    s->animation->add("run", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 30, false);
    s->animation->play("run");
    // Exactly one frame's duration: the comparison is strict, so the position stays 0.
    s->animation->update(1.0 / 30);
    EXPECT_EQ(s->animation->_curAnim->get_curFrame(), 0);
    s->animation->play("run", true);
    // In exact arithmetic 0.1 s is three durations and the strict comparison would stop at 2.
    // Subtracting 1/30 twice in doubles leaves slightly more than 1/30, so the third move happens.
    s->animation->update(0.1);
    EXPECT_EQ(s->animation->_curAnim->get_curFrame(), 3);
}

TEST_F(KtAnimationTest, OneUpdateMovesSeveralPositionsAndKeepsTheRemainder) {
    auto s = spriteWithFrames(10);
    s->animation->add("run", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 10, false);
    s->animation->play("run");
    // Two durations of 0.1 s are used up and 0.05 stays in the timer. The 0.06 added below makes
    // 0.11, enough for one more move, which would not happen if the remainder were lost.
    s->animation->update(0.25);
    auto anim = s->animation->_curAnim;
    EXPECT_EQ(anim->get_curFrame(), 2);
    EXPECT_NEAR(anim->_frameTimer, 0.05, 1e-12);
    s->animation->update(0.06);
    EXPECT_EQ(anim->get_curFrame(), 3);
    EXPECT_EQ(s->animation->get_frameIndex(), 3);
    EXPECT_EQ(s->get_frame(), s->get_frames()->getByIndex(3));
}

TEST_F(KtAnimationTest, UnloopedForwardStopsOnTheLastPositionAndReportsOnce) {
    auto s = spriteWithFrames(4);
    std::vector<int> indices;
    std::vector<std::string> finished;
    s->animation->callback = [&](const std::optional<std::string>&, int32_t, int32_t index) {
        indices.push_back(index);
    };
    s->animation->finishCallback = [&](const std::optional<std::string>& name) { finished.push_back(*name); };
    s->animation->add("once", {0, 1, 2}, 10, false);
    s->animation->play("once");
    // Drops the report that play() makes for the first frame, leaving just those from the updates.
    indices.clear();
    for (int i = 0; i < 4; ++i) s->animation->update(kAnimationStep);
    auto anim = s->animation->_curAnim;
    EXPECT_TRUE(anim->finished);
    // Running out sets finished alone; stop() sets paused as well.
    EXPECT_FALSE(anim->paused);
    EXPECT_EQ(anim->get_curFrame(), 2);
    // The finishing step shows the last index once more, then reports.
    EXPECT_THAT(indices, ElementsAre(1, 2, 2));
    EXPECT_THAT(finished, ElementsAre("once"));
}

TEST_F(KtAnimationTest, UnloopedReversedStopsOnTheFirstPosition) {
    auto s = spriteWithFrames(4);
    int finishes = 0;
    s->animation->finishCallback = [&](const std::optional<std::string>&) { ++finishes; };
    s->animation->add("back", {0, 1, 2, 3}, 10, false);
    s->animation->play("back", false, true);
    EXPECT_EQ(s->animation->get_frameIndex(), 3);
    // Starts at the last position. The fourth step finds no position before 0, shows index 0 again
    // and finishes; the fifth changes nothing, so there is one finish report.
    EXPECT_THAT(indicesOver(*s->animation, 5, kAnimationStep), ElementsAre(2, 1, 0, 0, 0));
    EXPECT_TRUE(s->animation->_curAnim->finished);
    EXPECT_EQ(s->animation->_curAnim->get_curFrame(), 0);
    EXPECT_EQ(finishes, 1);
}

TEST_F(KtAnimationTest, LoopPointIsWhereForwardLoopsGoOnAndWhereReversedLoopsTurn) {
    auto s = spriteWithFrames(5);
    s->animation->add("loop", {0, 1, 2, 3, 4}, 10, true);
    auto anim = s->animation->getByName("loop");
    anim->loopPoint = 2;
    s->animation->play("loop");
    // After position 4 the loop goes on at 2, so positions 0 and 1 appear in the first pass only.
    EXPECT_THAT(indicesOver(*s->animation, 8, kAnimationStep), ElementsAre(1, 2, 3, 4, 2, 3, 4, 2));
    // The change of direction restarts the animation without forcing. Backwards, the loop point is
    // the last position shown before jumping to the end: 4, 3, 2, then 4 again.
    s->animation->play("loop", false, true);
    EXPECT_EQ(s->animation->get_frameIndex(), 4);
    EXPECT_THAT(indicesOver(*s->animation, 7, kAnimationStep), ElementsAre(3, 2, 4, 3, 2, 4, 3));
    EXPECT_FALSE(anim->finished);
}

TEST_F(KtAnimationTest, ThePlayedFrameIsClampedAndCountsFromTheEndWhenReversed) {
    auto s = spriteWithFrames(5);
    s->animation->add("a", {0, 1, 2, 3, 4}, 10);
    struct Case { bool reversed; int32_t frame; int32_t position; };
    // The frame is clamped to 0..4 first and then, when reversed, counted from the end: 1 gives 4
    // - 1 = 3, and 99 becomes 4 and gives 0.
    for (Case c : {Case{false, 0, 0}, Case{false, 3, 3}, Case{false, 99, 4}, Case{true, 0, 4}, Case{true, 1, 3},
                   Case{true, 99, 0}}) {
        s->animation->play("a", true, c.reversed, c.frame);
        EXPECT_EQ(s->animation->_curAnim->get_curFrame(), c.position) << c.reversed << " " << c.frame;
    }
    // A frame of -1 picks a random position, so only the limits can be checked; the passes
    // alternate between both directions.
    for (int i = 0; i < 20; ++i) {
        s->animation->play("a", true, i % 2 == 1, -1);
        int32_t position = s->animation->_curAnim->get_curFrame();
        EXPECT_GE(position, 0);
        EXPECT_LE(position, 4);
    }
}

TEST_F(KtAnimationTest, FrameRateZeroFinishesAtOnceAndReportsTwice) {
    auto s = spriteWithFrames(3);
    int finishes = 0;
    s->animation->finishCallback = [&](const std::optional<std::string>&) { ++finishes; };
    s->animation->add("still", {0, 1, 2}, 0);
    // With a duration of 0 the animation is finished inside play() itself, yet the requested
    // position 1 is still shown. The finish callback runs twice during this one call, and the
    // later update adds no movement.
    s->animation->play("still", false, false, 1);
    EXPECT_TRUE(s->animation->_curAnim->finished);
    EXPECT_EQ(finishes, 2);
    EXPECT_EQ(s->animation->get_frameIndex(), 1);
    s->animation->update(10);
    EXPECT_EQ(s->animation->get_frameIndex(), 1);
}

TEST_F(KtAnimationTest, AFrameOwnDurationReplacesTheFrameRate) {
    auto s = spriteWithFrames(3);
    setDuration(s, 1, 0.5);
    s->animation->add("a", {0, 1, 2}, 10);
    s->animation->play("a");
    EXPECT_DOUBLE_EQ(s->animation->_curAnim->getCurrentFrameDuration(), 0.1);
    s->animation->update(kAnimationStep);
    EXPECT_EQ(s->animation->get_frameIndex(), 1);
    EXPECT_DOUBLE_EQ(s->animation->_curAnim->getCurrentFrameDuration(), 0.5);
    // The first step left 0.001 s, so the timer is now at 0.401, still under the 0.5 s of index 1.
    // The 0.11 that follows brings it to 0.511.
    s->animation->update(0.4);
    EXPECT_EQ(s->animation->get_frameIndex(), 1);
    s->animation->update(0.11);
    EXPECT_EQ(s->animation->get_frameIndex(), 2);
}

TEST_F(KtAnimationTest, PositionsWithoutDurationArePassedInNoTime) {
    auto s = spriteWithFrames(3);
    setDuration(s, 0, 0.1);
    setDuration(s, 2, 0.1);
    s->animation->add("a", {0, 1, 2}, 10);
    s->animation->play("a");
    // Set after play(), because an animation played at rate 0 finishes at once. From here on, only
    // indices 0 and 2 have a duration.
    s->animation->_curAnim->set_frameRate(0);
    // Index 0 uses 0.1 of the 0.15 s, index 1 costs nothing, and the 0.05 left is too little to
    // leave index 2.
    s->animation->update(0.15);
    EXPECT_EQ(s->animation->get_frameIndex(), 2);
}

TEST_F(KtAnimationTest, ACycleOfPositionsWithoutDurationEndsTheUpdate) {
    auto s = spriteWithFrames(3);
    setDuration(s, 0, 0.1);
    s->animation->add("a", {0, 1, 2}, 10);
    auto anim = s->animation->getByName("a");
    // The loop now runs between positions 1 and 2, neither of which has a duration once the rate
    // is 0. The 0.05 s left after position 0 can never be used up there, so the update needs
    // another way to end.
    anim->loopPoint = 1;
    s->animation->play("a");
    anim->set_frameRate(0);
    int changes = 0;
    s->animation->callback = [&](const std::optional<std::string>&, int32_t, int32_t) { ++changes; };
    s->animation->update(0.15);
    EXPECT_GE(s->animation->get_frameIndex(), 1);
    // Bounds the number of frames shown before the update gives up; where exactly it rests is left
    // open.
    EXPECT_LT(changes, 10);
    // It rests there: the resting position has no duration.
    int32_t rested = s->animation->get_frameIndex();
    changes = 0;
    s->animation->update(1);
    EXPECT_EQ(s->animation->get_frameIndex(), rested);
    EXPECT_EQ(changes, 0);
    // A frame rate again gets it going.
    anim->set_frameRate(10);
    s->animation->update(kAnimationStep);
    EXPECT_NE(s->animation->get_frameIndex(), rested);
}

TEST_F(KtAnimationTest, PositionsPastALoopPointOffTheListShowIndexZero) {
    auto s = spriteWithFrames(3);
    s->animation->add("a", {2, 1}, 10);
    auto anim = s->animation->getByName("a");
    anim->loopPoint = 10;
    s->animation->play("a");
    // Position 1 is the last in the list, so the next one is the loop point 10, and then 11.
    // Neither is in the list, and both show index 0.
    EXPECT_THAT(indicesOver(*s->animation, 3, kAnimationStep), ElementsAre(1, 0, 0));
    EXPECT_EQ(anim->get_curFrame(), 11);
}

TEST_F(KtAnimationTest, ARunOfPositionsWithoutDurationOffTheListEndsTheUpdate) {
    // Off the list every position shows index 0, which has no duration: the
    // positions never repeat, and the timer is never used up.
    auto s = spriteWithFrames(3);
    setDuration(s, 2, 0.1);
    s->animation->add("a", {2, 1}, 10);
    auto anim = s->animation->getByName("a");
    anim->loopPoint = 10;
    s->animation->play("a");
    anim->set_frameRate(0);
    s->animation->update(0.15);
    EXPECT_EQ(s->animation->get_frameIndex(), 0);
    // The position has to have reached the loop point, but may run only a little past it. A check
    // for coming back to the same position would not end this run.
    EXPECT_GE(anim->get_curFrame(), 10);
    EXPECT_LT(anim->get_curFrame(), 20);
}

TEST_F(KtAnimationTest, PausedAndStoppedAnimationsDoNotAdvance) {
    auto s = spriteWithFrames(3);
    s->animation->add("a", {0, 1, 2}, 10);
    s->animation->play("a");
    auto anim = s->animation->_curAnim;
    anim->paused = true;
    s->animation->update(1);
    EXPECT_EQ(anim->get_curFrame(), 0);
    // Lifted before stop(), so that the pause found afterwards is the one stop() has set.
    anim->paused = false;
    anim->stop();
    EXPECT_TRUE(anim->finished);
    EXPECT_TRUE(anim->paused);
    s->animation->update(1);
    EXPECT_EQ(anim->get_curFrame(), 0);
}

TEST_F(KtAnimationTest, TheAnimationTimeScaleMultipliesItsSteps) {
    auto s = spriteWithFrames(4);
    s->animation->add("a", {0, 1, 2, 3}, 10);
    s->animation->play("a");
    s->animation->_curAnim->timeScale = 2;
    // Twice 0.06 is 0.12 s, past one frame of 0.1 s; unscaled, the step would not move it.
    s->animation->update(0.06);
    EXPECT_EQ(s->animation->get_frameIndex(), 1);
}

TEST_F(KtAnimationTest, ANonFiniteStepLeavesTheTimerUsable) {
    auto s = spriteWithFrames(3);
    s->animation->add("a", {0, 1, 2}, 10);
    s->animation->play("a");
    auto anim = s->animation->_curAnim;
    for (double scale : {std::numeric_limits<double>::infinity(), std::nan("")}) {
        anim->timeScale = scale;
        s->animation->update(0.05);
        EXPECT_EQ(anim->get_curFrame(), 0) << scale;
        // An infinity or NaN kept in the timer would survive every later addition, so the timer
        // has to be back at 0 for the normal step below to move one position.
        EXPECT_EQ(anim->_frameTimer, 0) << scale;
    }
    anim->timeScale = 1;
    s->animation->update(kAnimationStep);
    EXPECT_EQ(anim->get_curFrame(), 1);
}

TEST_F(KtAnimationTest, PositionsRunningOffTheListStayDefinedAtTheIntegerLimit) {
    auto s = spriteWithFrames(2);
    KtAnimation a(s->animation.get(), "a", {0, 1}, 10);
    a.loopPoint = kInt32Max;
    a.play();
    a.set_curFrame(1);
    // The step from the last position leads to the loop point, here the largest 32-bit integer.
    // Adding one more to it in plain signed arithmetic would be undefined in C++.
    a.update(kAnimationStep);
    EXPECT_EQ(a.get_curFrame(), kInt32Max);
    // One more wraps below 0, which picks a random position.
    a.update(kAnimationStep);
    EXPECT_GE(a.get_curFrame(), 0);
    EXPECT_LE(a.get_curFrame(), 1);
}

TEST_F(KtAnimationTest, DestroyDropsFramesNameAndParent) {
    auto s = spriteWithFrames(2);
    KtAnimation a(s->animation.get(), "a", {0, 1}, 10);
    a.destroy();
    EXPECT_TRUE(a.frames.empty());
    EXPECT_FALSE(a.name);
    EXPECT_EQ(a.parent, nullptr);
    // Still safe to touch.
    a.play(true);
    a.update(1);
    // The duration derived from the rate outlives destroy(), and with no parent left to ask for a
    // frame's own duration it is the one returned.
    EXPECT_EQ(a.getCurrentFrameDuration(), 0.1);
}

TEST_F(KtAnimationTest, NumericPropertiesGoThroughTheSetters) {
    KtAnimation a(nullptr, "a", {0, 1}, 10);
    KtPropertyRef rate = a.findProperty("frameRate");
    ASSERT_TRUE(rate.writable());
    rate.set(4);
    EXPECT_DOUBLE_EQ(a.frameDuration, 0.25);
    // Converting a double this large to an integer is undefined in C++, so the value has to be
    // limited to the integer range on the way in.
    a.findProperty("curIndex").set(1e300);
    EXPECT_EQ(a.get_curIndex(), kInt32Max);
    // A flag is found by name but is not offered as a number, whereas an unknown name gives a
    // reference that tests false.
    EXPECT_EQ(a.findProperty("looped").kind(), KtPropertyKind::Other);
    EXPECT_FALSE(a.findProperty("nothing"));
}
