#pragma once

namespace kite {

// Anything that can be asked whether it was just released, is held or was
// just pressed.
class IKtInput {
public:
    virtual ~IKtInput() = default;
    virtual bool get_justReleased() const = 0;
    virtual bool get_pressed() const = 0;
    virtual bool get_justPressed() const = 0;
};

} // namespace kite
