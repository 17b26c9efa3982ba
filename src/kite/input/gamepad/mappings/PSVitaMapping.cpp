/*
 * Translates the engine's gamepad input ids into the raw ids of the PlayStation Vita and tells
 * which axes need their sign turned. The table, the stick fields and the flip test all rest on the
 * same two PSVitaID sticks.
 */
#include "kite/input/gamepad/mappings/PSVitaMapping.h"

#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/id/PSVitaID.h"
#include "kite/input/gamepad/mappings/KtGamepadRawTable.h"

namespace kite {

namespace {

const KtGamepadRawTable& psVitaRawIds() {
    // Has no entry for triggers, stick presses or GUIDE.
    static const KtGamepadRawTable t(
        {{KtGamepadInputID::A, 6},
         {KtGamepadInputID::B, 7},
         {KtGamepadInputID::X, 8},
         {KtGamepadInputID::Y, 9},
         {KtGamepadInputID::LEFT_SHOULDER, 15},
         {KtGamepadInputID::RIGHT_SHOULDER, 16},
         {KtGamepadInputID::BACK, 10},
         {KtGamepadInputID::START, 12},
         {KtGamepadInputID::DPAD_UP, 17},
         {KtGamepadInputID::DPAD_DOWN, 18},
         {KtGamepadInputID::DPAD_LEFT, 19},
         {KtGamepadInputID::DPAD_RIGHT, 20}},
        &PSVitaID::LEFT_ANALOG_STICK, &PSVitaID::RIGHT_ANALOG_STICK);
    return t;
}

} // namespace

void PSVitaMapping::initValues() {
    leftStick = PSVitaID::LEFT_ANALOG_STICK;
    rightStick = PSVitaID::RIGHT_ANALOG_STICK;
}

int PSVitaMapping::getRawID(int inputID) const { return psVitaRawIds().lookup(inputID); }

bool PSVitaMapping::isAxisFlipped(int axis) const {
    const KtGamepadAnalogStickPtr& left = PSVitaID::LEFT_ANALOG_STICK;
    const KtGamepadAnalogStickPtr& right = PSVitaID::RIGHT_ANALOG_STICK;
    // Compares with the y axis of both sticks, so x axes and unknown axes give false. The pointers
    // are tested first because a stick that is not set would otherwise be dereferenced.
    return (left && axis == left->y) || (right && axis == right->y);
}

} // namespace kite
