#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/ui/GameInputDevice.h"
#include "platform/ui/GameInputEvent.h"

#include <SDL.h>

namespace platform {

// The game controllers connected to the machine. Every GameInput object hears
// "deviceAdded" and "deviceRemoved" (GameInputEvent); the device list is shared.
// The event loop hands SDL's controller events to handleEvent on the main thread.
class GameInput : public EventDispatcher {
public:
    GameInput();
    ~GameInput() override;

    static int numDevices();
    // Null outside 0..numDevices-1.
    static GameInputDevicePtr getDeviceAt(int index);
    // False when SDL's controller system could not start.
    static bool isSupported();

    // Opens controllers SDL already knows of (also done on first use).
    static void start();
    // SDL_CONTROLLERDEVICEADDED / REMOVED; other events are ignored.
    static void handleEvent(const SDL_Event& event);
    // Drops every device and stops SDL's controller system.
    static void shutdown();
};

} // namespace platform
