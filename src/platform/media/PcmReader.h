#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// Decoded audio: interleaved stereo floats in [-1, 1] at one sample rate.
struct PcmData {
    int sampleRate = 44100;
    std::vector<float> samples;  // left, right, left, right, ...
    std::int64_t frames() const { return static_cast<std::int64_t>(samples.size() / 2); }
};

// Sequential stereo frames from a decoded buffer or a stream. Only the mixer
// touches a reader once it plays.
class IPcmReader {
public:
    virtual ~IPcmReader() = default;
    virtual int sampleRate() const = 0;
    virtual std::int64_t totalFrames() const = 0;
    // Reads up to `frames` stereo frames into out; returns how many, 0 at the end.
    virtual int read(float* out, int frames) = 0;
    // Moves to a frame (clamped to the length); false when the source cannot seek.
    virtual bool seek(std::int64_t frame) = 0;
};

// Reads a shared decoded buffer; many channels may play one buffer.
class PcmReader : public IPcmReader {
public:
    explicit PcmReader(std::shared_ptr<const PcmData> data) : data_(std::move(data)) {}
    int sampleRate() const override { return data_->sampleRate; }
    std::int64_t totalFrames() const override { return data_->frames(); }
    int read(float* out, int frames) override;
    bool seek(std::int64_t frame) override;

private:
    std::shared_ptr<const PcmData> data_;
    std::int64_t pos_ = 0;
};

} // namespace platform
