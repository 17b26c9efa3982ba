/*
 * Pins how a reported device name is turned into a controller model, and which numbers and texts
 * the gamepad enums have. The name lookup is a static function of the manager, so no manager or
 * device is needed. It tries its patterns in a fixed order, and a name that fits several gets the
 * model of the earliest. The enum numbers follow from the order of declaration, so inserting or
 * moving a constant shows up here.
 */
#include "kite/input/gamepad/KtAnalogToDigitalMode.h"
#include "kite/input/gamepad/KtGamepadAttachment.h"
#include "kite/input/gamepad/KtGamepadDeadZoneMode.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "kite/input/gamepad/KtGamepadModel.h"

#include <gtest/gtest.h>

using namespace kite;

TEST(KtGamepadModelTest, ModelsFromDeviceNames) {
    struct Case {
        // An absent name and an empty one are separate inputs, and both must end as UNKNOWN.
        std::optional<std::string> name;
        KtGamepadModel model;
    };
    // "Xbox" alone is not enough: the 360 pad is XINPUT while "Xbox One Controller" stays UNKNOWN.
    // A joined Joy-Con pair counts as SWITCH_PRO, whereas the single halves have models of their
    // own.
    const Case cases[] = {
        {std::nullopt, KtGamepadModel::UNKNOWN},
        {"", KtGamepadModel::UNKNOWN},
        {"OUYA Game Controller", KtGamepadModel::OUYA},
        {"Wireless Controller", KtGamepadModel::PS4},
        {"PS4 Controller", KtGamepadModel::PS4},
        {"Logitech Dual Action", KtGamepadModel::LOGITECH},
        {"Xbox 360 Controller", KtGamepadModel::XINPUT},
        {"Xbox One Controller", KtGamepadModel::UNKNOWN},
        {"XInput_Pad", KtGamepadModel::XINPUT},
        {"Nintendo RVL-CNT-01-TR", KtGamepadModel::WII_REMOTE},
        {"Nintendo RVL-CNT-01", KtGamepadModel::WII_REMOTE},
        {"Mayflash WiiMote PC Adapter", KtGamepadModel::MAYFLASH_WII_REMOTE},
        {"Pro Controller", KtGamepadModel::SWITCH_PRO},
        {"Joy-Con L+R", KtGamepadModel::SWITCH_PRO},
        {"Joy-Con (L)", KtGamepadModel::SWITCH_JOYCON_LEFT},
        {"Joy-Con (R)", KtGamepadModel::SWITCH_JOYCON_RIGHT},
        {"MFi Gamepad", KtGamepadModel::MFI},
        {"Generic USB Joystick", KtGamepadModel::UNKNOWN},
        // Earlier rows win: "wireless controller" before "xbox" and "360".
        {"Xbox 360 Wireless Controller", KtGamepadModel::PS4},
        {"Logitech Xbox 360 Pad", KtGamepadModel::LOGITECH},
    };
    for (const Case& c : cases) {
        // value_or keeps the failure message from reading an optional that holds nothing.
        EXPECT_EQ(KtGamepadManager::getModelFromDeviceName(c.name), c.model) << c.name.value_or("(null)");
    }
}

TEST(KtGamepadModelTest, IndexesAndTextForms) {
    EXPECT_EQ(static_cast<int>(KtGamepadModel::LOGITECH), 0);
    EXPECT_EQ(static_cast<int>(KtGamepadModel::XINPUT), 4);
    EXPECT_EQ(static_cast<int>(KtGamepadModel::UNKNOWN), 11);
    // Since WII_NUNCHUCK is 0, a zero-initialised attachment means a nunchuk and not NONE; code
    // that wants no attachment must say so.
    EXPECT_EQ(static_cast<int>(KtGamepadAttachment::WII_NUNCHUCK), 0);
    EXPECT_EQ(static_cast<int>(KtGamepadAttachment::NONE), 2);
    EXPECT_EQ(static_cast<int>(KtAnalogToDigitalMode::ONLY_ANALOG), 2);
    EXPECT_EQ(static_cast<int>(KtGamepadDeadZoneMode::CIRCULAR), 1);

    // The text form is the type name, a dot and the constant's name.
    EXPECT_EQ(toString(KtGamepadModel::PS4), "KtGamepadModel.PS4");
    EXPECT_EQ(toString(KtGamepadModel::SWITCH_JOYCON_RIGHT), "KtGamepadModel.SWITCH_JOYCON_RIGHT");
    EXPECT_EQ(toString(KtGamepadAttachment::WII_NUNCHUCK), "KtGamepadAttachment.WII_NUNCHUCK");
    EXPECT_EQ(toString(KtAnalogToDigitalMode::ONLY_DIGITAL), "KtAnalogToDigitalMode.ONLY_DIGITAL");
    EXPECT_EQ(toString(KtGamepadDeadZoneMode::INDEPENDENT_AXES), "KtGamepadDeadZoneMode.INDEPENDENT_AXES");
}

// Each mode is named by its constructor, and its text form is built on that name.
TEST(KtGamepadModelTest, AnalogToDigitalModesHaveTheirConstructorNames) {
    struct Case {
        KtAnalogToDigitalMode mode;
        const char* name;
    };
    const Case cases[] = {
        {KtAnalogToDigitalMode::BOTH, "BOTH"},
        {KtAnalogToDigitalMode::ONLY_DIGITAL, "ONLY_DIGITAL"},
        {KtAnalogToDigitalMode::ONLY_ANALOG, "ONLY_ANALOG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // STREQ compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(name(c.mode), c.name);
        EXPECT_EQ(toString(c.mode), std::string("KtAnalogToDigitalMode.") + c.name);
    }
}
