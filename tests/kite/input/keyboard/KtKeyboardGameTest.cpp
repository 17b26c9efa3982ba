#include "kite/input/KtInputStatus.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/system/frontEnds/InputFrontEnd.h"

#include "kite/KtSubState.h"

#include "../InputGameFixture.h"
#include "KeyStatuses.h"

#include <vector>

using namespace kite;

namespace {

// Notes how the state sees the A key in each of its updates.
class WatchingState : public KtState {
public:
    std::vector<int>* seen = nullptr;
    void update(double elapsed) override {
        KtInput* a = KtG::keys->getKey(KtKey::A);
        seen->push_back(a->current);
        KtState::update(elapsed);
    }
};

class KtKeyboardGameTest : public InputGameFixture {
public:
    // The state of A in the first step after a substate opened over the
    // state in which A was pressed.
    int afterSubstate(bool persistent) {
        auto parent = watcher(first);
        parent->persistentUpdate = persistent;
        game->_requestedState = parent;
        frame();
        keyEvent(true, KtKey::A, 'a');
        frame();
        frame();
        parent->openSubState(make<KtSubState>());
        frame(); // opens after the parent's update
        frame();
        return KtG::keys->getKey(KtKey::A)->current;
    }

protected:
    std::vector<int> first, second;

    std::shared_ptr<WatchingState> watcher(std::vector<int>& into) {
        auto s = make<WatchingState>();
        s->seen = &into;
        return s;
    }
    void holdAAcrossASwitch() {
        game->_requestedState = watcher(first);
        frame();
        keyEvent(true, KtKey::A, 'a');
        frame();
        frame();
        KtG::switchState(watcher(second));
        frame(); // the switch, then the new state's first update
        frame();
    }
};

using keyboard_test::JP, keyboard_test::P, keyboard_test::JR, keyboard_test::R;

} // namespace

TEST_F(KtKeyboardGameTest, AHeldKeyReadsJustReleasedInTheNewState) {
    startGame();
    holdAAcrossASwitch();
    EXPECT_EQ(first, (std::vector<int>{R, JP, P}));
    EXPECT_EQ(second, (std::vector<int>{JR, R}));
}

TEST_F(KtKeyboardGameTest, WithoutResetOnStateSwitchItStaysPressed) {
    startGame();
    KtG::inputs->resetOnStateSwitch = false;
    holdAAcrossASwitch();
    EXPECT_EQ(second, (std::vector<int>{P, P}));
}

TEST_F(KtKeyboardGameTest, TheGameKeyboardListensToTheApplicationStage) {
    startGame();
    keyEvent(true, KtKey::SPACE, ' ');
    frame();
    EXPECT_TRUE(KtG::keys->checkStatus(KtKey::SPACE, JP));
    EXPECT_TRUE(KtG::keys->justPressed->get_ANY());
}

// A substate over a frozen parent starts with the keys released; over a
// parent that keeps updating, held keys stay held.
TEST_F(KtKeyboardGameTest, OpeningASubstateOverAFrozenParentReleasesTheKeys) {
    startGame();
    EXPECT_EQ(afterSubstate(false), JR);
}

TEST_F(KtKeyboardGameTest, OpeningASubstateOverAnUpdatingParentKeepsThemHeld) {
    startGame();
    EXPECT_EQ(afterSubstate(true), P);
}
