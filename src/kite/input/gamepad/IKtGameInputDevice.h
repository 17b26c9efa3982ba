#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kite {

// One game controller as the gamepads see it. The platform's devices stand
// behind it in the game; tests script their own.
class IKtGameInputDevice {
public:
    virtual ~IKtGameInputDevice() = default;

    // Null when the device has no name.
    virtual std::optional<std::string> name() const = 0;
    // Control values are read only from an enabled device.
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual int numControls() const = 0;
    // The value of control i: 0 or 1 for a button, the position for an axis;
    // 0 outside 0..numControls-1 and while the device is disabled.
    virtual double controlValue(int index) const = 0;
};

using KtGameInputDevicePtr = std::shared_ptr<IKtGameInputDevice>;

} // namespace kite
