#pragma once

namespace kite {

class KtGamepad;

// A view on one gamepad for one input state. Lists live inside their
// gamepad and compute every answer from it at the moment of the call.
class KtBaseGamepadList {
public:
    KtBaseGamepadList(int status_, KtGamepad* gamepad_) : status(status_), gamepad(gamepad_) {}
    KtBaseGamepadList(const KtBaseGamepadList&) = delete;
    KtBaseGamepadList& operator=(const KtBaseGamepadList&) = delete;

    const int status;
    KtGamepad* const gamepad;
};

} // namespace kite
