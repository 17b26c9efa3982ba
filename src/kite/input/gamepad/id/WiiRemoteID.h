#pragma once

#include "kite/input/gamepad/KtGamepadAnalogStick.h"

#include <memory>

namespace kite {

// The sticks of Wii remotes: REMOTE_DPAD is the remote's own pad,
// LEFT_ANALOG_STICK a nunchuk's or classic controller's stick on the same
// axes, RIGHT_ANALOG_STICK the classic controller's second stick.
class WiiRemoteID {
private:
    static KtGamepadAnalogStickPtr makeRemoteDpad() {
        return KtGamepadAnalogStick::make(0, 1, 22, 23, 24, 25, 0.5, KtAnalogToDigitalMode::ONLY_DIGITAL);
    }
    static KtGamepadAnalogStickPtr makeLeftAnalogStick() {
        return KtGamepadAnalogStick::make(0, 1, 28, 29, 30, 31);
    }
    static KtGamepadAnalogStickPtr makeRightAnalogStick() {
        return KtGamepadAnalogStick::make(2, 3, 32, 33, 34, 35);
    }

public:
    WiiRemoteID() = delete;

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
