#pragma once

#include "kite/input/gamepad/KtGamepadAnalogStick.h"

#include <memory>

namespace kite {

// The sticks of PlayStation 4 controllers.
class PS4ID {
private:
    static KtGamepadAnalogStickPtr makeLeftAnalogStick() {
        return KtGamepadAnalogStick::make(0, 1, 22, 23, 24, 25);
    }
    static KtGamepadAnalogStickPtr makeRightAnalogStick() {
        return KtGamepadAnalogStick::make(2, 3, 26, 27, 28, 29);
    }

public:
    PS4ID() = delete;

    static inline KtGamepadAnalogStickPtr LEFT_ANALOG_STICK = makeLeftAnalogStick();
    static inline KtGamepadAnalogStickPtr RIGHT_ANALOG_STICK = makeRightAnalogStick();

    // Builds the sticks anew, dropping any change made to them.
    static void initStatics() {
        LEFT_ANALOG_STICK = makeLeftAnalogStick();
        RIGHT_ANALOG_STICK = makeRightAnalogStick();
    }
};

} // namespace kite
