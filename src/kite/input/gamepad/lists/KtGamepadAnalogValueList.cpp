/*
 * Reads analog values by input id, over two routes. Triggers and pointer axes go straight to the
 * gamepad's getAxis, while stick axes first look up the stick in the mapping, which therefore must
 * be set.
 */
#include "kite/input/gamepad/lists/KtGamepadAnalogValueList.h"

#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadInputID.h"

namespace kite {

double KtGamepadAnalogValueList::get_LEFT_STICK_X() const { return getXAxis(KtGamepadInputID::LEFT_ANALOG_STICK); }
double KtGamepadAnalogValueList::get_LEFT_STICK_Y() const { return getYAxis(KtGamepadInputID::LEFT_ANALOG_STICK); }
double KtGamepadAnalogValueList::get_RIGHT_STICK_X() const { return getXAxis(KtGamepadInputID::RIGHT_ANALOG_STICK); }
double KtGamepadAnalogValueList::get_RIGHT_STICK_Y() const { return getYAxis(KtGamepadInputID::RIGHT_ANALOG_STICK); }
double KtGamepadAnalogValueList::get_LEFT_TRIGGER() const { return getAxis(KtGamepadInputID::LEFT_TRIGGER); }
double KtGamepadAnalogValueList::get_RIGHT_TRIGGER() const { return getAxis(KtGamepadInputID::RIGHT_TRIGGER); }
// Asked without looking at the mapping's supportsPointer, unlike the getters of
// KtGamepadPointerValueList.
double KtGamepadAnalogValueList::get_POINTER_X() const { return getAxis(KtGamepadInputID::POINTER_X); }
double KtGamepadAnalogValueList::get_POINTER_Y() const { return getAxis(KtGamepadInputID::POINTER_Y); }

double KtGamepadAnalogValueList::getAxis(int inputID) const { return gamepad->getAxis(inputID); }

double KtGamepadAnalogValueList::getXAxis(int inputID) const {
    // The whole stick is passed rather than its x id, so the gamepad can take both axes into
    // account for the dead zone. A null stick is handed on as it is.
    return gamepad->getAnalogXAxisValue(gamepad->mapping->getAnalogStick(inputID));
}

double KtGamepadAnalogValueList::getYAxis(int inputID) const {
    return gamepad->getAnalogYAxisValue(gamepad->mapping->getAnalogStick(inputID));
}

} // namespace kite
