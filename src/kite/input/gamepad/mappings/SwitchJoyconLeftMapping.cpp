/*
 * Translates the engine's gamepad input ids into the raw ids of a single left Joy-Con. The shared
 * table and initValues both name its one stick as the left stick.
 */
#include "kite/input/gamepad/mappings/SwitchJoyconLeftMapping.h"

#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/id/SwitchJoyconLeftID.h"
#include "kite/input/gamepad/mappings/KtGamepadRawTable.h"

namespace kite {

namespace {

const KtGamepadRawTable& joyconLeftRawIds() {
    // The null stands for the absent right stick. There are no direction entries, and of the
    // triggers only the left one, as 4.
    static const KtGamepadRawTable t(
        {{KtGamepadInputID::A, 6},
         {KtGamepadInputID::B, 7},
         {KtGamepadInputID::X, 8},
         {KtGamepadInputID::Y, 9},
         {KtGamepadInputID::LEFT_SHOULDER, 15},
         {KtGamepadInputID::RIGHT_SHOULDER, 16},
         {KtGamepadInputID::START, 12},
         {KtGamepadInputID::LEFT_STICK_PRESS, 13},
         {KtGamepadInputID::LEFT_TRIGGER, 4},
         {KtGamepadInputID::EXTRA_BUTTON_0, 10}},
        &SwitchJoyconLeftID::LEFT_ANALOG_STICK, nullptr);
    return t;
}

} // namespace

void SwitchJoyconLeftMapping::initValues() {
    leftStick = SwitchJoyconLeftID::LEFT_ANALOG_STICK;
    // Motion is reported as supported, though the table has no tilt entries.
    supportsMotion = true;
    supportsPointer = false;
}

int SwitchJoyconLeftMapping::getRawID(int inputID) const { return joyconLeftRawIds().lookup(inputID); }

} // namespace kite
