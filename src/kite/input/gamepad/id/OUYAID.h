#pragma once

#include "kite/input/gamepad/KtGamepadAnalogStick.h"

#include <memory>

namespace kite {

// The sticks of OUYA controllers.
class OUYAID {
private:
    static KtGamepadAnalogStickPtr makeLeftAnalogStick() {
        return KtGamepadAnalogStick::make(0, 1, 23, 24, 25, 26);
    }
    static KtGamepadAnalogStickPtr makeRightAnalogStick() {
        return KtGamepadAnalogStick::make(2, 3, 27, 28, 29, 30);
    }

public:
    OUYAID() = delete;

    static inline KtGamepadAnalogStickPtr LEFT_ANALOG_STICK = makeLeftAnalogStick();
    static inline KtGamepadAnalogStickPtr RIGHT_ANALOG_STICK = makeRightAnalogStick();

    // Builds the sticks anew, dropping any change made to them.
    static void initStatics() {
        LEFT_ANALOG_STICK = makeLeftAnalogStick();
        RIGHT_ANALOG_STICK = makeRightAnalogStick();
    }
};

} // namespace kite
