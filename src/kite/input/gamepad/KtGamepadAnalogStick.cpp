/*
 * Builds a stick from its two axis ids and optional settings, given as a struct or as plain
 * arguments to make.
 */
#include "kite/input/gamepad/KtGamepadAnalogStick.h"

namespace kite {

KtGamepadAnalogStick::KtGamepadAnalogStick(int x_, int y_, const KtGamepadAnalogStickSettings& settings)
    : x(x_), y(y_) {
    // The members already hold their in-class defaults here, so an unset direction stays -1 and an
    // unset threshold 0.5.
    rawUp = settings.up.value_or(rawUp);
    rawDown = settings.down.value_or(rawDown);
    rawLeft = settings.left.value_or(rawLeft);
    rawRight = settings.right.value_or(rawRight);
    digitalThreshold = settings.threshold.value_or(digitalThreshold);
    mode = settings.mode.value_or(mode);
}

// The directions are not in the clockwise order of the input ids.
std::shared_ptr<KtGamepadAnalogStick> KtGamepadAnalogStick::make(int x, int y, int up, int down, int left, int right,
                                                                double threshold, KtAnalogToDigitalMode mode) {
    KtGamepadAnalogStickSettings settings;
    settings.up = up;
    settings.down = down;
    settings.left = left;
    settings.right = right;
    settings.threshold = threshold;
    settings.mode = mode;
    return std::make_shared<KtGamepadAnalogStick>(x, y, settings);
}

} // namespace kite
