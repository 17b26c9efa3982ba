/*
 * Moves one key or button through its four states: events set current, and the step update turns a
 * "just" state into its lasting one after it has been seen. The field last tells a fresh "just"
 * state from one that has already lasted a step.
 */
#include "kite/input/KtInput.h"

namespace kite {

void KtInput::press() {
    last = current;
    current = isDown(current) ? KtInputStatus::PRESSED : KtInputStatus::JUST_PRESSED;
}

void KtInput::release() {
    last = current;
    current = isDown(current) ? KtInputStatus::JUST_RELEASED : KtInputStatus::RELEASED;
}

void KtInput::update() {
    // A press on a released key leaves last 0 and current 2; the first update only copies 2 into
    // last, the second finds both at 2 and settles on PRESSED (1).
    if (last == KtInputStatus::JUST_RELEASED && current == KtInputStatus::JUST_RELEASED) {
        last = current = KtInputStatus::RELEASED;
    } else if (last == KtInputStatus::JUST_PRESSED && current == KtInputStatus::JUST_PRESSED) {
        last = current = KtInputStatus::PRESSED;
    } else {
        last = current;
    }
}

void KtInput::reset() {
    current = KtInputStatus::RELEASED;
    last = KtInputStatus::RELEASED;
}

bool KtInput::hasState(int state) const {
    switch (state) {
    case KtInputStatus::RELEASED:
        return current == KtInputStatus::RELEASED || current == KtInputStatus::JUST_RELEASED;
    case KtInputStatus::PRESSED:
        return isDown(current);
    case KtInputStatus::JUST_PRESSED:
        return current == KtInputStatus::JUST_PRESSED;
    case KtInputStatus::JUST_RELEASED:
        return current == KtInputStatus::JUST_RELEASED;
    default:
        return false;
    }
}

} // namespace kite
