/*
 * Reads the pointer axes through the gamepad once the mapping reports pointer support. A result of
 * 0.0 can therefore mean no support or a real reading; get_isSupported tells them apart.
 */
#include "kite/input/gamepad/lists/KtGamepadPointerValueList.h"

#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadInputID.h"

namespace kite {

double KtGamepadPointerValueList::get_X() const { return getAxis(KtGamepadInputID::POINTER_X); }
double KtGamepadPointerValueList::get_Y() const { return getAxis(KtGamepadInputID::POINTER_Y); }

double KtGamepadPointerValueList::getAxis(int inputID) const {
    return get_isSupported() ? gamepad->getAxis(inputID) : 0.0;
}

bool KtGamepadPointerValueList::get_isSupported() const { return gamepad->mapping->supportsPointer; }

} // namespace kite
