#pragma once

#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/lists/KtBaseGamepadList.h"

namespace kite {

// The buttons of a gamepad that are in this list's state, asked by input id:
// gamepad->justPressed.get_A(), gamepad->pressed.check(KtGamepadInputID::START).
// An input the model does not have is never in any state.
class KtGamepadButtonList : public KtBaseGamepadList {
public:
    using KtBaseGamepadList::KtBaseGamepadList;

    // Whether the input is in this list's state.
    bool check(int inputID) const;
    // The same by raw id; false for an id without a button.
    bool checkRaw(int rawID) const;
    // Whether any button of the gamepad is in this list's state.
    bool get_ANY() const;

    bool get_A() const { return check(KtGamepadInputID::A); }
    bool get_B() const { return check(KtGamepadInputID::B); }
    bool get_X() const { return check(KtGamepadInputID::X); }
    bool get_Y() const { return check(KtGamepadInputID::Y); }
    bool get_LEFT_SHOULDER() const { return check(KtGamepadInputID::LEFT_SHOULDER); }
    bool get_RIGHT_SHOULDER() const { return check(KtGamepadInputID::RIGHT_SHOULDER); }
    bool get_BACK() const { return check(KtGamepadInputID::BACK); }
    bool get_START() const { return check(KtGamepadInputID::START); }
    bool get_LEFT_STICK_PRESS() const { return check(KtGamepadInputID::LEFT_STICK_PRESS); }
    bool get_RIGHT_STICK_PRESS() const { return check(KtGamepadInputID::RIGHT_STICK_PRESS); }
    bool get_GUIDE() const { return check(KtGamepadInputID::GUIDE); }
    bool get_DPAD_UP() const { return check(KtGamepadInputID::DPAD_UP); }
    bool get_DPAD_DOWN() const { return check(KtGamepadInputID::DPAD_DOWN); }
    bool get_DPAD_LEFT() const { return check(KtGamepadInputID::DPAD_LEFT); }
    bool get_DPAD_RIGHT() const { return check(KtGamepadInputID::DPAD_RIGHT); }
    bool get_LEFT_TRIGGER() const { return check(KtGamepadInputID::LEFT_TRIGGER); }
    bool get_RIGHT_TRIGGER() const { return check(KtGamepadInputID::RIGHT_TRIGGER); }
    bool get_EXTRA_BUTTON_0() const { return check(KtGamepadInputID::EXTRA_BUTTON_0); }
    bool get_EXTRA_BUTTON_1() const { return check(KtGamepadInputID::EXTRA_BUTTON_1); }
    bool get_LEFT_STICK_UP() const { return check(KtGamepadInputID::LEFT_STICK_UP); }
    bool get_LEFT_STICK_RIGHT() const { return check(KtGamepadInputID::LEFT_STICK_RIGHT); }
    bool get_LEFT_STICK_DOWN() const { return check(KtGamepadInputID::LEFT_STICK_DOWN); }
    bool get_LEFT_STICK_LEFT() const { return check(KtGamepadInputID::LEFT_STICK_LEFT); }
    bool get_RIGHT_STICK_UP() const { return check(KtGamepadInputID::RIGHT_STICK_UP); }
    bool get_RIGHT_STICK_RIGHT() const { return check(KtGamepadInputID::RIGHT_STICK_RIGHT); }
    bool get_RIGHT_STICK_DOWN() const { return check(KtGamepadInputID::RIGHT_STICK_DOWN); }
    bool get_RIGHT_STICK_LEFT() const { return check(KtGamepadInputID::RIGHT_STICK_LEFT); }
};

} // namespace kite
