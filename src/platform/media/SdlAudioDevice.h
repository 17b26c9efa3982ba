#pragma once

#include "platform/media/IAudioDevice.h"

#include <SDL.h>

#include <memory>
#include <mutex>

namespace platform {

// The system's audio output through SDL, mixed in SDL's audio callback.
class SdlAudioDevice : public IAudioDevice {
public:
    // Null when SDL cannot open an output (no sound card, no server).
    static std::unique_ptr<SdlAudioDevice> open();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int sampleRate() const override { return rate_; }
    void attach(Mixer* mixer) override;
    const char* name() const override { return "sdl"; }

private:
    SdlAudioDevice() = default;
    static void callback(void* self, Uint8* stream, int len);

    SDL_AudioDeviceID id_ = 0;
    int rate_ = 44100;
    Mixer* mixer_ = nullptr;
};

} // namespace platform
