/*
 * Feeds key events to a keyboard through a private stage and reads back the status of its keys. An
 * event changes a key's status at once, and the first update after it leaves that status standing,
 * so a whole step can see it; the second update turns just pressed into pressed and just released
 * into released. Most tests are therefore a run of events and updates with checks in between. The
 * rest cover resets, disabled input, corrected key codes and the removal of the stage's listeners.
 */
#include "kite/input/keyboard/KtKeyboard.h"

#include "kite/KtMake.h"
#include "kite/input/KtInputStatus.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/system/frontEnds/InputFrontEnd.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"

#include "KeyStatuses.h"

#include <gtest/gtest.h>

#include <set>

using namespace kite;

namespace {

// A keyboard on a stage of its own; keys arrive as the stage's events.
class KtKeyboardTest : public ::testing::Test {
protected:
    // Must stay declared before the keyboard, which is built from its pointer. Members are
    // destroyed in reverse order, so the stage also outlives the keyboard's reference.
    std::shared_ptr<platform::Stage> stage = platform::Stage::create(100, 100);
    std::shared_ptr<KtKeyboard> keys = make<KtKeyboard>(stage.get());

    // Letters and digits carry their character, as the platform sends them;
    // without it some pairs are read through the correction table.
    static uint32_t typed(int keyCode) {
        // Lower case, as typed without Shift: C is key code 67 and gives 'a' + 2, which is 99.
        if (keyCode >= KtKey::A && keyCode <= KtKey::Z) return uint32_t('a' + keyCode - KtKey::A);
        // The codes 48 to 57 of the digit keys are also the characters '0' to '9'.
        if (keyCode >= KtKey::ZERO && keyCode <= KtKey::NINE) return uint32_t(keyCode);
        return 0;
    }
    // Hands the event back after the dispatch, so that a test can see whether a listener stopped
    // it.
    platform::KeyboardEvent send(bool down, int keyCode, uint32_t charCode, bool ctrl = false) {
        platform::KeyboardEvent e(down ? platform::KeyboardEvent::KEY_DOWN : platform::KeyboardEvent::KEY_UP);
        e.keyCode = keyCode;
        e.charCode = charCode;
        e.ctrlKey = ctrl;
        stage->dispatchEvent(e);
        return e;
    }
    platform::KeyboardEvent send(bool down, int keyCode) { return send(down, keyCode, typed(keyCode)); }
    void down(int keyCode) { send(true, keyCode); }
    void down(int keyCode, uint32_t charCode) { send(true, keyCode, charCode); }
    void up(int keyCode) { send(false, keyCode); }
    bool is(int code, int state) const { return keys->checkStatus(code, state); }
};

using keyboard_test::JP, keyboard_test::P, keyboard_test::JR, keyboard_test::R;

} // namespace

TEST_F(KtKeyboardTest, OneReleasedInputForEachOfTheNinetyNineCodes) {
    const auto& inputs = keys->keyListArray();
    // One input for each entry of the name map except ANY, which is a question about all keys and
    // has no input of its own.
    ASSERT_EQ(inputs.size(), 99u);
    std::set<int> codes;
    for (const auto& input : inputs) {
        codes.insert(input->ID);
        EXPECT_EQ(input->current, R);
        EXPECT_EQ(keys->getKey(input->ID), input.get());
    }
    EXPECT_EQ(codes.size(), 99u);
    EXPECT_FALSE(codes.count(KtKey::ANY));
    EXPECT_FALSE(codes.count(KtKey::NONE));
    EXPECT_FALSE(keys->getKey(KtKey::ANY));
    EXPECT_TRUE(keys->released->get_ANY());
    EXPECT_TRUE(keys->pressed->get_NONE());
}

// Per step: what each state view reads after the step's update.
TEST_F(KtKeyboardTest, StepTimelines) {
    // Press and release between two steps: just released, never just pressed.
    down(KtKey::A);
    // Both events arrive before the update, and the later one decides the status.
    up(KtKey::A);
    keys->update();
    EXPECT_FALSE(is(KtKey::A, JP));
    EXPECT_TRUE(is(KtKey::A, JR));
    keys->update();
    EXPECT_TRUE(is(KtKey::A, R));
    EXPECT_FALSE(is(KtKey::A, JR));

    // A held key: just pressed in the first step, pressed from the second on.
    down(KtKey::SPACE);
    keys->update();
    EXPECT_TRUE(is(KtKey::SPACE, JP));
    // A check for pressed also holds in the step in which the key is just pressed.
    EXPECT_TRUE(is(KtKey::SPACE, P));
    for (int step = 2; step <= 4; ++step) {
        down(KtKey::SPACE); // the system's repeats change nothing
        keys->update();
        EXPECT_FALSE(is(KtKey::SPACE, JP)) << step;
        EXPECT_TRUE(is(KtKey::SPACE, P)) << step;
    }
    up(KtKey::SPACE);
    keys->update();
    EXPECT_TRUE(is(KtKey::SPACE, JR));
    keys->update();
    EXPECT_TRUE(is(KtKey::SPACE, R));
}

TEST_F(KtKeyboardTest, AStateSwitchMakesHeldKeysJustReleasedOnlyWhenAsked) {
    InputFrontEnd inputs;
    inputs.add(keys);
    down(KtKey::LEFT);
    inputs.update();
    // The second update is what takes the key from just pressed to pressed.
    inputs.update();
    ASSERT_TRUE(is(KtKey::LEFT, P));

    inputs.resetOnStateSwitch = false;
    inputs.onStateSwitch();
    inputs.update();
    EXPECT_TRUE(is(KtKey::LEFT, P));

    inputs.resetOnStateSwitch = true;
    inputs.onStateSwitch();
    // The reset has made the key just released, and this update keeps it so; only the next one
    // ends it.
    inputs.update(); // the new state's first step
    EXPECT_TRUE(is(KtKey::LEFT, JR));
    inputs.update();
    EXPECT_TRUE(is(KtKey::LEFT, R));
    EXPECT_FALSE(is(KtKey::LEFT, JR));
}

TEST_F(KtKeyboardTest, FocusLossReleasesLikeAReset) {
    down(KtKey::Z);
    keys->update();
    keys->onFocusLost();
    keys->update();
    EXPECT_TRUE(is(KtKey::Z, JR));
    // Getting the focus back does not press the key again or cut its release short.
    keys->onFocus();
    EXPECT_TRUE(is(KtKey::Z, JR));
}

TEST_F(KtKeyboardTest, ChecksOfAnyNoneAndStrangers) {
    keys->update();
    EXPECT_FALSE(is(KtKey::ANY, JP));
    // NONE asks whether no key has the status, which is true before the first press.
    EXPECT_TRUE(is(KtKey::NONE, JP));
    down(KtKey::B);
    keys->update();
    EXPECT_TRUE(is(KtKey::ANY, JP));
    EXPECT_EQ(is(KtKey::ANY, JP), keys->justPressed->get_ANY());
    EXPECT_FALSE(is(KtKey::NONE, P));
    EXPECT_TRUE(is(KtKey::ANY, R)); // the 98 others are up
    EXPECT_FALSE(is(300, P));
    // 7 matches no status. NONE gives false here as ANY does, so it is not simply the opposite of
    // ANY.
    EXPECT_FALSE(is(KtKey::B, 7));
    EXPECT_FALSE(is(KtKey::ANY, 7));
    EXPECT_FALSE(is(KtKey::NONE, 7));
}

TEST_F(KtKeyboardTest, KeyArrays) {
    EXPECT_FALSE(keys->checkKeyArrayState(std::vector<int>{}, JR));
    // A null list is accepted like an empty one, and neither matches.
    EXPECT_FALSE(keys->checkKeyArrayState(nullptr, JR));
    const std::vector<int> mute = {KtKey::ZERO, KtKey::NUMPADZERO};
    down(KtKey::NUMPADZERO);
    up(KtKey::NUMPADZERO);
    EXPECT_TRUE(keys->checkKeyArrayState(&mute, JR)); // at once, before the step
    keys->update();
    // One match in the list is enough: ZERO was not touched, NUMPADZERO was just released.
    EXPECT_TRUE(keys->checkKeyArrayState(mute, JR));
    keys->update();
    EXPECT_FALSE(keys->checkKeyArrayState(mute, JR));
    EXPECT_TRUE(keys->checkKeyArrayState(mute, R));
}

TEST_F(KtKeyboardTest, DisabledKeysChangeNothingButListedKeysAreStillStopped) {
    // Disabling keeps events from changing keys, but the list of keys to stop is still honoured. Q
    // is not in that list, so its event travels on.
    keys->enabled = false;
    keys->preventDefaultKeys = {KtKey::TAB};
    auto tab = send(true, KtKey::TAB);
    auto other = send(true, KtKey::Q);
    EXPECT_TRUE(tab.immediatePropagationStopped());
    EXPECT_FALSE(other.propagationStopped());
    EXPECT_TRUE(is(KtKey::TAB, R));
    EXPECT_TRUE(is(KtKey::Q, R));
    keys->enabled = true;
    down(KtKey::Q);
    // Read before an update, since the event alone sets the status.
    EXPECT_EQ(keys->getKey(KtKey::Q)->current, JP);
}

TEST_F(KtKeyboardTest, CodesWithoutAKeyChangeNothing) {
    down(0);
    down(500);
    // The explicit 0 replaces the character 'e' that typed would give, and the pair (0, 69) is
    // corrected to no key at all.
    down(69, 0); // corrected to NONE
    keys->update();
    EXPECT_TRUE(keys->pressed->get_NONE());
}

TEST_F(KtKeyboardTest, ALetterWithCtrlAndNoCharacterIsNeverAFunctionKey) {
    // (0, 80) is F1 and (0, 65) END without Ctrl; with Ctrl they are P and A.
    send(true, KtKey::P, 0, true);
    send(true, KtKey::A, 0, true);
    send(true, KtKey::E, 0, true);
    keys->update();
    EXPECT_TRUE(is(KtKey::P, JP));
    EXPECT_TRUE(is(KtKey::A, JP));
    EXPECT_TRUE(is(KtKey::E, JP));
    EXPECT_FALSE(is(KtKey::F1, P));
    EXPECT_FALSE(is(KtKey::END, P));
    // The same key code and character without Ctrl go through the correction table again and press
    // F1.
    send(true, KtKey::P, 0, false);
    EXPECT_TRUE(is(KtKey::F1, JP));
}

TEST_F(KtKeyboardTest, DestroyStopsListeningToTheStage) {
    ASSERT_TRUE(stage->hasEventListener(platform::KeyboardEvent::KEY_DOWN));
    keys->destroy();
    EXPECT_FALSE(stage->hasEventListener(platform::KeyboardEvent::KEY_DOWN));
    EXPECT_FALSE(stage->hasEventListener(platform::KeyboardEvent::KEY_UP));
    down(KtKey::A); // nothing left to change, nothing to fail
    // Updates, resets and checks must still work after the end. The list of inputs is empty by
    // then, so even ANY released, true on a fresh keyboard, is false.
    keys->update();
    keys->reset();
    EXPECT_FALSE(is(KtKey::A, P));
    EXPECT_FALSE(is(KtKey::ANY, R));
    EXPECT_TRUE(keys->keyListArray().empty());
    // A second destroy has to be harmless.
    keys->destroy();
}

TEST_F(KtKeyboardTest, AKeyboardDroppedWithoutDestroyLeavesNoListener) {
    // This resets the shared pointer, not the keys: the test gives up its reference without
    // calling destroy. The event sent below would reach a dead keyboard if its listeners were
    // still on the stage.
    keys.reset();
    EXPECT_FALSE(stage->hasEventListener(platform::KeyboardEvent::KEY_DOWN));
    down(KtKey::A);
}
