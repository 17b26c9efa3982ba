#pragma once

#include "platform/media/PcmReader.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

// One playing sound inside the mixer. The channel on the main thread shares it
// and reads its position and peaks; gains are written from there too.
class Voice {
public:
    Voice(std::unique_ptr<IPcmReader> reader, std::int64_t startFrame, int loops, int outputRate);

    void setGains(double left, double right);
    double positionMs() const { return positionMs_.load(); }
    float leftPeak() const { return leftPeak_.load(); }
    float rightPeak() const { return rightPeak_.load(); }
    bool ended() const { return ended_.load(); }

    // Adds up to `frames` frames into acc (stereo); marks the voice ended when
    // the source runs out. Mixer thread only.
    void mixInto(float* acc, int frames);

private:
    bool fetch(float* frame);
    void prime();

    std::unique_ptr<IPcmReader> reader_;
    std::int64_t startFrame_;
    int loopsLeft_;
    double step_;
    double srcRate_;
    std::vector<float> buf_;
    int bufPos_ = 0;
    int bufLen_ = 0;
    float a_[2] = {0, 0};
    float b_[2] = {0, 0};
    double frac_ = 0;
    std::int64_t index_ = 0;  // source frame of a_
    bool primed_ = false;
    bool exhausted_ = false;

    std::atomic<float> gainL_{1.0f};
    std::atomic<float> gainR_{1.0f};
    std::atomic<double> positionMs_{0};
    std::atomic<float> leftPeak_{0};
    std::atomic<float> rightPeak_{0};
    std::atomic<bool> ended_{false};
};

using VoicePtr = std::shared_ptr<Voice>;

// Sums up to kMaxVoices voices into interleaved 16-bit stereo, saturating
// instead of wrapping. mix() runs on the audio thread; the rest on any thread.
class Mixer {
public:
    static constexpr int kMaxVoices = 32;
    using EndHandler = std::function<void()>;

    explicit Mixer(int sampleRate) : sampleRate_(sampleRate) {}

    int sampleRate() const { return sampleRate_; }
    // Null when every slot is taken. onEnd runs on the mixing thread, once,
    // when the voice reaches its end; never after remove().
    VoicePtr add(std::unique_ptr<IPcmReader> reader, double startMs, int loops, double leftGain, double rightGain,
                 EndHandler onEnd);
    void remove(const VoicePtr& voice);
    void removeAll();
    int voiceCount() const;

    void mix(std::int16_t* out, int frames);
    // The same into floats (before conversion), for callers that post-process.
    void mixFloat(float* out, int frames);

private:
    struct Slot {
        VoicePtr voice;
        EndHandler onEnd;
    };
    int sampleRate_;
    mutable std::mutex mutex_;
    std::array<Slot, kMaxVoices> slots_;
    std::vector<float> acc_;
};

} // namespace platform
