#pragma once

namespace kite {

// Model-independent gamepad input ids. A mapping turns each into the raw id
// of one model; the two sticks are answered by getAnalogStick instead.
// 15, 16, 21 to 25, 32 and 33 are not used.
struct KtGamepadInputID {
    static constexpr int A = 0;
    static constexpr int B = 1;
    static constexpr int X = 2;
    static constexpr int Y = 3;
    static constexpr int LEFT_SHOULDER = 4;
    static constexpr int RIGHT_SHOULDER = 5;
    static constexpr int BACK = 6;
    static constexpr int START = 7;
    static constexpr int LEFT_STICK_PRESS = 8;
    static constexpr int RIGHT_STICK_PRESS = 9;
    static constexpr int GUIDE = 10;
    static constexpr int DPAD_UP = 11;
    static constexpr int DPAD_DOWN = 12;
    static constexpr int DPAD_LEFT = 13;
    static constexpr int DPAD_RIGHT = 14;
    static constexpr int LEFT_TRIGGER = 17;
    static constexpr int RIGHT_TRIGGER = 18;
    static constexpr int LEFT_ANALOG_STICK = 19;
    static constexpr int RIGHT_ANALOG_STICK = 20;
    static constexpr int TILT_PITCH = 26;
    static constexpr int TILT_ROLL = 27;
    static constexpr int POINTER_X = 28;
    static constexpr int POINTER_Y = 29;
    static constexpr int EXTRA_BUTTON_0 = 30;
    static constexpr int EXTRA_BUTTON_1 = 31;
    // The stick directions run clockwise: up, right, down, left.
    static constexpr int LEFT_STICK_UP = 34;
    static constexpr int LEFT_STICK_RIGHT = 35;
    static constexpr int LEFT_STICK_DOWN = 36;
    static constexpr int LEFT_STICK_LEFT = 37;
    static constexpr int RIGHT_STICK_UP = 38;
    static constexpr int RIGHT_STICK_RIGHT = 39;
    static constexpr int RIGHT_STICK_DOWN = 40;
    static constexpr int RIGHT_STICK_LEFT = 41;

    static constexpr int MIN = 0;
    static constexpr int MAX = 41;
};

} // namespace kite
