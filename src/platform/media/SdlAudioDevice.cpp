/*
 * Plays the mix through SDL, whose audio thread calls back for each block and has the mixer write
 * straight into SDL's buffer. The device opens paused and starts when a mixer is attached.
 */
#include "platform/media/SdlAudioDevice.h"
#include "platform/util/Log.h"

#include "platform/media/Mixer.h"

#include <cstdio>
#include <cstring>

namespace platform {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio", std::string("no audio system (") + SDL_GetError() + "); sounds are silent");
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> dev(new SdlAudioDevice());
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::callback;
    want.userdata = dev.get();
    // Only the rate may differ from the request; SDL converts the rest, so the callback can count
    // on 16-bit stereo. The mixer must therefore use the rate in have.
    dev->id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (dev->id_ == 0) {
        log("audio", std::string("no output device (") + SDL_GetError() + "); sounds are silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    dev->rate_ = have.freq;
    return dev;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (id_ != 0) {
        SDL_CloseAudioDevice(id_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::attach(Mixer* mixer) {
    // The lock waits for a running callback, so once attach(nullptr) returns, the old mixer is no
    // longer in use and may be freed.
    SDL_LockAudioDevice(id_);
    mixer_ = mixer;
    SDL_UnlockAudioDevice(id_);
    SDL_PauseAudioDevice(id_, mixer ? 0 : 1);
}

void SdlAudioDevice::callback(void* self, Uint8* stream, int len) {
    auto* dev = static_cast<SdlAudioDevice*>(self);
    int frames = len / static_cast<int>(2 * sizeof(std::int16_t));
    if (!dev->mixer_) {
        std::memset(stream, 0, static_cast<std::size_t>(len));
        return;
    }
    dev->mixer_->mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

} // namespace platform
