#pragma once

namespace kite {

class KtGamepad;

// Analog values of a gamepad with its dead zone applied; the sticks follow
// the gamepad's dead-zone mode, triggers and pointer axes always go per axis.
class KtGamepadAnalogValueList {
public:
    explicit KtGamepadAnalogValueList(KtGamepad* gamepad_) : gamepad(gamepad_) {}
    KtGamepadAnalogValueList(const KtGamepadAnalogValueList&) = delete;
    KtGamepadAnalogValueList& operator=(const KtGamepadAnalogValueList&) = delete;

    KtGamepad* const gamepad;

    double get_LEFT_STICK_X() const;
    double get_LEFT_STICK_Y() const;
    double get_RIGHT_STICK_X() const;
    double get_RIGHT_STICK_Y() const;
    double get_LEFT_TRIGGER() const;
    double get_RIGHT_TRIGGER() const;
    double get_POINTER_X() const;
    double get_POINTER_Y() const;

    // The value of the input's control, 0 inside the dead zone.
    double getAxis(int inputID) const;
    // The axes of the stick that the input id names; 0 when there is none.
    double getXAxis(int inputID) const;
    double getYAxis(int inputID) const;
};

} // namespace kite
