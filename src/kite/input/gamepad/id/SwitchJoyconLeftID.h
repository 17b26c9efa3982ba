#pragma once

#include "kite/input/gamepad/KtGamepadAnalogStick.h"

#include <memory>

namespace kite {

// The sticks of a left Joy-Con held on its own; it has one stick.
class SwitchJoyconLeftID {
private:
    static KtGamepadAnalogStickPtr makeLeftAnalogStick() {
        return KtGamepadAnalogStick::make(0, 1, 22, 23, 24, 25);
    }

public:
    SwitchJoyconLeftID() = delete;

    static inline KtGamepadAnalogStickPtr LEFT_ANALOG_STICK = makeLeftAnalogStick();

    // Builds the sticks anew, dropping any change made to them.
    static void initStatics() {
        LEFT_ANALOG_STICK = makeLeftAnalogStick();
    }
};

} // namespace kite
