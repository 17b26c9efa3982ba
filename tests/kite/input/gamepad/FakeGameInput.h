/*
 * Stands in for the platform's game-input service, so gamepad tests run without hardware. A test
 * plugs in a FakeGameInputDevice, sets its control values, and the code under test reads them back
 * through the interface. FakeGameInput keeps the devices in order of arrival and calls its
 * listeners directly, so their work is done by the time plugIn() or unplug() returns.
 */
#pragma once

#include "kite/input/gamepad/IKtGameInput.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kite::test {

// The raw ids of the two sticks' axes, as the tests' devices number them.
constexpr int LX = 0, LY = 1, RX = 2, RY = 3;

// A controller whose control values the test sets; 21 controls like the
// platform's (six axes, fifteen buttons).
class FakeGameInputDevice : public IKtGameInputDevice {
public:
    explicit FakeGameInputDevice(std::optional<std::string> name, int controls = 21)
        : name_(std::move(name)), values_(static_cast<std::size_t>(controls), 0.0) {}

    std::optional<std::string> name() const override { return name_; }
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    int numControls() const override { return static_cast<int>(values_.size()); }
    // A device starts disabled and reads 0 until setEnabled(true), whatever set() has stored.
    // Indexes out of range also read 0.
    double controlValue(int index) const override {
        if (!enabled_ || index < 0 || index >= numControls()) return 0;
        return values_[static_cast<std::size_t>(index)];
    }

    // Works on a disabled device too, and the value shows once it is enabled. A bad index throws
    // std::out_of_range, so a wrong id in a test does not go unnoticed.
    void set(int index, double value) { values_.at(static_cast<std::size_t>(index)) = value; }

private:
    std::optional<std::string> name_;
    bool enabled_ = false;
    std::vector<double> values_;
};

// A scripted game-input service: devices come and go when the test says.
class FakeGameInput : public IKtGameInput {
public:
    int numDevices() const override { return static_cast<int>(devices_.size()); }
    KtGameInputDevicePtr getDeviceAt(int index) const override {
        if (index < 0 || index >= numDevices()) return nullptr;
        return devices_[static_cast<std::size_t>(index)];
    }
    ListenerId addEventListener(const std::string& type, DeviceListener listener) override {
        // Ids start at 1 and run on across event types, so no two listeners share one.
        listeners_[type].emplace_back(++lastId_, std::move(listener));
        return lastId_;
    }
    void removeEventListener(const std::string& type, ListenerId id) override {
        auto& list = listeners_[type];
        list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& l) { return l.first == id; }),
                   list.end());
    }

    // Listed without an event, as a pad connected before start-up.
    std::shared_ptr<FakeGameInputDevice> plugInSilently(std::optional<std::string> name = "Xbox 360 Controller") {
        auto device = std::make_shared<FakeGameInputDevice>(std::move(name));
        devices_.push_back(device);
        return device;
    }
    std::shared_ptr<FakeGameInputDevice> plugIn(std::optional<std::string> name = "Xbox 360 Controller") {
        auto device = plugInSilently(std::move(name));
        // The device is listed before the event goes out, so a listener can already find it with
        // getDeviceAt().
        notify(DEVICE_ADDED, device);
        return device;
    }
    void unplug(const KtGameInputDevicePtr& device) {
        // The device leaves the list before the event, and later devices move down one index. The
        // event goes out even if the device was not listed.
        devices_.erase(std::remove(devices_.begin(), devices_.end(), device), devices_.end());
        notify(DEVICE_REMOVED, device);
    }
    void notify(const std::string& type, const KtGameInputDevicePtr& device) {
        // Looping over a copy lets a listener add or remove listeners during the event. One
        // removed that way is still called this time.
        auto copy = listeners_[type];
        for (auto& entry : copy) entry.second(device);
    }
    std::size_t listenerCount(const std::string& type) { return listeners_[type].size(); }

private:
    std::vector<KtGameInputDevicePtr> devices_;
    std::map<std::string, std::vector<std::pair<ListenerId, DeviceListener>>> listeners_;
    ListenerId lastId_ = 0;
};

} // namespace kite::test
