#pragma once

namespace kite {

class KtGamepad;

// Pointer position of a gamepad; 0 on models without a pointer.
class KtGamepadPointerValueList {
public:
    explicit KtGamepadPointerValueList(KtGamepad* gamepad_) : gamepad(gamepad_) {}
    KtGamepadPointerValueList(const KtGamepadPointerValueList&) = delete;
    KtGamepadPointerValueList& operator=(const KtGamepadPointerValueList&) = delete;

    KtGamepad* const gamepad;

    double get_X() const;
    double get_Y() const;
    double getAxis(int inputID) const;
    bool get_isSupported() const;
};

} // namespace kite
