/*
 * Reads tilt axes from the gamepad, but only if its current mapping supports motion; otherwise
 * getAxis returns 0.0 without asking the gamepad.
 */
#include "kite/input/gamepad/lists/KtGamepadMotionValueList.h"

#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadInputID.h"

namespace kite {

double KtGamepadMotionValueList::get_TILT_PITCH() const { return getAxis(KtGamepadInputID::TILT_PITCH); }
double KtGamepadMotionValueList::get_TILT_ROLL() const { return getAxis(KtGamepadInputID::TILT_ROLL); }

double KtGamepadMotionValueList::getAxis(int inputID) const {
    return get_isSupported() ? gamepad->getAxis(inputID) : 0.0;
}

// Read from the mapping at each call, so a replaced mapping counts immediately.
bool KtGamepadMotionValueList::get_isSupported() const { return gamepad->mapping->supportsMotion; }

} // namespace kite
