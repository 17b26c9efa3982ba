#pragma once

#include "kite/input/gamepad/KtGamepadAnalogStick.h"

#include <memory>

namespace kite {

// The sticks of a right Joy-Con held on its own; its one stick is reported as
// the left.
class SwitchJoyconRightID {
private:
    static KtGamepadAnalogStickPtr makeLeftAnalogStick() {
        return KtGamepadAnalogStick::make(0, 1, 22, 23, 24, 25);
    }

public:
    SwitchJoyconRightID() = delete;

    static inline KtGamepadAnalogStickPtr LEFT_ANALOG_STICK = makeLeftAnalogStick();

    // Builds the sticks anew, dropping any change made to them.
    static void initStatics() {
        LEFT_ANALOG_STICK = makeLeftAnalogStick();
    }
};

} // namespace kite
