#pragma once

#include "platform/media/IAudioDevice.h"

#include <cstdint>
#include <vector>

namespace platform {

// A device without hardware: the mix is made and thrown away (or kept for a
// test) as its clock moves, so positions and completions keep real timing.
class ClockedAudioDevice : public IAudioDevice {
public:
    explicit ClockedAudioDevice(int sampleRate = 44100) : rate_(sampleRate) {}
    int sampleRate() const override { return rate_; }
    void attach(Mixer* mixer) override { mixer_ = mixer; }

    // Moves the clock on by ms and mixes the frames that fall due.
    void advance(double ms);
    double timeMs() const { return timeMs_; }

protected:
    virtual void consume(const std::int16_t* frames, int count) { (void)frames; (void)count; }

private:
    int rate_;
    Mixer* mixer_ = nullptr;
    double timeMs_ = 0;
    std::int64_t framesMixed_ = 0;
    std::vector<std::int16_t> scratch_;
};

// No output at all: the clock follows the real time of the main loop.
class NullAudioDevice : public ClockedAudioDevice {
public:
    NullAudioDevice();
    void pump() override;
    const char* name() const override { return "null"; }

private:
    std::int64_t lastTicks_;
};

// For tests: time moves only when the test says so, and the last mixed
// frames can be read back.
class ManualAudioDevice : public ClockedAudioDevice {
public:
    using ClockedAudioDevice::ClockedAudioDevice;
    const char* name() const override { return "manual"; }
    void advance(double ms) {
        last_.clear();
        ClockedAudioDevice::advance(ms);
    }
    // Interleaved stereo of the most recent advance().
    const std::vector<std::int16_t>& lastMix() const { return last_; }

protected:
    void consume(const std::int16_t* frames, int count) override;

private:
    std::vector<std::int16_t> last_;
};

} // namespace platform
