#pragma once

#include "kite/input/gamepad/IKtGameInput.h"

#include "platform/ui/GameInput.h"

#include <map>
#include <memory>

namespace kite {

// The gamepads' view of the platform's GameInput (SDL game controllers).
// Each platform device is shown through one wrapper for as long as anyone
// holds it, so the manager can compare devices by pointer.
class KtPlatformGameInput : public IKtGameInput {
public:
    KtPlatformGameInput() = default;

    int numDevices() const override;
    KtGameInputDevicePtr getDeviceAt(int index) const override;
    ListenerId addEventListener(const std::string& type, DeviceListener listener) override;
    void removeEventListener(const std::string& type, ListenerId id) override;

private:
    KtGameInputDevicePtr wrap(const platform::GameInputDevicePtr& device) const;

    platform::GameInput input_;
    mutable std::map<const platform::GameInputDevice*, std::weak_ptr<IKtGameInputDevice>> wrappers_;
};

} // namespace kite
