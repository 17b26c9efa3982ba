/*
 * Drives the volume and mute keys through a running game, from key events to the sound front end's
 * state. A tap presses, runs one step and releases, and the test then runs another step in which
 * the release takes effect. The volume handler records each value it is told, so the tests can
 * check the reports as well as the state.
 */
#include "kite/system/frontEnds/SoundFrontEnd.h"

#include "kite/input/keyboard/KtKey.h"

#include "../../input/InputGameFixture.h"

#include <vector>

using namespace kite;

namespace {

// The volume keys act in the step after their release, read from KtG::keys.
class SoundFrontEndKeysTest : public InputGameFixture {
protected:
    std::vector<double> told;

    void SetUp() override {
        InputGameFixture::SetUp();
        // The game has to be running before the handler is set, because the handler belongs to the
        // front end in KtG::sound.
        startGame();
        KtG::sound->volumeHandler = [this](double v) { told.push_back(v); };
        frame();
    }
    // Presses all the keys, lets one step see them, then releases them all. No step runs after the
    // release, so the caller has to call frame() before the keys act. Keys given together are
    // released for the same step.
    void tap(std::initializer_list<int> codes) {
        for (int c : codes) keyEvent(true, c, charOf(c));
        frame();
        for (int c : codes) keyEvent(false, c, charOf(c));
    }
    // Gives the character sent along with a key code. The PLUS key sends '=', its character
    // without shift, and keys not listed send 0.
    static uint32_t charOf(int code) {
        switch (code) {
        case KtKey::ZERO: case KtKey::NUMPADZERO: return '0';
        case KtKey::MINUS: case KtKey::NUMPADMINUS: return '-';
        case KtKey::PLUS: return '=';
        case KtKey::NUMPADPLUS: return '+';
        default: return 0;
        }
    }
};

} // namespace

TEST_F(SoundFrontEndKeysTest, TheDefaultKeyArrays) {
    EXPECT_EQ(KtG::sound->volumeUpKeys, (std::vector<int>{187, 107}));
    EXPECT_EQ(KtG::sound->volumeDownKeys, (std::vector<int>{189, 109}));
    EXPECT_EQ(KtG::sound->muteKeys, (std::vector<int>{48, 96}));
}

TEST_F(SoundFrontEndKeysTest, EachKeyActsOnceInTheStepAfterItsRelease) {
    tap({KtKey::MINUS});
    EXPECT_DOUBLE_EQ(KtG::sound->get_volume(), 1.0); // not yet: the release is seen next step
    frame();
    EXPECT_DOUBLE_EQ(KtG::sound->get_volume(), 0.9);
    // A further step without a new release must not lower the volume again.
    frame();
    EXPECT_DOUBLE_EQ(KtG::sound->get_volume(), 0.9);
    tap({KtKey::NUMPADMINUS});
    frame();
    EXPECT_DOUBLE_EQ(KtG::sound->get_volume(), 0.8);
    tap({KtKey::NUMPADPLUS});
    frame();
    EXPECT_DOUBLE_EQ(KtG::sound->get_volume(), 0.9);
    tap({KtKey::ZERO});
    frame();
    EXPECT_TRUE(KtG::sound->muted);
    tap({KtKey::NUMPADZERO});
    frame();
    EXPECT_FALSE(KtG::sound->muted);
    tap({KtKey::ZERO});
    frame();
    tap({KtKey::PLUS}); // a volume key unmutes
    frame();
    EXPECT_FALSE(KtG::sound->muted);
    EXPECT_DOUBLE_EQ(KtG::sound->get_volume(), 1.0);
    // Muting is reported as 0 and unmuting as the kept volume of 0.9. The last tap both unmutes
    // and raises the volume, yet makes a single report of 1.0.
    EXPECT_EQ(told, (std::vector<double>{0.9, 0.8, 0.9, 0, 0.9, 0, 1.0}));
}

TEST_F(SoundFrontEndKeysTest, OneActionPerStepMuteFirstThenUp) {
    KtG::sound->set_volume(0.5);
    // Both keys are released for the same step, but only the increase happens: 0.5 becomes 0.6.
    // With ZERO added below, muting comes first and the volume stays at 0.6.
    tap({KtKey::PLUS, KtKey::MINUS});
    frame();
    EXPECT_DOUBLE_EQ(KtG::sound->get_volume(), 0.6);
    tap({KtKey::PLUS, KtKey::MINUS, KtKey::ZERO});
    frame();
    EXPECT_TRUE(KtG::sound->muted);
    EXPECT_DOUBLE_EQ(KtG::sound->get_volume(), 0.6);
}

TEST_F(SoundFrontEndKeysTest, TheVolumeStaysWithinZeroAndOne) {
    // Twelve steps of 0.1 down from 1.0 would end at -0.2 without the lower limit.
    for (int i = 0; i < 12; ++i) {
        tap({KtKey::MINUS});
        frame();
    }
    EXPECT_GE(KtG::sound->get_volume(), 0.0);
    // Leaves room for rounding, because 0.1 has no exact binary form.
    EXPECT_LT(KtG::sound->get_volume(), 1e-9);
    EXPECT_EQ(KtG::sound->set_volume(3), 1.0);
    EXPECT_EQ(KtG::sound->set_volume(-1), 0.0);
}

TEST_F(SoundFrontEndKeysTest, ReplacedKeyArraysAreTheOnesRead) {
    KtG::sound->volumeUpKeys = {KtKey::U};
    tap({KtKey::PLUS});
    frame();
    EXPECT_DOUBLE_EQ(KtG::sound->get_volume(), 1.0);
    KtG::sound->set_volume(0.5);
    // Release, press and release all arrive before one step. They still count as a single action,
    // so 0.5 rises to 0.6 and not further.
    keyEvent(false, KtKey::U, 'u');
    keyEvent(true, KtKey::U, 'u');
    keyEvent(false, KtKey::U, 'u');
    frame();
    EXPECT_DOUBLE_EQ(KtG::sound->get_volume(), 0.6);
}
