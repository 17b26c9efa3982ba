/*
 * Wraps an opened SDL controller as a row of controls that ask SDL for their value at each read.
 * The constructor copies the name, GUID and instance id, so they remain after disconnect has
 * closed the handle. Controls point back to their device without owning it and must not outlive
 * it.
 */
#include "platform/ui/GameInputDevice.h"

#include <algorithm>

namespace platform {

GameInputControl::GameInputControl(GameInputDevice* device, Kind kind, int index)
    : device_(device), kind_(kind), index_(index),
      id_((kind == Kind::Axis ? "AXIS_" : "BUTTON_") + std::to_string(index)) {}

double GameInputControl::minValue() const {
    // SDL numbers the two triggers after the four stick axes, so one comparison finds both.
    bool trigger = kind_ == Kind::Axis && index_ >= SDL_CONTROLLER_AXIS_TRIGGERLEFT;
    return kind_ == Kind::Button || trigger ? 0.0 : -1.0;
}

double GameInputControl::value() const {
    SDL_GameController* c = device_->controller_;
    // A new device starts disabled, so its controls read 0 until setEnabled(true).
    if (!c || !device_->enabled_) return 0.0;
    if (kind_ == Kind::Button)
        return SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(index_)) ? 1.0 : 0.0;
    // SDL's axes reach -32768, which gives about -1.00003 here; the clamp brings it to -1.
    double v = SDL_GameControllerGetAxis(c, static_cast<SDL_GameControllerAxis>(index_)) / 32767.0;
    return std::clamp(v, minValue(), 1.0);
}

GameInputDevice::GameInputDevice(SDL_GameController* controller) : controller_(controller) {
    SDL_Joystick* joy = SDL_GameControllerGetJoystick(controller);
    instance_ = SDL_JoystickInstanceID(joy);
    if (const char* n = SDL_GameControllerName(controller)) name_ = n;
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joy), guid, sizeof guid);
    id_ = guid;
    for (int i = 0; i < kNumAxes; ++i)
        controls_.push_back(std::make_unique<GameInputControl>(this, GameInputControl::Kind::Axis, i));
    for (int i = 0; i < kNumButtons; ++i)
        controls_.push_back(std::make_unique<GameInputControl>(this, GameInputControl::Kind::Button, i));
}

GameInputDevice::~GameInputDevice() { disconnect(); }

GameInputControl* GameInputDevice::getControlAt(int i) {
    if (i < 0 || i >= numControls()) return nullptr;
    return controls_[static_cast<std::size_t>(i)].get();
}

void GameInputDevice::disconnect() {
    // After SDL has shut its controller system down the handle is already freed.
    if (controller_ && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerClose(controller_);
    // Makes a second call harmless, such as the destructor's after a removal.
    controller_ = nullptr;
}

} // namespace platform
