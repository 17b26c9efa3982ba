#pragma once

namespace kite {

class KtGamepad;

// Stick states: an axis is in a state when the button of its axis control
// is (the gamepad presses it while the axis is outside the dead zone).
// justMoved.get_LEFT_STICK() holds in the step the stick leaves its rest,
// justReleased.get_LEFT_STICK() in the step the whole stick comes back.
class KtGamepadAnalogStateList {
public:
    KtGamepadAnalogStateList(KtGamepad* gamepad_, int status_) : gamepad(gamepad_), status(status_) {}
    KtGamepadAnalogStateList(const KtGamepadAnalogStateList&) = delete;
    KtGamepadAnalogStateList& operator=(const KtGamepadAnalogStateList&) = delete;

    KtGamepad* const gamepad;
    const int status;

    bool get_LEFT_STICK() const;
    bool get_LEFT_STICK_X() const;
    bool get_LEFT_STICK_Y() const;
    bool get_RIGHT_STICK() const;
    bool get_RIGHT_STICK_X() const;
    bool get_RIGHT_STICK_Y() const;

    // One axis in the state while the other rests, or both in it.
    bool checkXY(int inputID) const;
    bool checkX(int inputID) const;
    bool checkY(int inputID) const;
    // False for a raw id without a button.
    bool checkRaw(int rawID, int state) const;
};

} // namespace kite
