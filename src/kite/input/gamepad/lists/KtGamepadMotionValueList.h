/*
 * Declares a view that keeps only a pointer to its gamepad, so it must not be used after that
 * gamepad is destroyed; copying is disabled.
 */
#pragma once

namespace kite {

class KtGamepad;

// Tilt of a gamepad; 0 on models without motion.
class KtGamepadMotionValueList {
public:
    explicit KtGamepadMotionValueList(KtGamepad* gamepad_) : gamepad(gamepad_) {}
    KtGamepadMotionValueList(const KtGamepadMotionValueList&) = delete;
    KtGamepadMotionValueList& operator=(const KtGamepadMotionValueList&) = delete;

    KtGamepad* const gamepad;

    double get_TILT_PITCH() const;
    double get_TILT_ROLL() const;
    double getAxis(int inputID) const;
    bool get_isSupported() const;
};

} // namespace kite
