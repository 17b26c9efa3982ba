/*
 * Checks the lists through which game code reads a KtGamepad: buttons, analog values and movement,
 * motion and pointer. A gamepad is built without a manager and bound by hand to a fake device.
 * Tests set raw control values on the device and call update() for a step, after which the lists
 * translate named inputs to raw ids through the gamepad's current model. Analog, motion and
 * pointer values can be read without a step.
 */
#include "kite/input/gamepad/FakeGameInput.h"

#include "kite/KtMake.h"
#include "kite/KtStatics.h"
#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadInputID.h"

#include <gtest/gtest.h>

using namespace kite;
using kite::test::FakeGameInputDevice;
using ID = KtGamepadInputID;

namespace {

using kite::test::LX, kite::test::LY, kite::test::RX, kite::test::RY;

class KtGamepadListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        initStatics();
        // The empty weak pointer means this gamepad has no manager, so nothing but the test itself
        // updates it.
        gamepad = make<KtGamepad>(0, std::weak_ptr<KtGamepadManager>(), KtGamepadModel::XINPUT);
        // A fake device reads 0 on every control until it is enabled, so without this line the
        // sticks and buttons would seem at rest.
        device->setEnabled(true);
        gamepad->_device = device;
    }
    void TearDown() override { initStatics(); }

    std::shared_ptr<FakeGameInputDevice> device = std::make_shared<FakeGameInputDevice>("pad");
    KtGamepadPtr gamepad;
};

} // namespace

TEST_F(KtGamepadListsTest, StickPushedFromRestIsJustMovedForOneStep) {
    device->set(LX, 0.8);
    gamepad->update();
    // This refers to the gamepad's own list, so after the next update() the same reference answers
    // for the new step.
    const KtGamepadAnalogStateList& moved = gamepad->analog.justMoved;
    EXPECT_TRUE(moved.get_LEFT_STICK_X());
    EXPECT_TRUE(moved.get_LEFT_STICK());
    EXPECT_FALSE(moved.get_LEFT_STICK_Y());
    EXPECT_FALSE(moved.get_RIGHT_STICK());
    gamepad->update();
    EXPECT_FALSE(moved.get_LEFT_STICK_X());
    EXPECT_FALSE(moved.get_LEFT_STICK());
}

TEST_F(KtGamepadListsTest, MovingOnFromADeflectedStickIsNotJustMoved) {
    device->set(LX, 0.8);
    gamepad->update();
    gamepad->update();
    device->set(LY, -0.8);
    gamepad->update();
    // y has just left rest, but x was already out, so the stick as a whole was moving before. A
    // negative value counts as movement just as a positive one does.
    EXPECT_TRUE(gamepad->analog.justMoved.get_LEFT_STICK_Y());
    EXPECT_FALSE(gamepad->analog.justMoved.get_LEFT_STICK());
}

// The whole stick counts as just moved when neither axis was out before, even if both leave rest
// in the same step.
TEST_F(KtGamepadListsTest, BothAxesLeavingRestTogetherIsJustMoved) {
    device->set(RX, 0.5);
    device->set(RY, 0.5);
    gamepad->update();
    EXPECT_TRUE(gamepad->analog.justMoved.get_RIGHT_STICK());
    EXPECT_TRUE(gamepad->analog.justMoved.get_RIGHT_STICK_X());
    EXPECT_TRUE(gamepad->analog.justMoved.get_RIGHT_STICK_Y());
}

TEST_F(KtGamepadListsTest, WholeStickBackInTheDeadZoneIsJustReleased) {
    device->set(LX, 0.8);
    device->set(LY, 0.8);
    gamepad->update();
    gamepad->update();
    device->set(LX, 0);
    gamepad->update();
    // x just released while y still out: the stick as a whole is not.
    EXPECT_TRUE(gamepad->analog.justReleased.get_LEFT_STICK_X());
    EXPECT_FALSE(gamepad->analog.justReleased.get_LEFT_STICK());
    // x came back a step earlier, so the stick is released as a whole only when y, the last axis
    // still out, returns too.
    device->set(LY, 0);
    gamepad->update();
    EXPECT_TRUE(gamepad->analog.justReleased.get_LEFT_STICK());
    gamepad->update();
    EXPECT_FALSE(gamepad->analog.justReleased.get_LEFT_STICK());
}

TEST_F(KtGamepadListsTest, ModelWithoutRightStickAnswersNothingForIt) {
    gamepad->set_model(KtGamepadModel::SWITCH_JOYCON_LEFT);
    // Raw axes 2 and 3 do carry values here; the model has no right stick to map to them, so the
    // lists answer false or 0.
    device->set(RX, 0.9);
    device->set(RY, 0.9);
    gamepad->update();
    EXPECT_FALSE(gamepad->analog.justMoved.get_RIGHT_STICK());
    EXPECT_FALSE(gamepad->analog.justMoved.get_RIGHT_STICK_X());
    EXPECT_FALSE(gamepad->analog.justReleased.get_RIGHT_STICK_Y());
    EXPECT_EQ(gamepad->analog.value.get_RIGHT_STICK_X(), 0);
    EXPECT_EQ(gamepad->analog.value.get_RIGHT_STICK_Y(), 0);
}

TEST_F(KtGamepadListsTest, CheckRawOutsideTheButtonsIsFalse) {
    gamepad->update();
    const KtGamepadAnalogStateList& moved = gamepad->analog.justMoved;
    // RELEASED is asked for on purpose: an id with no button behind it matches no state, not even
    // the resting one. Raw 0 does have a button, and since nothing was pushed it is released.
    EXPECT_FALSE(moved.checkRaw(-1, KtInputStatus::RELEASED));
    EXPECT_FALSE(moved.checkRaw(500, KtInputStatus::RELEASED));
    EXPECT_TRUE(moved.checkRaw(LX, KtInputStatus::RELEASED));
}

TEST_F(KtGamepadListsTest, MotionAndPointerNeedSupport) {
    // The Wii remote alone has tilt on raw 2 and 3.
    gamepad->set_model(KtGamepadModel::WII_REMOTE);
    device->set(RX, 0.6);
    device->set(RY, -0.4);
    // No update() runs in this test, so these values come from the device at the moment of the
    // call.
    EXPECT_TRUE(gamepad->motion.get_isSupported());
    EXPECT_DOUBLE_EQ(gamepad->motion.get_TILT_PITCH(), 0.6);
    EXPECT_DOUBLE_EQ(gamepad->motion.get_TILT_ROLL(), -0.4);

    // Mayflash with a nunchuk has a pointer on 2 and 3 but no motion.
    gamepad->set_model(KtGamepadModel::MAYFLASH_WII_REMOTE);
    // The nunchuk matters here: with this attachment the values set above on raw 2 and 3 are read
    // as the pointer instead of tilt.
    gamepad->set_attachment(KtGamepadAttachment::WII_NUNCHUCK);
    EXPECT_FALSE(gamepad->motion.get_isSupported());
    EXPECT_EQ(gamepad->motion.get_TILT_PITCH(), 0);
    EXPECT_TRUE(gamepad->pointer.get_isSupported());
    EXPECT_DOUBLE_EQ(gamepad->pointer.get_X(), 0.6);
    EXPECT_DOUBLE_EQ(gamepad->pointer.get_Y(), -0.4);
    EXPECT_DOUBLE_EQ(gamepad->analog.value.get_POINTER_X(), 0.6);

    // The value list reads the pointer axis whether supported or not.
    auto plain = make<KtGamepad>(1, std::weak_ptr<KtGamepadManager>(), KtGamepadModel::WII_REMOTE,
                                 KtGamepadAttachment::WII_NUNCHUCK);
    auto other = std::make_shared<FakeGameInputDevice>("pad");
    other->setEnabled(true);
    // This device is left at rest, with its controls at 0.
    plain->_device = other;
    EXPECT_FALSE(plain->pointer.get_isSupported());
    EXPECT_EQ(plain->pointer.get_X(), 0);
    EXPECT_EQ(plain->analog.value.get_POINTER_X(), 0);  // the Wii table has no pointer
}

TEST_F(KtGamepadListsTest, ListsFollowAModelChangeAtOnce) {
    device->set(6, 1);  // raw 6: A on XInput, the left trigger on Logitech
    gamepad->update();
    EXPECT_TRUE(gamepad->pressed.get_A());
    gamepad->set_model(KtGamepadModel::LOGITECH);
    // There is no update() after set_model(). The pressed state is kept by raw id and survives the
    // change; only the name that leads to raw 6 differs, so A turns false and LEFT_TRIGGER true.
    EXPECT_FALSE(gamepad->pressed.get_A());
    EXPECT_TRUE(gamepad->pressed.get_LEFT_TRIGGER());
    EXPECT_TRUE(gamepad->pressed.check(ID::LEFT_TRIGGER));
}
