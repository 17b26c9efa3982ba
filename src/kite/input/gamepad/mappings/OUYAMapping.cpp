/*
 * Translates the engine's gamepad input ids into the raw ids of OUYA pads. One constant table
 * serves all mapping objects, and initValues sets the same two OUYAID sticks on the object that
 * the table was given.
 */
#include "kite/input/gamepad/mappings/OUYAMapping.h"

#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/id/OUYAID.h"
#include "kite/input/gamepad/mappings/KtGamepadRawTable.h"

namespace kite {

namespace {

const KtGamepadRawTable& ouyaRawIds() {
    // Built on the first lookup. BACK and START have no entry here, and GUIDE lies far outside the
    // range 4 to 20 of the others, so raw ids can't be used as indexes into a small array.
    static const KtGamepadRawTable t(
        {{KtGamepadInputID::A, 6},
         {KtGamepadInputID::B, 7},
         {KtGamepadInputID::X, 8},
         {KtGamepadInputID::Y, 9},
         {KtGamepadInputID::LEFT_SHOULDER, 15},
         {KtGamepadInputID::RIGHT_SHOULDER, 16},
         {KtGamepadInputID::LEFT_STICK_PRESS, 13},
         {KtGamepadInputID::RIGHT_STICK_PRESS, 14},
         {KtGamepadInputID::GUIDE, 16777234},
         {KtGamepadInputID::DPAD_UP, 17},
         {KtGamepadInputID::DPAD_DOWN, 18},
         {KtGamepadInputID::DPAD_LEFT, 19},
         {KtGamepadInputID::DPAD_RIGHT, 20},
         {KtGamepadInputID::LEFT_TRIGGER, 4},
         {KtGamepadInputID::RIGHT_TRIGGER, 5}},
        &OUYAID::LEFT_ANALOG_STICK, &OUYAID::RIGHT_ANALOG_STICK);
    return t;
}

} // namespace

void OUYAMapping::initValues() {
    leftStick = OUYAID::LEFT_ANALOG_STICK;
    rightStick = OUYAID::RIGHT_ANALOG_STICK;
}

int OUYAMapping::getRawID(int inputID) const { return ouyaRawIds().lookup(inputID); }

} // namespace kite
