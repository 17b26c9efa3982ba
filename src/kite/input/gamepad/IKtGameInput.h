#pragma once

#include "kite/input/gamepad/IKtGameInputDevice.h"

#include <cstdint>
#include <functional>

namespace kite {

// The service that lists the connected controllers and tells of arrivals
// and departures ("deviceAdded", "deviceRemoved"). Each device is one object
// for as long as it is connected, so devices compare by pointer.
class IKtGameInput {
public:
    using DeviceListener = std::function<void(const KtGameInputDevicePtr& device)>;
    using ListenerId = std::uint64_t;

    static constexpr const char* DEVICE_ADDED = "deviceAdded";
    static constexpr const char* DEVICE_REMOVED = "deviceRemoved";

    virtual ~IKtGameInput() = default;

    virtual int numDevices() const = 0;
    // Null outside 0..numDevices-1.
    virtual KtGameInputDevicePtr getDeviceAt(int index) const = 0;

    // type is DEVICE_ADDED or DEVICE_REMOVED; the id removes the listener.
    virtual ListenerId addEventListener(const std::string& type, DeviceListener listener) = 0;
    virtual void removeEventListener(const std::string& type, ListenerId id) = 0;
};

} // namespace kite
