#pragma once

#include "platform/media/IAudioDevice.h"
#include "platform/media/Mixer.h"

#include <memory>

namespace platform {

// The one mixer of the program and the device it plays on. The device is
// opened on first use: SDL's output, or the null device when SDL has none or
// SDL_AUDIODRIVER is "dummy", so the game runs silent but keeps sound timing.
class AudioEngine {
public:
    static Mixer& mixer();
    static IAudioDevice& device();
    // Replaces the device (tests install a ManualAudioDevice); playing sounds stop.
    static void useDevice(std::unique_ptr<IAudioDevice> device);
    // Once per main-loop turn: moves the clock of a device without a thread.
    static void pump();
    // Closes the device; the next use opens the default one again.
    static void shutdown();
};

} // namespace platform
