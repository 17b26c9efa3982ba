#pragma once

#include "kite/input/gamepad/KtGamepadAnalogStick.h"

#include <memory>

namespace kite {

// The sticks of XInput (Xbox 360 style) controllers.
class XInputID {
private:
    static KtGamepadAnalogStickPtr makeLeftAnalogStick() {
        return KtGamepadAnalogStick::make(0, 1, 21, 22, 23, 24);
    }
    static KtGamepadAnalogStickPtr makeRightAnalogStick() {
        return KtGamepadAnalogStick::make(2, 3, 25, 26, 27, 28);
    }

public:
    XInputID() = delete;

    static inline KtGamepadAnalogStickPtr LEFT_ANALOG_STICK = makeLeftAnalogStick();
    static inline KtGamepadAnalogStickPtr RIGHT_ANALOG_STICK = makeRightAnalogStick();

    // Builds the sticks anew, dropping any change made to them.
    static void initStatics() {
        LEFT_ANALOG_STICK = makeLeftAnalogStick();
        RIGHT_ANALOG_STICK = makeRightAnalogStick();
    }
};

} // namespace kite
