/*
 * Carries a controller's arrival or removal to listeners, sharing ownership of the device so that
 * it lives as long as the event.
 */
#pragma once

#include "platform/events/Event.h"
#include "platform/ui/GameInputDevice.h"

namespace platform {

class GameInputEvent : public Event {
public:
    static constexpr const char* DEVICE_ADDED = "deviceAdded";
    static constexpr const char* DEVICE_REMOVED = "deviceRemoved";

    GameInputEvent(std::string type, GameInputDevicePtr device) : Event(std::move(type)), device(std::move(device)) {}

    GameInputDevicePtr device;
};

} // namespace platform
