/*
 * Answers whether a stick or one of its axes is in this list's state. The input id is resolved to
 * a stick through the gamepad's mapping, and the stick's x and y are then checked as raw button
 * ids on the gamepad. The mapping must be set before any call; an id without a stick gives false.
 */
#include "kite/input/gamepad/lists/KtGamepadAnalogStateList.h"

#include "kite/input/KtInputStatus.h"
#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadInputID.h"

namespace kite {

bool KtGamepadAnalogStateList::get_LEFT_STICK() const { return checkXY(KtGamepadInputID::LEFT_ANALOG_STICK); }
bool KtGamepadAnalogStateList::get_LEFT_STICK_X() const { return checkX(KtGamepadInputID::LEFT_ANALOG_STICK); }
bool KtGamepadAnalogStateList::get_LEFT_STICK_Y() const { return checkY(KtGamepadInputID::LEFT_ANALOG_STICK); }
bool KtGamepadAnalogStateList::get_RIGHT_STICK() const { return checkXY(KtGamepadInputID::RIGHT_ANALOG_STICK); }
bool KtGamepadAnalogStateList::get_RIGHT_STICK_X() const { return checkX(KtGamepadInputID::RIGHT_ANALOG_STICK); }
bool KtGamepadAnalogStateList::get_RIGHT_STICK_Y() const { return checkY(KtGamepadInputID::RIGHT_ANALOG_STICK); }

bool KtGamepadAnalogStateList::checkXY(int inputID) const {
    KtGamepadAnalogStickPtr stick = gamepad->mapping->getAnalogStick(inputID);
    if (!stick) return false;
    bool x = checkRaw(stick->x, status);
    bool y = checkRaw(stick->y, status);
    // Has to come before the resting test, which would reject a diagonal start where both axes are
    // JUST_PRESSED.
    if (x && y) return true;
    auto resting = [this](int axis) {
        // JUST_RELEASED counts as rest too, so x starting in the very step y returns still makes
        // justMoved true.
        return checkRaw(axis, KtInputStatus::RELEASED) || checkRaw(axis, KtInputStatus::JUST_RELEASED);
    };
    // With status JUST_RELEASED, x back at centre while y is still PRESSED gives false; once y is
    // released as well, the whole stick is back.
    if (x) return resting(stick->y);
    if (y) return resting(stick->x);
    return false;
}

bool KtGamepadAnalogStateList::checkX(int inputID) const {
    KtGamepadAnalogStickPtr stick = gamepad->mapping->getAnalogStick(inputID);
    return stick && checkRaw(stick->x, status);
}

bool KtGamepadAnalogStateList::checkY(int inputID) const {
    KtGamepadAnalogStickPtr stick = gamepad->mapping->getAnalogStick(inputID);
    return stick && checkRaw(stick->y, status);
}

bool KtGamepadAnalogStateList::checkRaw(int rawID, int state) const { return gamepad->checkRaw(rawID, state); }

} // namespace kite
