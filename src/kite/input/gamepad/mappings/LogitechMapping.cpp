/*
 * Supplies the raw ids and sticks for the Logitech model. Button ids come from one constant table
 * shared by all mappings of this class, and stick directions are answered from the LogitechID
 * statics.
 */
#include "kite/input/gamepad/mappings/LogitechMapping.h"

#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/id/LogitechID.h"
#include "kite/input/gamepad/mappings/KtGamepadRawTable.h"

namespace kite {

namespace {

const KtGamepadRawTable& logitechRawIds() {
    // Built on the first call and kept. Ids left out of the list stay -1, so the 0 for X is a real
    // raw id. The sticks are passed by address, which lets LEFT_STICK_UP follow a stick replaced
    // later.
    static const KtGamepadRawTable t(
        {{KtGamepadInputID::A, 1},
         {KtGamepadInputID::B, 2},
         {KtGamepadInputID::X, 0},
         {KtGamepadInputID::Y, 3},
         {KtGamepadInputID::LEFT_SHOULDER, 4},
         {KtGamepadInputID::RIGHT_SHOULDER, 5},
         {KtGamepadInputID::BACK, 8},
         {KtGamepadInputID::START, 9},
         {KtGamepadInputID::LEFT_STICK_PRESS, 10},
         {KtGamepadInputID::RIGHT_STICK_PRESS, 11},
         {KtGamepadInputID::GUIDE, -5},
         {KtGamepadInputID::DPAD_UP, 16},
         {KtGamepadInputID::DPAD_DOWN, 17},
         {KtGamepadInputID::DPAD_LEFT, 18},
         {KtGamepadInputID::DPAD_RIGHT, 19},
         {KtGamepadInputID::LEFT_TRIGGER, 6},
         {KtGamepadInputID::RIGHT_TRIGGER, 7}},
        &LogitechID::LEFT_ANALOG_STICK, &LogitechID::RIGHT_ANALOG_STICK);
    return t;
}

} // namespace

void LogitechMapping::initValues() {
    // Copies the current pointers, so unlike the table these don't follow a later
    // LogitechID::initStatics.
    leftStick = LogitechID::LEFT_ANALOG_STICK;
    rightStick = LogitechID::RIGHT_ANALOG_STICK;
}

int LogitechMapping::getRawID(int inputID) const { return logitechRawIds().lookup(inputID); }

} // namespace kite
