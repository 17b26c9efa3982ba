/*
 * Checks the settings of KtGamepadAnalogStick: the raw ids of its two axes, the raw ids its four
 * directions report as buttons, the digital threshold and the mode. The first tests build sticks
 * directly to show the defaults, and a table then pins the sticks shared by the pad identifier
 * classes. Those sticks are static and can be changed, so the fixture calls initStatics() before
 * and after each test.
 */
#include "kite/KtStatics.h"
#include "kite/input/gamepad/KtGamepadAnalogStick.h"
#include "kite/input/gamepad/id/LogitechID.h"
#include "kite/input/gamepad/id/MFiID.h"
#include "kite/input/gamepad/id/MayflashWiiRemoteID.h"
#include "kite/input/gamepad/id/OUYAID.h"
#include "kite/input/gamepad/id/PS4ID.h"
#include "kite/input/gamepad/id/PSVitaID.h"
#include "kite/input/gamepad/id/SwitchJoyconLeftID.h"
#include "kite/input/gamepad/id/SwitchJoyconRightID.h"
#include "kite/input/gamepad/id/SwitchProID.h"
#include "kite/input/gamepad/id/WiiRemoteID.h"
#include "kite/input/gamepad/id/XInputID.h"

#include <gtest/gtest.h>

using namespace kite;

class KtGamepadAnalogStickTest : public ::testing::Test {
protected:
    void SetUp() override { initStatics(); }
    // One test writes into a shared stick; without this call the change could leak into tests that
    // run later.
    void TearDown() override { initStatics(); }
};

TEST_F(KtGamepadAnalogStickTest, DefaultsWithoutSettings) {
    KtGamepadAnalogStick stick(0, 1);
    EXPECT_EQ(stick.x, 0);
    EXPECT_EQ(stick.y, 1);
    // -1 marks a direction that has no raw id.
    EXPECT_EQ(stick.rawUp, -1);
    EXPECT_EQ(stick.rawDown, -1);
    EXPECT_EQ(stick.rawLeft, -1);
    EXPECT_EQ(stick.rawRight, -1);
    // 0.5 is held exactly in a double, so a plain equality check is enough.
    EXPECT_EQ(stick.digitalThreshold, 0.5);
    EXPECT_EQ(stick.mode, KtAnalogToDigitalMode::BOTH);
}

// Settings are taken field by field: up and mode are given here, while the fields left unset fall
// back to the same defaults as a stick built without settings.
TEST_F(KtGamepadAnalogStickTest, UnsetSettingsKeepDefaults) {
    KtGamepadAnalogStickSettings settings;
    settings.up = 7;
    settings.mode = KtAnalogToDigitalMode::ONLY_DIGITAL;
    KtGamepadAnalogStick stick(2, 3, settings);
    EXPECT_EQ(stick.rawUp, 7);
    EXPECT_EQ(stick.rawDown, -1);
    EXPECT_EQ(stick.digitalThreshold, 0.5);
    EXPECT_EQ(stick.mode, KtAnalogToDigitalMode::ONLY_DIGITAL);
}

TEST_F(KtGamepadAnalogStickTest, SticksOfEveryIdentifierClass) {
    // After the name and stick come the x and y axis ids, then the direction ids in the order up,
    // down, left, right. On XInput the left stick reads axes 0 and 1 and reports directions as 21
    // to 24, and the right stick carries on with 25 to 28. The ranges need not be distinct within
    // a pad: both Mayflash sticks use 26 to 29. The two remote pads read axes 0 and 1 like a left
    // stick but are digital only.
    struct Case {
        const char* name;
        const KtGamepadAnalogStickPtr& stick;
        int x, y, up, down, left, right;
        double threshold;
        KtAnalogToDigitalMode mode;
    };
    const auto both = KtAnalogToDigitalMode::BOTH;
    const Case cases[] = {
        {"XInput L", XInputID::LEFT_ANALOG_STICK, 0, 1, 21, 22, 23, 24, 0.5, both},
        {"XInput R", XInputID::RIGHT_ANALOG_STICK, 2, 3, 25, 26, 27, 28, 0.5, both},
        {"PS4 L", PS4ID::LEFT_ANALOG_STICK, 0, 1, 22, 23, 24, 25, 0.5, both},
        {"PS4 R", PS4ID::RIGHT_ANALOG_STICK, 2, 3, 26, 27, 28, 29, 0.5, both},
        {"PSVita L", PSVitaID::LEFT_ANALOG_STICK, 0, 1, 21, 22, 23, 24, 0.5, both},
        {"PSVita R", PSVitaID::RIGHT_ANALOG_STICK, 2, 3, 25, 26, 27, 28, 0.5, both},
        {"OUYA L", OUYAID::LEFT_ANALOG_STICK, 0, 1, 23, 24, 25, 26, 0.5, both},
        {"OUYA R", OUYAID::RIGHT_ANALOG_STICK, 2, 3, 27, 28, 29, 30, 0.5, both},
        {"Logitech L", LogitechID::LEFT_ANALOG_STICK, 0, 1, 24, 25, 26, 27, 0.5, both},
        {"Logitech R", LogitechID::RIGHT_ANALOG_STICK, 2, 3, 28, 29, 30, 31, 0.5, both},
        {"MFi L", MFiID::LEFT_ANALOG_STICK, 0, 1, 21, 22, 23, 24, 0.5, both},
        {"MFi R", MFiID::RIGHT_ANALOG_STICK, 2, 3, 25, 26, 27, 28, 0.5, both},
        {"SwitchPro L", SwitchProID::LEFT_ANALOG_STICK, 0, 1, 22, 23, 24, 25, 0.5, both},
        {"SwitchPro R", SwitchProID::RIGHT_ANALOG_STICK, 2, 3, 26, 27, 28, 29, 0.5, both},
        {"JoyconL L", SwitchJoyconLeftID::LEFT_ANALOG_STICK, 0, 1, 22, 23, 24, 25, 0.5, both},
        {"JoyconR L", SwitchJoyconRightID::LEFT_ANALOG_STICK, 0, 1, 22, 23, 24, 25, 0.5, both},
        {"Wii pad", WiiRemoteID::REMOTE_DPAD, 0, 1, 22, 23, 24, 25, 0.5, KtAnalogToDigitalMode::ONLY_DIGITAL},
        {"Wii L", WiiRemoteID::LEFT_ANALOG_STICK, 0, 1, 28, 29, 30, 31, 0.5, both},
        {"Wii R", WiiRemoteID::RIGHT_ANALOG_STICK, 2, 3, 32, 33, 34, 35, 0.5, both},
        {"Mayflash pad", MayflashWiiRemoteID::REMOTE_DPAD, 0, 1, 22, 23, 24, 25, 0.5,
         KtAnalogToDigitalMode::ONLY_DIGITAL},
        {"Mayflash L", MayflashWiiRemoteID::LEFT_ANALOG_STICK, 0, 1, 26, 27, 28, 29, 0.5, both},
        {"Mayflash R", MayflashWiiRemoteID::RIGHT_ANALOG_STICK, 2, 3, 26, 27, 28, 29, 0.5, both},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since the checks below are the same lines for each
        // stick.
        SCOPED_TRACE(c.name);
        // Stops the test on a null stick, because the lines below read through the pointer.
        ASSERT_TRUE(c.stick);
        EXPECT_EQ(c.stick->x, c.x);
        EXPECT_EQ(c.stick->y, c.y);
        EXPECT_EQ(c.stick->rawUp, c.up);
        EXPECT_EQ(c.stick->rawDown, c.down);
        EXPECT_EQ(c.stick->rawLeft, c.left);
        EXPECT_EQ(c.stick->rawRight, c.right);
        EXPECT_EQ(c.stick->digitalThreshold, c.threshold);
        EXPECT_EQ(c.stick->mode, c.mode);
        // Stick directions never collide with the platform's 21 controls.
        EXPECT_GE(std::min({c.stick->rawUp, c.stick->rawDown, c.stick->rawLeft, c.stick->rawRight}), 21);
    }
}

TEST_F(KtGamepadAnalogStickTest, EqualSticksAreSeparateObjectsAndInitStaticsRestoresThem) {
    EXPECT_FALSE(SwitchJoyconLeftID::LEFT_ANALOG_STICK == nullptr);
    // XInput, MFi and PSVita have equal left sticks. Changing one and reading the other two shows
    // that they do not share an object.
    XInputID::LEFT_ANALOG_STICK->rawUp = 99;
    EXPECT_EQ(MFiID::LEFT_ANALOG_STICK->rawUp, 21);
    EXPECT_EQ(PSVitaID::LEFT_ANALOG_STICK->rawUp, 21);
    initStatics();
    // The stick is read again through XInputID, so the check holds whether initStatics() resets
    // the old object or puts a new one in its place.
    EXPECT_EQ(XInputID::LEFT_ANALOG_STICK->rawUp, 21);
}
