#pragma once

#include "kite/input/IKtInput.h"
#include "kite/input/KtInputStatus.h"

namespace kite {

// The state of one key, mouse button or gamepad button. press and release
// come from events between steps; the owner calls update once per step, so a
// "just" state is seen during exactly one step.
class KtInput : public IKtInput {
public:
    explicit KtInput(int id) : ID(id) {}

    const int ID;
    int current = KtInputStatus::RELEASED;
    int last = KtInputStatus::RELEASED;

    void press();
    void release();
    virtual void update();
    void reset();
    // RELEASED also matches JUST_RELEASED, PRESSED also JUST_PRESSED.
    bool hasState(int state) const;

    bool get_justReleased() const override { return current == KtInputStatus::JUST_RELEASED; }
    bool get_pressed() const override { return isDown(current); }
    bool get_justPressed() const override { return current == KtInputStatus::JUST_PRESSED; }

private:
    static bool isDown(int state) { return state == KtInputStatus::PRESSED || state == KtInputStatus::JUST_PRESSED; }
};

} // namespace kite
