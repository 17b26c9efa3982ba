#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class GameInputDevice;

// One axis or button of a device. Axes read -1..1 (triggers 0..1), buttons 0
// or 1; a disabled or disconnected device reads 0.
class GameInputControl {
public:
    enum class Kind { Axis, Button };
    GameInputControl(GameInputDevice* device, Kind kind, int index);

    const std::string& id() const { return id_; }
    double value() const;
    double minValue() const;
    double maxValue() const { return 1.0; }
    GameInputDevice* device() const { return device_; }

private:
    GameInputDevice* device_;
    Kind kind_;
    int index_;
    std::string id_;
};

// A game controller: six axes "AXIS_0".."AXIS_5" (left x, left y, right x,
// right y, left trigger, right trigger), then fifteen buttons "BUTTON_0"..
// "BUTTON_14" in SDL's game-controller order.
class GameInputDevice {
public:
    static constexpr int kNumAxes = 6;
    static constexpr int kNumButtons = 15;

    // Takes ownership of an opened controller.
    explicit GameInputDevice(SDL_GameController* controller);
    ~GameInputDevice();
    GameInputDevice(const GameInputDevice&) = delete;
    GameInputDevice& operator=(const GameInputDevice&) = delete;

    // Null when SDL knows no name.
    const std::optional<std::string>& name() const { return name_; }
    // SDL's GUID of the device, as text.
    const std::string& id() const { return id_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    int numControls() const { return static_cast<int>(controls_.size()); }
    // Null outside 0..numControls-1.
    GameInputControl* getControlAt(int i);

    SDL_JoystickID instanceId() const { return instance_; }
    bool connected() const { return controller_ != nullptr; }
    // The device went away: values read 0 from now on.
    void disconnect();

private:
    friend class GameInputControl;
    SDL_GameController* controller_;
    SDL_JoystickID instance_;
    std::optional<std::string> name_;
    std::string id_;
    bool enabled_ = false;
    std::vector<std::unique_ptr<GameInputControl>> controls_;
};

using GameInputDevicePtr = std::shared_ptr<GameInputDevice>;

} // namespace platform
