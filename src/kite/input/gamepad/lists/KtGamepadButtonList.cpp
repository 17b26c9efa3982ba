/*
 * Passes each query to the gamepad together with this list's fixed status.
 */
#include "kite/input/gamepad/lists/KtGamepadButtonList.h"

#include "kite/input/gamepad/KtGamepad.h"

namespace kite {

bool KtGamepadButtonList::check(int inputID) const { return gamepad->checkStatus(inputID, status); }

bool KtGamepadButtonList::checkRaw(int rawID) const { return gamepad->checkRaw(rawID, status); }

bool KtGamepadButtonList::get_ANY() const {
    for (const KtGamepadButtonPtr& button : gamepad->buttons) {
        // Slots in the button array can be null, so each is tested before use.
        if (button && button->hasState(status)) return true;
    }
    return false;
}

} // namespace kite
