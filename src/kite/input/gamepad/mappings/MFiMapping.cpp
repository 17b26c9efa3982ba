/*
 * Translates the engine's gamepad input ids into the raw ids of MFi pads. The button table is
 * built once and shared by the mapping objects, while initValues gives each object its own two
 * stick pointers. The same MFiID sticks go into the table, so a change of stick has to be made in
 * both places.
 */
#include "kite/input/gamepad/mappings/MFiMapping.h"

#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/id/MFiID.h"
#include "kite/input/gamepad/mappings/KtGamepadRawTable.h"

namespace kite {

namespace {

const KtGamepadRawTable& mfiRawIds() {
    // Built on the first lookup and constant afterwards; A, for example, is entered as 6. The
    // sticks are passed by address.
    static const KtGamepadRawTable t(
        {{KtGamepadInputID::A, 6},
         {KtGamepadInputID::B, 7},
         {KtGamepadInputID::X, 8},
         {KtGamepadInputID::Y, 9},
         {KtGamepadInputID::LEFT_SHOULDER, 15},
         {KtGamepadInputID::RIGHT_SHOULDER, 16},
         {KtGamepadInputID::BACK, 10},
         {KtGamepadInputID::START, 12},
         {KtGamepadInputID::LEFT_STICK_PRESS, 13},
         {KtGamepadInputID::RIGHT_STICK_PRESS, 14},
         {KtGamepadInputID::GUIDE, 11},
         {KtGamepadInputID::DPAD_UP, 17},
         {KtGamepadInputID::DPAD_DOWN, 18},
         {KtGamepadInputID::DPAD_LEFT, 19},
         {KtGamepadInputID::DPAD_RIGHT, 20},
         {KtGamepadInputID::LEFT_TRIGGER, 4},
         {KtGamepadInputID::RIGHT_TRIGGER, 5}},
        &MFiID::LEFT_ANALOG_STICK, &MFiID::RIGHT_ANALOG_STICK);
    return t;
}

} // namespace

void MFiMapping::initValues() {
    leftStick = MFiID::LEFT_ANALOG_STICK;
    rightStick = MFiID::RIGHT_ANALOG_STICK;
}

int MFiMapping::getRawID(int inputID) const { return mfiRawIds().lookup(inputID); }

} // namespace kite
