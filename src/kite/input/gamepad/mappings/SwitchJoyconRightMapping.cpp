/*
 * Translates the engine's gamepad input ids into the raw ids of a single right Joy-Con. The shared
 * table and initValues must agree on the stick they use.
 */
#include "kite/input/gamepad/mappings/SwitchJoyconRightMapping.h"

#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/id/SwitchJoyconRightID.h"
#include "kite/input/gamepad/mappings/KtGamepadRawTable.h"

namespace kite {

namespace {

const KtGamepadRawTable& joyconRightRawIds() {
    // The stick press is entered as LEFT_STICK_PRESS, matching the stick's role. The trigger stays
    // on the right side, as 5, so code that reads LEFT_TRIGGER finds no entry here.
    static const KtGamepadRawTable t(
        {{KtGamepadInputID::A, 6},
         {KtGamepadInputID::B, 7},
         {KtGamepadInputID::X, 8},
         {KtGamepadInputID::Y, 9},
         {KtGamepadInputID::LEFT_SHOULDER, 15},
         {KtGamepadInputID::RIGHT_SHOULDER, 16},
         {KtGamepadInputID::START, 12},
         {KtGamepadInputID::LEFT_STICK_PRESS, 13},
         {KtGamepadInputID::GUIDE, 11},
         {KtGamepadInputID::RIGHT_TRIGGER, 5},
         {KtGamepadInputID::EXTRA_BUTTON_0, 10}},
        &SwitchJoyconRightID::LEFT_ANALOG_STICK, nullptr);
    return t;
}

} // namespace

void SwitchJoyconRightMapping::initValues() {
    leftStick = SwitchJoyconRightID::LEFT_ANALOG_STICK;
    supportsMotion = true;
    supportsPointer = false;
}

int SwitchJoyconRightMapping::getRawID(int inputID) const { return joyconRightRawIds().lookup(inputID); }

} // namespace kite
