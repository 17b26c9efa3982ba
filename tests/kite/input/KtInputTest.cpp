/*
 * Drives a single KtInput by hand, with no keyboard, mouse or pad behind it. The tests call
 * press(), release() or reset() as events between steps, then update() as the step itself, and
 * compare the result through expectFlags(). What a step shows depends on which events came before
 * it and how many there were.
 */
#include "kite/input/KtInput.h"

#include <gtest/gtest.h>

using namespace kite;

namespace {

struct Flags {
    bool justPressed, pressed, justReleased;
};

// Flags are given in the order justPressed, pressed, justReleased. A just-pressed input also
// counts as pressed, so its first step reads {true, true, false}.
void expectFlags(const KtInput& input, Flags f) {
    EXPECT_EQ(input.get_justPressed(), f.justPressed);
    EXPECT_EQ(input.get_pressed(), f.pressed);
    EXPECT_EQ(input.get_justReleased(), f.justReleased);
}

} // namespace

TEST(KtInputTest, NewInputIsReleasedWithNoFlag) {
    KtInput input(65);
    EXPECT_EQ(input.ID, 65);
    EXPECT_TRUE(input.hasState(KtInputStatus::RELEASED));
    expectFlags(input, {false, false, false});
}

TEST(KtInputTest, JustStatesLastExactlyOneStep) {
    KtInput input(1);
    input.press();
    input.update();
    expectFlags(input, {true, true, false});
    input.update();
    expectFlags(input, {false, true, false});
    EXPECT_EQ(input.current, KtInputStatus::PRESSED);
    EXPECT_EQ(input.last, KtInputStatus::PRESSED);
    input.release();
    input.update();
    expectFlags(input, {false, false, true});
    input.update();
    expectFlags(input, {false, false, false});
    EXPECT_EQ(input.current, KtInputStatus::RELEASED);
}

TEST(KtInputTest, PressAndReleaseBeforeAStepShowOnlyTheRelease) {
    KtInput input(1);
    input.press();
    input.release();
    input.update();
    expectFlags(input, {false, false, true});
    input.update();
    EXPECT_TRUE(input.hasState(KtInputStatus::RELEASED));
    EXPECT_FALSE(input.hasState(KtInputStatus::JUST_RELEASED));
}

// The second press finds the input already down and settles it as pressed before update() runs, so
// no step shows justPressed. A second release hides justReleased in the same way.
TEST(KtInputTest, RepeatedEventsBeforeAStepSkipTheJustState) {
    KtInput down(1);
    down.press();
    down.press();
    down.update();
    expectFlags(down, {false, true, false});

    KtInput up(2);
    up.press();
    up.update();
    up.update();
    up.release();
    up.release();
    up.update();
    expectFlags(up, {false, false, false});
    EXPECT_EQ(up.last, KtInputStatus::RELEASED);
}

TEST(KtInputTest, HasStateMatchesFamiliesAndRefusesOtherValues) {
    struct Case {
        int current;
        int state;
        bool expected;
    };
    const Case cases[] = {
        {KtInputStatus::JUST_RELEASED, KtInputStatus::RELEASED, true},
        {KtInputStatus::JUST_PRESSED, KtInputStatus::PRESSED, true},
        {KtInputStatus::PRESSED, KtInputStatus::JUST_PRESSED, false},
        {KtInputStatus::RELEASED, KtInputStatus::JUST_RELEASED, false},
        {KtInputStatus::PRESSED, 5, false},
        {KtInputStatus::RELEASED, -2, false},
    };
    // Writing current directly tests hasState() apart from press() and update(). A just-state
    // answers to its steady state but not the other way round.
    for (const Case& c : cases) {
        KtInput input(0);
        input.current = c.current;
        EXPECT_EQ(input.hasState(c.state), c.expected) << c.current << " " << c.state;
    }
}

TEST(KtInputTest, ResetDuringJustPressedShowsReleasedNextStep) {
    KtInput input(1);
    input.press();
    input.reset();
    input.update();
    // release() would have shown justReleased here; reset() goes back to RELEASED without that
    // step.
    expectFlags(input, {false, false, false});
    EXPECT_EQ(input.last, KtInputStatus::RELEASED);
}
