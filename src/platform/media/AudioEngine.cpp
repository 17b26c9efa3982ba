#include "platform/media/AudioEngine.h"

#include "platform/app/MainThread.h"
#include "platform/media/ClockedAudioDevice.h"
#include "platform/media/SdlAudioDevice.h"

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// The device is declared last so that it goes first at exit: its thread must
// stop pulling before the mixer is freed.
struct State {
    std::unique_ptr<Mixer> mixer;
    std::unique_ptr<IAudioDevice> device;
    ~State() {
        if (device) device->attach(nullptr);
    }
};

State& audioState() {
    static State s;
    return s;
}

std::unique_ptr<IAudioDevice> openDefault() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (!(driver && std::strcmp(driver, "dummy") == 0)) {
        if (auto sdl = SdlAudioDevice::open()) return sdl;
    }
    return std::make_unique<NullAudioDevice>();
}

void install(std::unique_ptr<IAudioDevice> device) {
    // The first thread to touch the platform is taken as the main one; it
    // must be this one, not the mixing thread that posts the first completion.
    MainThread::isMainThread();
    State& s = audioState();
    if (s.device) s.device->attach(nullptr);
    if (s.mixer) s.mixer->removeAll();
    s.device = std::move(device);
    s.mixer = std::make_unique<Mixer>(s.device->sampleRate());
    s.device->attach(s.mixer.get());
}

void ensure() {
    if (!audioState().device) install(openDefault());
}

} // namespace

Mixer& AudioEngine::mixer() {
    ensure();
    return *audioState().mixer;
}

IAudioDevice& AudioEngine::device() {
    ensure();
    return *audioState().device;
}

void AudioEngine::useDevice(std::unique_ptr<IAudioDevice> device) {
    if (!device) device = std::make_unique<NullAudioDevice>();
    install(std::move(device));
}

void AudioEngine::shutdown() {
    State& s = audioState();
    if (s.device) s.device->attach(nullptr);
    s.device.reset();
    s.mixer.reset();
}

} // namespace platform
