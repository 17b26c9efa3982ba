#pragma once

#include "kite/input/gamepad/KtGamepadAnalogStick.h"

#include <memory>

namespace kite {

// The sticks of Wii remotes on a Mayflash adapter; the right stick presses the
// same direction buttons as the left.
class MayflashWiiRemoteID {
private:
    static KtGamepadAnalogStickPtr makeRemoteDpad() {
        return KtGamepadAnalogStick::make(0, 1, 22, 23, 24, 25, 0.5, KtAnalogToDigitalMode::ONLY_DIGITAL);
    }
    static KtGamepadAnalogStickPtr makeLeftAnalogStick() {
        return KtGamepadAnalogStick::make(0, 1, 26, 27, 28, 29);
    }
    static KtGamepadAnalogStickPtr makeRightAnalogStick() {
        return KtGamepadAnalogStick::make(2, 3, 26, 27, 28, 29);
    }

public:
    MayflashWiiRemoteID() = delete;

    static inline KtGamepadAnalogStickPtr REMOTE_DPAD = makeRemoteDpad();
    static inline KtGamepadAnalogStickPtr LEFT_ANALOG_STICK = makeLeftAnalogStick();
    static inline KtGamepadAnalogStickPtr RIGHT_ANALOG_STICK = makeRightAnalogStick();

    // Builds the sticks anew, dropping any change made to them.
    static void initStatics() {
        REMOTE_DPAD = makeRemoteDpad();
        LEFT_ANALOG_STICK = makeLeftAnalogStick();
        RIGHT_ANALOG_STICK = makeRightAnalogStick();
    }
};

} // namespace kite
