/*
 * Adapts the platform's game controllers to the IKtGameInput interface. Devices come in by index
 * or through events, and both paths end in wrap, which looks the device up in a cache of weak
 * pointers and returns the wrapper still in use or makes a new one. Wrappers forward each call to
 * the platform device, so they hold no state of their own beyond that pointer.
 */
#include "kite/input/gamepad/KtPlatformGameInput.h"

#include "platform/ui/GameInputEvent.h"

namespace kite {

namespace {

class PlatformDevice : public IKtGameInputDevice {
public:
    explicit PlatformDevice(platform::GameInputDevicePtr device) : device_(std::move(device)) {}

    std::optional<std::string> name() const override { return device_->name(); }
    bool enabled() const override { return device_->enabled(); }
    void setEnabled(bool enabled) override { device_->setEnabled(enabled); }
    int numControls() const override { return device_->numControls(); }
    // A null control reads as 0.0, the same as a control at rest, so callers can't tell the two
    // apart.
    double controlValue(int index) const override {
        platform::GameInputControl* control = device_->getControlAt(index);
        return control ? control->value() : 0.0;
    }

private:
    platform::GameInputDevicePtr device_;
};

} // namespace

int KtPlatformGameInput::numDevices() const { return platform::GameInput::numDevices(); }

KtGameInputDevicePtr KtPlatformGameInput::getDeviceAt(int index) const {
    return wrap(platform::GameInput::getDeviceAt(index));
}

IKtGameInput::ListenerId KtPlatformGameInput::addEventListener(const std::string& type, DeviceListener listener) {
    // The closure keeps a bare this for wrap, so it must not run after this object is gone.
    return input_.addEventListener(type, [this, listener = std::move(listener)](platform::Event& event) {
        auto* gameEvent = dynamic_cast<platform::GameInputEvent*>(&event);
        // Events of another class are dropped; a game input event without a device still reaches
        // the listener, with a null pointer.
        if (gameEvent) listener(wrap(gameEvent->device));
    });
}

void KtPlatformGameInput::removeEventListener(const std::string& type, ListenerId id) {
    input_.removeEventListener(type, id);
}

KtGameInputDevicePtr KtPlatformGameInput::wrap(const platform::GameInputDevicePtr& device) const {
    if (!device) return nullptr;
    // A live wrapper keeps its device alive, so an address cannot be reused
    // while its entry still resolves.
    for (auto it = wrappers_.begin(); it != wrappers_.end();) {
        // erase returns the following iterator, which keeps the sweep valid while it removes
        // entries.
        it = it->second.expired() ? wrappers_.erase(it) : std::next(it);
    }
    // For a device seen for the first time this inserts an empty weak pointer, so new and expired
    // wrappers both fail lock and take the same branch below.
    std::weak_ptr<IKtGameInputDevice>& slot = wrappers_[device.get()];
    KtGameInputDevicePtr wrapper = slot.lock();
    if (!wrapper) {
        wrapper = std::make_shared<PlatformDevice>(device);
        // Only a weak reference is stored; a strong one would keep each device alive as long as
        // the cache.
        slot = wrapper;
    }
    return wrapper;
}

} // namespace kite
