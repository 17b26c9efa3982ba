/*
 * These tests exercise the object that keeps a sprite's animations by name, steps the current one
 * and sets the frame the sprite shows. Most build a sprite from a strip of 8 x 8 frames, add
 * animations as lists of frame indices, play one and update by a fixed step. A position in an
 * animation's list and the frame index found there are different numbers, and the tests check them
 * separately. Warnings are compared as whole lists, so an extra message fails a test as well as a
 * missing one. The later tests cover lifetime: copying, destroying, and callbacks that pull the
 * animation away during an update.
 */
#include "AnimationTestSupport.h"

#include "kite/KtG.h"
#include "kite/animation/KtPrerotatedAnimation.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

using namespace kite;
using animation_test::AnimationTest;
using ::testing::ElementsAre;

namespace {

// Slightly longer than the 0.1 s a frame lasts at 10 per second, because an elapsed time exactly
// equal to the duration does not advance. About 0.001 s is left over at each step, too little to
// add an extra frame in runs this short.
constexpr double kControllerStep = 0.101;

} // namespace

class KtAnimationControllerTest : public AnimationTest {};

// ---- add ----

TEST_F(KtAnimationControllerTest, AddDropsIndicesPastTheFramesInACopyAndWarns) {
    auto s = spriteWithFrames(4);
    std::vector<int32_t> list{0, 1, 9};
    // Frame 3 is the last of four, so 9 is dropped. The filtering must not reach the caller's
    // list, and leaving out the other arguments gives 30 frames per second, looped.
    s->animation->add("walk", list);
    auto anim = s->animation->getByName("walk");
    ASSERT_TRUE(anim);
    EXPECT_THAT(anim->frames, ElementsAre(0, 1));
    EXPECT_THAT(list, ElementsAre(0, 1, 9));
    EXPECT_DOUBLE_EQ(anim->get_frameRate(), 30);
    EXPECT_TRUE(anim->looped);
    EXPECT_THAT(logged, ElementsAre(warning("Could not add frames above 3 to animation: \"walk\"")));
}

// Only the upper end is filtered. A negative entry is kept as a position that shows no frame of
// its own, so it still takes up time in the animation.
TEST_F(KtAnimationControllerTest, AddKeepsNegativeIndices) {
    auto s = spriteWithFrames(4);
    s->animation->add("odd", {-1, 3, -7});
    ASSERT_TRUE(s->animation->getByName("odd"));
    EXPECT_THAT(s->animation->getByName("odd")->frames, ElementsAre(-1, 3, -7));
    EXPECT_TRUE(logged.empty());
}

// Three ways to end up with nothing: a sprite without frames, a list whose entries 2 and 5 both
// lie past the last index 1, and an empty list. The first has its own message, the other two share
// one.
TEST_F(KtAnimationControllerTest, AddCreatesNothingWithoutFramesToShow) {
    auto bare = make<KtSprite>();
    bare->animation->add("walk", {0});
    auto s = spriteWithFrames(2);
    s->animation->add("run", {2, 5});
    s->animation->add("none", {});
    EXPECT_FALSE(bare->animation->getByName("walk"));
    EXPECT_FALSE(s->animation->getByName("run"));
    EXPECT_FALSE(s->animation->getByName("none"));
    EXPECT_THAT(logged, ElementsAre(warning("Could not create animation: \"walk\", this sprite has no frames"),
                                    warning("Could not create animation: \"run\", no valid frames were given"),
                                    warning("Could not create animation: \"none\", no valid frames were given")));
}

TEST_F(KtAnimationControllerTest, AddUnderAUsedNameReplacesButLeavesTheCurrentAnimation) {
    auto s = spriteWithFrames(3);
    s->animation->add("a", {0, 1});
    s->animation->add("b", {2});
    s->animation->play("a");
    auto old = s->animation->_curAnim;
    // Replacing swaps what the name leads to and nothing else: the running animation keeps its
    // name, its parent and its place as the current one until something is played.
    s->animation->add("a", {1, 2}, 5);
    EXPECT_EQ(s->animation->_curAnim, old);
    EXPECT_NE(s->animation->getByName("a"), old);
    EXPECT_EQ(old->name, "a") << "the replaced animation is not destroyed";
    EXPECT_EQ(old->parent, s->animation.get());
    EXPECT_THAT(s->animation->getNameList(), ElementsAre("a", "b"));
    // Playing the name now reaches the new one; the old one keeps its state.
    s->animation->play("a");
    EXPECT_EQ(s->animation->_curAnim, s->animation->getByName("a"));
    // The old animation carries the same name as the new one and is not stopped here, unlike in a
    // switch between two different names.
    EXPECT_FALSE(old->paused);
}

// ---- play ----

TEST_F(KtAnimationControllerTest, PlayingAnUnknownNameWarnsAndKeepsTheCurrentOne) {
    auto s = spriteWithFrames(3);
    s->animation->add("a", {0, 1, 2}, 10);
    s->animation->play("a");
    s->animation->play("jump");
    EXPECT_EQ(s->animation->get_name(), "a");
    EXPECT_FALSE(s->animation->_curAnim->finished);
    // One step to index 1 shows that the failed call left the running animation going instead of
    // merely leaving it selected.
    s->animation->update(kControllerStep);
    EXPECT_EQ(s->animation->get_frameIndex(), 1);
    EXPECT_THAT(logged, ElementsAre(warning("No animation called \"jump\"")));
}

TEST_F(KtAnimationControllerTest, PlayingNullStopsAndClearsTheCurrentOne) {
    auto s = spriteWithFrames(3);
    s->animation->add("a", {0, 1, 2}, 10);
    s->animation->play("a");
    // Held here because the controller drops its own reference; the stopped state could not be
    // read afterwards otherwise.
    auto anim = s->animation->_curAnim;
    // Setting no name goes the same way as playing null, so it also logs the unknown-name warning,
    // with "null" as the name.
    s->animation->set_name(std::nullopt);
    EXPECT_FALSE(s->animation->_curAnim);
    EXPECT_FALSE(s->animation->get_name());
    EXPECT_TRUE(anim->finished);
    EXPECT_TRUE(anim->paused);
    EXPECT_THAT(logged, ElementsAre(warning("No animation called \"null\"")));
}

TEST_F(KtAnimationControllerTest, PlayingTheRunningAnimationAgainContinuesUnlessForcedOrTurned) {
    auto s = spriteWithFrames(5);
    s->animation->add("a", {0, 1, 2, 3, 4}, 10);
    s->animation->play("a");
    s->animation->update(kControllerStep);
    s->animation->update(kControllerStep);
    auto anim = s->animation->_curAnim;
    ASSERT_EQ(anim->get_curFrame(), 2);
    anim->paused = true;
    // Playing the running animation again only lifts the pause: position 2, reached by the two
    // steps above, is kept. Forcing it resets both the position and the timer.
    s->animation->set_name(std::string("a"));
    EXPECT_EQ(anim->get_curFrame(), 2);
    EXPECT_FALSE(anim->paused);
    s->animation->play("a", true);
    EXPECT_EQ(anim->get_curFrame(), 0);
    EXPECT_EQ(anim->_frameTimer, 0);
    // Moves on to position 1. The call with the other direction then restarts without being
    // forced, at the end of the list, position 4.
    s->animation->update(kControllerStep);
    s->animation->play("a", false, true);
    EXPECT_TRUE(anim->reversed);
    EXPECT_EQ(anim->get_curFrame(), 4);
}

TEST_F(KtAnimationControllerTest, SwitchingStopsTheOldAnimationSoComingBackRestartsIt) {
    auto s = spriteWithFrames(4);
    s->animation->add("a", {0, 1, 2}, 10);
    s->animation->add("b", {3}, 10);
    s->animation->play("a");
    s->animation->update(kControllerStep);
    auto a = s->animation->_curAnim;
    // Switching stops "a", which marks it finished. Because of that mark the later play is not
    // taken as a continuation, and "a" starts at position 0 although it had reached 1.
    s->animation->play("b");
    EXPECT_TRUE(a->finished);
    EXPECT_TRUE(a->paused);
    EXPECT_EQ(s->animation->get_frameIndex(), 3);
    s->animation->play("a");
    EXPECT_EQ(a->get_curFrame(), 0);
    EXPECT_EQ(s->animation->get_frameIndex(), 0);
}

TEST_F(KtAnimationControllerTest, AChangeOfFlipsMarksTheSpriteDirty) {
    // Each animation is running when played again, so no frame is set and
    // only the flips can mark the sprite.
    auto s = spriteWithFrames(2);
    s->animation->add("plain", {0, 1}, 10);
    s->animation->add("mirror", {0, 1}, 10, true, true);
    s->animation->play("plain");
    // Cleared by hand before each play, so that a mark found afterwards can only come from that
    // call.
    s->dirty = false;
    s->animation->play("plain");
    EXPECT_FALSE(s->dirty);
    s->animation->play("mirror");
    // Playing a flipped animation again counts as a change each time.
    for (int i = 0; i < 2; ++i) {
        s->dirty = false;
        s->animation->play("mirror");
        EXPECT_TRUE(s->dirty) << i;
    }
    // Here flipX is off and flipY on, so the vertical flip has to mark the sprite by itself.
    s->animation->add("mirrorY", {0, 1}, 10, true, false, true);
    s->animation->play("mirrorY");
    s->dirty = false;
    s->animation->play("mirrorY");
    EXPECT_TRUE(s->dirty);
}

// ---- frames shown ----

TEST_F(KtAnimationControllerTest, FrameIndexWrapsAndANegativeOneShowsNoFrameOfItsOwn) {
    auto s = spriteWithFrames(5);
    // The index is taken as a remainder of the frame count: 7 % 5 is 2. The remainder keeps the
    // sign in C++, so -6 % 5 is -1, and for that index the sprite falls back to frame 0.
    EXPECT_EQ(s->animation->set_frameIndex(7), 2);
    EXPECT_EQ(s->animation->get_frameIndex(), 2);
    EXPECT_EQ(s->get_frame(), s->get_frames()->getByIndex(2));
    EXPECT_EQ(s->animation->set_frameIndex(-6), -1);
    EXPECT_EQ(s->get_frame(), s->get_frames()->getByIndex(0));
    auto bare = make<KtSprite>();
    // With no frames there is no count to take a remainder by, and the index comes back as -1.
    EXPECT_EQ(bare->animation->set_frameIndex(3), -1);
}

TEST_F(KtAnimationControllerTest, TheCallbackHearsNamePositionAndIndex) {
    auto s = spriteWithFrames(5);
    std::vector<std::tuple<std::optional<std::string>, int32_t, int32_t>> heard;
    s->animation->callback = [&](const std::optional<std::string>& name, int32_t number, int32_t index) {
        heard.emplace_back(name, number, index);
    };
    // With no animation playing, the name is empty and the frame index stands in for the position
    // too, hence 3 and 3.
    s->animation->set_frameIndex(3);
    s->animation->add("a", {4, 2, 0}, 10);
    s->animation->play("a");
    s->animation->update(kControllerStep);
    using T = std::tuple<std::optional<std::string>, int32_t, int32_t>;
    // play() reports position 0 itself, before any update. One step later position 1 of {4, 2, 0}
    // is reported together with its index 2.
    EXPECT_THAT(heard, ElementsAre(T{std::nullopt, 3, 3}, T{"a", 0, 4}, T{"a", 1, 2}));
}

TEST_F(KtAnimationControllerTest, GetFrameDurationReadsOnlyFramesThatExist) {
    auto s = spriteWithFrames(3);
    setDuration(s, 1, 0.25);
    EXPECT_EQ(s->animation->getFrameDuration(1), 0.25);
    EXPECT_EQ(s->animation->getFrameDuration(0), 0);
    // One below the first frame, one past the last, and both ends of the integer range: each must
    // give 0, the same answer as a frame without a duration of its own, and never read outside the
    // frames.
    for (int32_t index : {-1, 3, kInt32Max, kInt32Min}) EXPECT_EQ(s->animation->getFrameDuration(index), 0) << index;
    auto bare = make<KtSprite>();
    EXPECT_EQ(bare->animation->getFrameDuration(0), 0);
}

TEST_F(KtAnimationControllerTest, ANegativeEntryShowsNoFrameAndTakesTheFrameRate) {
    auto s = spriteWithFrames(3);
    // Index 0 lasts long; the negative entry must not borrow its duration.
    setDuration(s, 0, 5);
    s->animation->add("gap", {-1, 2}, 10);
    s->animation->play("gap");
    EXPECT_EQ(s->animation->get_frameIndex(), -1);
    EXPECT_EQ(s->get_frame(), s->get_frames()->getByIndex(0));
    // The controller reports index -1 while the sprite displays frame 0. The time must come from
    // the rate, 1/10 s; with the 5 s of index 0 the step below would not reach index 2.
    EXPECT_DOUBLE_EQ(s->animation->_curAnim->getCurrentFrameDuration(), 0.1);
    s->animation->update(kControllerStep);
    EXPECT_EQ(s->animation->get_frameIndex(), 2);
}

// ---- time ----

TEST_F(KtAnimationControllerTest, TimeScalesMultiplyAndZeroFreezes) {
    auto s = spriteWithFrames(4);
    s->animation->add("a", {0, 1, 2, 3}, 10);
    s->animation->play("a");
    s->animation->timeScale = 0;
    // Five seconds would pass fifty frames at 10 per second, so staying at index 0 shows that the
    // scale of 0 really holds the animation.
    s->animation->update(5);
    EXPECT_EQ(s->animation->get_frameIndex(), 0);
    s->animation->timeScale = 1;
    KtG::animationTimeScale = 0;
    s->update(5);
    EXPECT_EQ(s->animation->get_frameIndex(), 0);
    KtG::animationTimeScale = 0.5;
    s->animation->timeScale = 4;
    // Scaled time is 0.5 * 4 * 0.06 = 0.12 s, past the 0.1 s of one frame. Either scale left out
    // gives a different outcome or margin, with 0.5 alone yielding only 0.03 s.
    s->update(0.06);
    EXPECT_EQ(s->animation->get_frameIndex(), 1) << "0.5 x 4 x 0.06 s is over one frame";
    // This scale is global and does not go away with the sprite, so it is put back for whatever
    // runs next.
    KtG::animationTimeScale = 1;
}

// ---- clearing, copying, destroying ----

TEST_F(KtAnimationControllerTest, NewFramesDropTheAnimations) {
    auto s = spriteWithFrames(3);
    s->animation->add("a", {0, 1, 2}, 10);
    s->animation->play("a");
    auto anim = s->animation->_curAnim;
    // The lists hold indices into the old frames and would mean something else in the new ones, so
    // loading a graphic clears them. The animation still held here also loses its link to the
    // controller.
    s->loadGraphic(gridGraphic(16, 8, "other"), true, 8, 8);
    EXPECT_FALSE(s->animation->_curAnim);
    EXPECT_TRUE(s->animation->getNameList().empty());
    EXPECT_EQ(anim->parent, nullptr);
    EXPECT_EQ(s->animation->get_frameIndex(), 0);
}

TEST_F(KtAnimationControllerTest, CopyFromRebuildsTheAnimationsAndPlaysTheSameOne) {
    auto source = spriteWithFrames(4);
    source->animation->add("a", {0, 3}, 10, false);
    source->animation->add("b", {1, 2}, 5, true, true, false);
    source->animation->getByName("b")->loopPoint = 1;
    source->animation->play("b");
    // At 5 frames per second a frame lasts 0.2 s, so 0.21 moves "b" to position 1, which is index
    // 2.
    source->animation->update(0.21);
    ASSERT_EQ(source->animation->get_frameIndex(), 2);

    auto copy = make<KtSprite>();
    copy->loadGraphicFromSprite(source.get());
    EXPECT_THAT(copy->animation->getNameList(), ElementsAre("a", "b"));
    auto b = copy->animation->getByName("b");
    ASSERT_TRUE(b);
    EXPECT_THAT(b->frames, ElementsAre(1, 2));
    EXPECT_DOUBLE_EQ(b->get_frameRate(), 5);
    EXPECT_TRUE(b->flipX);
    EXPECT_EQ(b->loopPoint, 0) << "loop points are not copied";
    EXPECT_EQ(copy->animation->_curAnim, b);
    EXPECT_EQ(b->get_curFrame(), 0) << "the copy starts its own play";
    // Position 0 of the copied list is index 1, yet the copy shows 2: right after copying, the
    // shown index matches the source's while the animation's own position has started over.
    EXPECT_EQ(copy->animation->get_frameIndex(), 2);
    EXPECT_EQ(b->parent, copy->animation.get());
}

TEST_F(KtAnimationControllerTest, CopyFromIntoFewerFramesFiltersTheLists) {
    auto source = spriteWithFrames(4);
    source->animation->add("a", {0, 3});
    auto copy = spriteWithFrames(2);
    // The lists are filtered by the target's frames, with the same warning as add(): two frames
    // leave room for index 0 but not for 3.
    copy->animation->copyFrom(source->animation.get());
    ASSERT_TRUE(copy->animation->getByName("a"));
    EXPECT_THAT(copy->animation->getByName("a")->frames, ElementsAre(0));
    EXPECT_THAT(logged, ElementsAre(warning("Could not add frames above 1 to animation: \"a\"")));
    // Copying from null still clears the target's own animations, and it returns the target as any
    // other copy does.
    EXPECT_EQ(copy->animation->copyFrom(nullptr), copy->animation.get());
    EXPECT_TRUE(copy->animation->getNameList().empty());
}

TEST_F(KtAnimationControllerTest, DestroyClearsAllButTheFinishCallback) {
    auto s = spriteWithFrames(3);
    s->animation->add("a", {0, 1, 2});
    s->animation->play("a");
    auto anim = s->animation->_curAnim;
    s->animation->callback = [](const std::optional<std::string>&, int32_t, int32_t) {};
    s->animation->finishCallback = [](const std::optional<std::string>&) {};
    // Keeps the controller alive after the sprite has released it, so that its emptied state can
    // be examined and its methods called again.
    auto controller = s->animation;
    s->destroy();
    EXPECT_FALSE(s->animation);
    EXPECT_FALSE(controller->_curAnim);
    EXPECT_TRUE(controller->getNameList().empty());
    EXPECT_FALSE(controller->callback);
    EXPECT_TRUE(controller->finishCallback);
    EXPECT_EQ(controller->_sprite, nullptr);
    EXPECT_EQ(anim->parent, nullptr);
    EXPECT_FALSE(anim->name);
    EXPECT_TRUE(anim->frames.empty());
    // Still safe to use.
    controller->update(1);
    controller->play("a");
    controller->add("b", {0});
    // Without a sprite the call returns 0, unlike the -1 given for a sprite that exists but has no
    // frames.
    EXPECT_EQ(controller->set_frameIndex(1), 0);
}

TEST_F(KtAnimationControllerTest, AnimationsHeldElsewhereOutliveTheirControllerSafely) {
    std::shared_ptr<KtAnimation> kept;
    {
        auto s = spriteWithFrames(2);
        s->animation->add("a", {0, 1}, 10);
        s->animation->play("a");
        // Leaving this block ends the sprite and its controller while the animation lives on. Its
        // parent is a plain pointer, so it has to be nulled by then; the play and update below
        // would otherwise follow it to freed memory.
        kept = s->animation->_curAnim;
    }
    EXPECT_EQ(kept->parent, nullptr);
    kept->play(true);
    kept->update(1);
}

TEST_F(KtAnimationControllerTest, CallbacksMayClearOrDestroyDuringAnUpdate) {
    auto s = spriteWithFrames(4);
    s->animation->add("a", {0, 1, 2, 3}, 10);
    s->animation->play("a");
    s->animation->callback = [&](const std::optional<std::string>&, int32_t, int32_t index) {
        // One second covers ten frames, so index 2 comes up in the middle of the update and the
        // animation is removed while it is being stepped. The update has to end there, leaving the
        // index at 2.
        if (index == 2) s->animation->clearAnimations();
    };
    s->animation->update(1);
    EXPECT_FALSE(s->animation->_curAnim);
    EXPECT_EQ(s->animation->get_frameIndex(), 2);

    auto t = spriteWithFrames(3);
    t->animation->add("once", {0, 1, 2}, 10, false);
    // Goes a step further: the sprite gives up its controller while that controller's own update
    // is still on the call stack. Three unlooped frames at 10 per second finish well within the
    // one update of 1 s.
    t->animation->finishCallback = [&](const std::optional<std::string>&) { t->destroy(); };
    t->animation->play("once");
    t->update(1);
    EXPECT_FALSE(t->animation);
}

TEST_F(KtAnimationControllerTest, NumericPropertiesGoThroughTheSetters) {
    auto s = spriteWithFrames(5);
    // The result 8 % 5 = 3, and the changed sprite frame, show that the write passes through the
    // setter instead of storing 8.
    s->animation->findProperty("frameIndex").set(8);
    EXPECT_EQ(s->animation->get_frameIndex(), 3);
    EXPECT_EQ(s->get_frame(), s->get_frames()->getByIndex(3));
    s->animation->add("a", {0, 1});
    s->animation->play("a");
    // The path goes through the current animation, so one has to be playing before it is resolved.
    KtPropertyTarget target = resolvePropertyPath(*s->animation, "_curAnim.timeScale");
    target.write(3);
    EXPECT_EQ(s->animation->_curAnim->timeScale, 3);
}

// ---- a sprite whose controller has nothing to play ----

TEST_F(KtAnimationControllerTest, AnIdleSpriteAnimatesAgainOnceAnAnimationPlays) {
    auto s = spriteWithFrames(4);
    s->animation->add("walk", {0, 1, 2, 3}, 10);
    // These updates find nothing to play. They must not leave the sprite in a state where a later
    // play() goes unnoticed.
    for (int i = 0; i < 3; ++i) s->update(kControllerStep); // nothing plays yet
    EXPECT_EQ(s->animation->get_frameIndex(), 0);
    s->animation->play("walk");
    std::vector<int32_t> shown;
    for (int i = 0; i < 3; ++i) {
        s->update(kControllerStep);
        shown.push_back(s->animation->get_frameIndex());
    }
    EXPECT_THAT(shown, ElementsAre(1, 2, 3));
    // Stopped and started again by name: still updated.
    s->animation->play(std::nullopt);
    s->update(kControllerStep);
    // Starts again at position 0, so the single update that follows has to end at index 1.
    s->animation->play("walk", true);
    s->update(kControllerStep);
    EXPECT_EQ(s->animation->get_frameIndex(), 1);
}

TEST_F(KtAnimationControllerTest, AControllerGivenToAnIdleSpriteIsUpdated) {
    auto s = spriteWithFrames(4);
    s->update(kControllerStep); // the first controller has nothing to play
    auto next = std::make_shared<KtAnimationController>(s.get());
    next->add("walk", {0, 1, 2, 3}, 10);
    next->play("walk");
    // The sprite has already been updated with an idle controller; the assignment alone has to
    // make the next update step the new one, which was set playing before it was handed over.
    s->animation = next;
    s->update(kControllerStep);
    EXPECT_EQ(next->get_frameIndex(), 1);
    s->updateAnimation(kControllerStep);
    EXPECT_EQ(next->get_frameIndex(), 2);
}

TEST_F(KtAnimationControllerTest, AnIdleSpriteCopyingAPlayingOneAnimates) {
    auto source = spriteWithFrames(4);
    source->animation->add("walk", {0, 1, 2, 3}, 10);
    source->animation->play("walk");
    auto s = spriteWithFrames(4);
    s->update(kControllerStep);
    // Copying brings in "walk" already playing from position 0, so one update leads to index 1
    // although this sprite was idle before.
    s->loadGraphicFromSprite(source.get());
    s->update(kControllerStep);
    EXPECT_EQ(s->animation->get_frameIndex(), 1);
}
