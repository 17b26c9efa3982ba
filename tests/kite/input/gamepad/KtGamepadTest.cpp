/*
 * Runs a gamepad against a fake device whose control values the tests set by hand. On update() the
 * readings become button states, which go from released through just pressed to pressed and back
 * through just released. The input lists such as pressed and justReleased translate an input id
 * through the mapping to a raw id and test that button's state. Analog values skip this step and
 * are read from the device when asked for, so those checks need no update(). The sticks are shared
 * statics, which is why the fixture resets them around every test.
 */
#include "kite/input/gamepad/FakeGameInput.h"

#include "kite/KtMake.h"
#include "kite/KtStatics.h"
#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "kite/input/gamepad/id/WiiRemoteID.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/gamepad/mappings/PS4Mapping.h"
#include "kite/input/gamepad/mappings/WiiRemoteMapping.h"
#include "kite/input/gamepad/mappings/XInputMapping.h"

#include <gtest/gtest.h>

using namespace kite;
using kite::test::FakeGameInputDevice;
using ID = KtGamepadInputID;

namespace {

// Raw ids of the platform's controls.
using kite::test::LX, kite::test::LY, kite::test::RX, kite::test::RY;
// These match what the XInput mapping gives for LEFT_TRIGGER and A, so setting control 6 on the
// device reads back through get_A().
constexpr int LT = 4, BUTTON_A = 6;

class KtGamepadTest : public ::testing::Test {
protected:
    void SetUp() override { initStatics(); }
    void TearDown() override { initStatics(); }

    // Binds the fixture's device straight to the gamepad, bypassing the manager. The manager
    // pointer is empty, so no global dead zone applies. Without a model the gamepad falls back to
    // XInput, and the name of the device plays no part.
    KtGamepadPtr pad(std::optional<KtGamepadModel> model = std::nullopt) {
        auto gamepad = make<KtGamepad>(0, std::weak_ptr<KtGamepadManager>(), model);
        // A disabled device reads as 0 everywhere, so it has to be enabled before a test sets
        // values.
        device->setEnabled(true);
        gamepad->_device = device;
        return gamepad;
    }

    // Shared by all gamepads that one test makes with pad(). The fixture is built anew for every
    // test, so values never carry over.
    std::shared_ptr<FakeGameInputDevice> device = std::make_shared<FakeGameInputDevice>("Xbox 360 Controller");
};

int state(const KtGamepadPtr& gamepad, int rawID) {
    // findButton only looks and may return null, whereas getButton creates a missing button for a
    // valid raw id. Using the former keeps this helper from changing what it inspects.
    KtGamepadButtonPtr button = gamepad->findButton(rawID);
    // -99 marks a missing button, so that a comparison fails with a readable number instead of
    // dereferencing null.
    return button ? button->current : -99;
}

} // namespace

TEST_F(KtGamepadTest, ConstructionDefaults) {
    auto gamepad = make<KtGamepad>(3, std::weak_ptr<KtGamepadManager>(), std::nullopt);
    EXPECT_EQ(gamepad->id, 3);
    EXPECT_EQ(gamepad->get_model(), KtGamepadModel::XINPUT);
    EXPECT_EQ(gamepad->detectedModel, KtGamepadModel::XINPUT);
    EXPECT_TRUE(std::dynamic_pointer_cast<XInputMapping>(gamepad->mapping));
    EXPECT_TRUE(gamepad->connected);
    EXPECT_EQ(gamepad->get_attachment(), KtGamepadAttachment::NONE);
    EXPECT_EQ(gamepad->get_deadZone(), 0.15);
    EXPECT_EQ(gamepad->deadZoneMode, KtGamepadDeadZoneMode::INDEPENDENT_AXES);
    EXPECT_EQ(gamepad->pressed.status, KtInputStatus::PRESSED);
    EXPECT_EQ(gamepad->released.status, KtInputStatus::RELEASED);
    EXPECT_EQ(gamepad->justPressed.status, KtInputStatus::JUST_PRESSED);
    EXPECT_EQ(gamepad->justReleased.status, KtInputStatus::JUST_RELEASED);
    // The analog lists reuse the button states: "just moved" is an axis whose button has just been
    // pressed, that is, has just left the dead zone.
    EXPECT_EQ(gamepad->analog.justMoved.status, KtInputStatus::JUST_PRESSED);
    EXPECT_EQ(gamepad->analog.justReleased.status, KtInputStatus::JUST_RELEASED);
    // The list refers back to its gamepad by plain pointer and does not keep it alive.
    EXPECT_EQ(gamepad->pressed.gamepad, gamepad.get());
    // Buttons appear with the first update() on a bound device, not at construction.
    EXPECT_TRUE(gamepad->buttons.empty());
}

TEST_F(KtGamepadTest, UnknownModelUsesXInputMappingAndKeepsDetectedModel) {
    auto gamepad = pad(KtGamepadModel::UNKNOWN);
    EXPECT_EQ(gamepad->detectedModel, KtGamepadModel::UNKNOWN);
    EXPECT_TRUE(std::dynamic_pointer_cast<XInputMapping>(gamepad->mapping));
    // set_model() swaps the model and the mapping, but detectedModel keeps what the constructor
    // was given.
    gamepad->set_model(KtGamepadModel::PS4);
    EXPECT_EQ(gamepad->get_model(), KtGamepadModel::PS4);
    EXPECT_EQ(gamepad->detectedModel, KtGamepadModel::UNKNOWN);
    EXPECT_TRUE(std::dynamic_pointer_cast<PS4Mapping>(gamepad->mapping));
}

TEST_F(KtGamepadTest, ButtonPressedForOneJustStepThenHeldThenJustReleased) {
    auto gamepad = pad();
    device->set(BUTTON_A, 1);
    // One update() is one step. A value that stays at 1 is JUST_PRESSED for exactly one step, and
    // the next call turns it into PRESSED.
    gamepad->update();
    EXPECT_EQ(state(gamepad, BUTTON_A), KtInputStatus::JUST_PRESSED);
    EXPECT_TRUE(gamepad->justPressed.get_A());
    // A button that was just pressed also counts as pressed, and further down one that was just
    // released also counts as released.
    EXPECT_TRUE(gamepad->pressed.get_A());
    gamepad->update();
    EXPECT_EQ(state(gamepad, BUTTON_A), KtInputStatus::PRESSED);
    EXPECT_FALSE(gamepad->justPressed.get_A());
    device->set(BUTTON_A, 0);
    gamepad->update();
    EXPECT_TRUE(gamepad->justReleased.get_A());
    EXPECT_TRUE(gamepad->released.get_A());
    gamepad->update();
    EXPECT_EQ(state(gamepad, BUTTON_A), KtInputStatus::RELEASED);
    EXPECT_FALSE(gamepad->justReleased.get_A());
    EXPECT_EQ(gamepad->findButton(BUTTON_A)->value, 0);
}

TEST_F(KtGamepadTest, DeadZoneBoundaryNeitherPressesNorReleases) {
    auto gamepad = pad();
    // Exactly on the dead zone of 0.15 nothing changes: a released trigger stays released here,
    // and after 0.16 has pressed it, a return to 0.15 leaves it held. Pressing needs a magnitude
    // above the limit and releasing one below it.
    device->set(LT, 0.15);
    gamepad->update();
    EXPECT_EQ(state(gamepad, LT), KtInputStatus::RELEASED);
    device->set(LT, 0.16);
    gamepad->update();
    EXPECT_EQ(state(gamepad, LT), KtInputStatus::JUST_PRESSED);
    device->set(LT, 0.15);
    gamepad->update();
    EXPECT_EQ(state(gamepad, LT), KtInputStatus::PRESSED);
    device->set(LT, -0.2);  // magnitude counts
    gamepad->update();
    EXPECT_EQ(state(gamepad, LT), KtInputStatus::PRESSED);
}

TEST_F(KtGamepadTest, StickDirectionsAsDigitalButtons) {
    auto gamepad = pad();
    // Taken from the stick instead of written out, because direction ids belong to the stick and
    // lie beyond the device's own controls.
    const int right = XInputID::LEFT_ANALOG_STICK->rawRight;
    const int left = XInputID::LEFT_ANALOG_STICK->rawLeft;
    // 0.4 is well outside the dead zone of 0.15 but presses no direction, because directions have
    // their own threshold of 0.5.
    device->set(LX, 0.4);
    gamepad->update();
    EXPECT_FALSE(gamepad->pressed.get_LEFT_STICK_RIGHT());
    device->set(LX, 0.6);
    gamepad->update();
    EXPECT_EQ(state(gamepad, right), KtInputStatus::JUST_PRESSED);
    EXPECT_TRUE(gamepad->justPressed.get_LEFT_STICK_RIGHT());
    gamepad->update();
    EXPECT_EQ(state(gamepad, right), KtInputStatus::PRESSED);
    device->set(LX, 0.5);  // not above the threshold
    gamepad->update();
    // Unlike the dead zone, this threshold has no neutral point: at exactly 0.5 the direction is
    // released.
    EXPECT_TRUE(gamepad->justReleased.get_LEFT_STICK_RIGHT());
    device->set(LX, 0);
    gamepad->update();
    device->set(LX, -0.7);
    gamepad->update();
    EXPECT_TRUE(gamepad->justPressed.get_LEFT_STICK_LEFT());
    EXPECT_EQ(state(gamepad, left), KtInputStatus::JUST_PRESSED);
    EXPECT_FALSE(gamepad->pressed.get_LEFT_STICK_RIGHT());

    // Negative Y is up and positive Y is down, on both sticks.
    device->set(RY, -0.9);
    gamepad->update();
    EXPECT_TRUE(gamepad->justPressed.get_RIGHT_STICK_UP());
    EXPECT_FALSE(gamepad->pressed.get_RIGHT_STICK_DOWN());
}

TEST_F(KtGamepadTest, StickDirectionJumpingAcrossRestReleasesOneAndPressesTheOther) {
    auto gamepad = pad();
    device->set(LY, 0.9);
    gamepad->update();
    EXPECT_TRUE(gamepad->pressed.get_LEFT_STICK_DOWN());
    // The stick goes from one end to the other between two updates and is never seen at rest. The
    // single update() must release the old direction as well as press the new one, or down would
    // stay held.
    device->set(LY, -0.9);
    gamepad->update();
    EXPECT_TRUE(gamepad->justReleased.get_LEFT_STICK_DOWN());
    EXPECT_TRUE(gamepad->justPressed.get_LEFT_STICK_UP());
}

TEST_F(KtGamepadTest, FlippedAxisCountsInvertedForDirectionsAndValues) {
    auto gamepad = pad(KtGamepadModel::PSVITA);
    // The Vita mapping flips this axis, so a reading of -0.8 becomes 0.8. Since positive Y is
    // down, the pressed direction is down, where an unflipped model would report up.
    device->set(LY, -0.8);
    gamepad->update();
    EXPECT_NEAR(gamepad->getAxisValue(LY), 0.8, 1e-12);
    EXPECT_TRUE(gamepad->pressed.get_LEFT_STICK_DOWN());
    EXPECT_FALSE(gamepad->pressed.get_LEFT_STICK_UP());
    EXPECT_NEAR(gamepad->analog.value.get_LEFT_STICK_Y(), 0.8, 1e-12);
    // The button keeps the device's own reading.
    EXPECT_EQ(gamepad->findButton(LY)->value, -0.8);
}

TEST_F(KtGamepadTest, OnlyAnalogStickPressesNoDirectionsButItsAxesStillCount) {
    auto gamepad = pad();
    // Changes the shared static stick, so it would affect every XInput gamepad until the statics
    // are reset.
    XInputID::LEFT_ANALOG_STICK->mode = KtAnalogToDigitalMode::ONLY_ANALOG;
    device->set(LX, 0.9);
    gamepad->update();
    EXPECT_FALSE(gamepad->pressed.get_LEFT_STICK_RIGHT());
    // The direction's button is not even created, while the axis has a button of its own, pressed
    // because 0.9 exceeds the dead zone.
    EXPECT_EQ(gamepad->findButton(XInputID::LEFT_ANALOG_STICK->rawRight), nullptr);
    EXPECT_EQ(state(gamepad, LX), KtInputStatus::JUST_PRESSED);
    EXPECT_NEAR(gamepad->analog.value.get_LEFT_STICK_X(), 0.9, 1e-12);
}

TEST_F(KtGamepadTest, DeadZoneModes) {
    auto gamepad = pad();
    device->set(LX, 0.1);
    device->set(LY, 0.12);  // length about 0.156
    // Taken one by one, 0.1 and 0.12 are both inside 0.15, so both read 0.
    EXPECT_EQ(gamepad->analog.value.get_LEFT_STICK_X(), 0);
    EXPECT_EQ(gamepad->analog.value.get_LEFT_STICK_Y(), 0);
    gamepad->deadZoneMode = KtGamepadDeadZoneMode::CIRCULAR;
    // In circular mode the stick's length decides for both axes: the root of 0.01 + 0.0144 is
    // about 0.156, above 0.15. The values then pass through unscaled. With 0.11 the length falls
    // to about 0.149 and X reads 0 again, although X itself did not change.
    EXPECT_DOUBLE_EQ(gamepad->analog.value.get_LEFT_STICK_X(), 0.1);
    EXPECT_DOUBLE_EQ(gamepad->analog.value.get_LEFT_STICK_Y(), 0.12);
    device->set(LY, 0.11);  // length about 0.149
    EXPECT_EQ(gamepad->analog.value.get_LEFT_STICK_X(), 0);

    // Triggers go per axis whatever the mode.
    device->set(LT, 0.15);
    // For analog values the limit itself still counts as rest, so 0.15 reads 0.
    EXPECT_EQ(gamepad->analog.value.get_LEFT_TRIGGER(), 0);
    device->set(LT, 0.2);
    EXPECT_DOUBLE_EQ(gamepad->analog.value.get_LEFT_TRIGGER(), 0.2);

    gamepad->deadZoneMode = KtGamepadDeadZoneMode::INDEPENDENT_AXES;
    device->set(RX, 0.3);
    // Exactly on the limit, Y reads 0 while X keeps its 0.3, which shows that the axes are judged
    // apart.
    device->set(RY, 0.15);
    EXPECT_DOUBLE_EQ(gamepad->analog.value.get_RIGHT_STICK_X(), 0.3);
    EXPECT_EQ(gamepad->analog.value.get_RIGHT_STICK_Y(), 0);
    // A mapping may have no right stick, so a null stick must read as 0.
    EXPECT_EQ(gamepad->getAnalogXAxisValue(nullptr), 0);
    EXPECT_EQ(gamepad->getAnalogAxisValueCircular(nullptr, LX), 0);
}

TEST_F(KtGamepadTest, GlobalDeadZoneOfTheManagerOverridesEveryGamepad) {
    auto input = std::make_shared<kite::test::FakeGameInput>();
    // A real manager is needed here, because gamepads from pad() have none to take a global value
    // from.
    auto manager = make<KtGamepadManager>(input);
    auto a = manager->createByID(0);
    auto b = manager->createByID(1);
    b->_deadZone = 0.2;
    manager->globalDeadZone = 0.3;
    EXPECT_EQ(a->get_deadZone(), 0.3);
    EXPECT_EQ(b->get_deadZone(), 0.3);
    // The global value hides the gamepads' own dead zones without overwriting them, so 0.15 and
    // 0.2 come back once it is cleared.
    manager->globalDeadZone.reset();
    EXPECT_EQ(a->get_deadZone(), 0.15);
    EXPECT_EQ(b->get_deadZone(), 0.2);
    manager->destroy();
}

TEST_F(KtGamepadTest, NoDeviceOrDisabledDeviceReadsNothing) {
    auto gamepad = make<KtGamepad>(0, std::weak_ptr<KtGamepadManager>(), std::nullopt);
    gamepad->update();
    EXPECT_TRUE(gamepad->buttons.empty());
    EXPECT_EQ(gamepad->getAxisValue(LX), 0);

    auto bound = pad();
    device->set(LX, 0.9);
    EXPECT_DOUBLE_EQ(bound->getAxisValue(LX), 0.9);
    // The device still holds 0.9. The enabled flag is looked at on every read, so no update() is
    // needed for the value to drop to 0.
    device->setEnabled(false);
    EXPECT_EQ(bound->getAxisValue(LX), 0);
    EXPECT_EQ(bound->getAxisValue(-1), 0);
    EXPECT_EQ(bound->getAxisValue(21), 0);
    EXPECT_EQ(bound->getAxis(ID::GUIDE), 0);  // XInput has no guide
}

TEST_F(KtGamepadTest, RawIdsOutsideTheControlsFindNoButtonAndGrowNothing) {
    auto gamepad = pad();
    gamepad->update();
    const std::size_t size = gamepad->buttons.size();
    // The first update() makes one button for each of the device's 21 controls, with raw ids 0 to
    // 20.
    EXPECT_EQ(size, 21u);
    for (int raw : {-1, -5, 16777234, 21 + 100}) {
        EXPECT_EQ(gamepad->getButton(raw), nullptr) << raw;
        EXPECT_FALSE(gamepad->pressed.checkRaw(raw)) << raw;
        // An id without a button is neither pressed nor released, so released must not be taken as
        // the opposite of pressed.
        EXPECT_FALSE(gamepad->released.checkRaw(raw)) << raw;
    }
    EXPECT_EQ(gamepad->buttons.size(), size);

    // The tables that hold such ids answer "not held" without growing.
    gamepad->set_model(KtGamepadModel::OUYA);
    // OUYA maps GUIDE to 16777234 and Logitech maps it to -5. Creating buttons up to the first
    // number would take a huge amount of memory, and the second cannot be an index.
    EXPECT_FALSE(gamepad->pressed.get_GUIDE());
    EXPECT_FALSE(gamepad->released.get_GUIDE());
    gamepad->set_model(KtGamepadModel::LOGITECH);
    EXPECT_FALSE(gamepad->pressed.get_GUIDE());
    gamepad->update();
    EXPECT_EQ(gamepad->buttons.size(), size);

    // Stick directions are valid although no control has them.
    gamepad->set_model(KtGamepadModel::XINPUT);
    // The XInput left stick's up direction is 21, just past the last control, and getButton
    // creates its button on demand.
    EXPECT_NE(gamepad->getButton(XInputID::LEFT_ANALOG_STICK->rawUp), nullptr);
}

TEST_F(KtGamepadTest, ResetAndDestroy) {
    auto gamepad = pad();
    device->set(BUTTON_A, 1);
    gamepad->update();
    // Reset puts the state back to released without reading the device, on which A is still held.
    gamepad->reset();
    EXPECT_EQ(state(gamepad, BUTTON_A), KtInputStatus::RELEASED);
    EXPECT_EQ(gamepad->findButton(BUTTON_A)->value, 1);  // reset keeps the value

    gamepad->destroy();
    EXPECT_FALSE(gamepad->connected);
    EXPECT_TRUE(gamepad->buttons.empty());
    EXPECT_EQ(gamepad->_device, nullptr);
    gamepad->update();  // safe to touch
    // After destroy() the lists remain usable and answer false, since there are no buttons left to
    // find.
    EXPECT_FALSE(gamepad->pressed.get_A());
    EXPECT_FALSE(gamepad->pressed.get_ANY());
}

TEST_F(KtGamepadTest, WiiRemoteDirectionPadWorksWithoutAnAttachment) {
    auto gamepad = pad(KtGamepadModel::WII_REMOTE);
    EXPECT_EQ(gamepad->mapping->leftStick, WiiRemoteID::REMOTE_DPAD);
    // Without an attachment the remote's pad acts as the left stick. Full deflection to -1 presses
    // the stick's up direction, raw id 22, which is also what DPAD_UP maps to in this state.
    device->set(LY, -1);
    gamepad->update();
    EXPECT_TRUE(gamepad->justPressed.get_DPAD_UP());
    // ONLY_DIGITAL still reads the axis value.
    EXPECT_EQ(gamepad->analog.value.get_LEFT_STICK_Y(), -1);
}

TEST_F(KtGamepadTest, AttachmentGivenAtConstructionOrLaterReachesTheMapping) {
    auto gamepad = make<KtGamepad>(0, std::weak_ptr<KtGamepadManager>(), KtGamepadModel::WII_REMOTE,
                                   KtGamepadAttachment::WII_NUNCHUCK);
    EXPECT_EQ(gamepad->mapping->get_attachment(), KtGamepadAttachment::WII_NUNCHUCK);
    // A is 9 with a nunchuk and 10 with a classic controller, so the two numbers show which table
    // is in use.
    EXPECT_EQ(gamepad->mapping->getRawID(ID::A), 9);
    gamepad->set_attachment(KtGamepadAttachment::WII_CLASSIC_CONTROLLER);
    EXPECT_EQ(gamepad->mapping->getRawID(ID::A), 10);
    EXPECT_EQ(gamepad->mapping->rightStick, WiiRemoteID::RIGHT_ANALOG_STICK);
    // A new model means a new mapping, and the gamepad must hand its current attachment on to it,
    // or the Mayflash mapping would start with NONE.
    gamepad->set_model(KtGamepadModel::MAYFLASH_WII_REMOTE);
    EXPECT_EQ(gamepad->mapping->get_attachment(), KtGamepadAttachment::WII_CLASSIC_CONTROLLER);
}

TEST_F(KtGamepadTest, AnyButton) {
    auto gamepad = pad();
    gamepad->update();
    EXPECT_FALSE(gamepad->pressed.get_ANY());
    // One released button is enough for released ANY, so it is true on an untouched pad.
    EXPECT_TRUE(gamepad->released.get_ANY());
    // 6 + 3 is 9, the raw id of Y in the XInput mapping.
    device->set(BUTTON_A + 3, 1);
    gamepad->update();
    EXPECT_TRUE(gamepad->pressed.get_ANY());
    EXPECT_TRUE(gamepad->justPressed.get_ANY());
    EXPECT_TRUE(gamepad->pressed.get_Y());
}
