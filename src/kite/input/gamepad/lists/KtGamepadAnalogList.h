#pragma once

#include "kite/input/KtInputStatus.h"
#include "kite/input/gamepad/lists/KtGamepadAnalogStateList.h"
#include "kite/input/gamepad/lists/KtGamepadAnalogValueList.h"

namespace kite {

class KtGamepad;

// A gamepad's analog inputs: their values and the sticks' just-moved and
// just-released states.
class KtGamepadAnalogList {
public:
    explicit KtGamepadAnalogList(KtGamepad* gamepad)
        : value(gamepad), justMoved(gamepad, KtInputStatus::JUST_PRESSED),
          justReleased(gamepad, KtInputStatus::JUST_RELEASED) {}
    KtGamepadAnalogList(const KtGamepadAnalogList&) = delete;
    KtGamepadAnalogList& operator=(const KtGamepadAnalogList&) = delete;

    KtGamepadAnalogValueList value;
    KtGamepadAnalogStateList justMoved;
    KtGamepadAnalogStateList justReleased;
};

} // namespace kite
