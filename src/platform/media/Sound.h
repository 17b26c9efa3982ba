#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/media/OggStream.h"
#include "platform/media/PcmReader.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundTransform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Sound;
using SoundPtr = std::shared_ptr<Sound>;

// A playable sound: Ogg Vorbis either decoded once and kept (short sounds) or
// decoded while it plays (music, with seeking to the start position).
class Sound : public EventDispatcher, public std::enable_shared_from_this<Sound> {
public:
    static constexpr int kMaxChannels = Mixer::kMaxVoices;

    Sound() = default;

    // Null, with a log line naming `label`, when the bytes are not Ogg Vorbis;
    // a stream cut short or damaged part-way loads, with a line that says so
    // (OggStream::pageTrouble). Each line once per run (Assets::report).
    static SoundPtr fromBytes(std::vector<std::uint8_t> bytes, bool streamed = false, const std::string& label = "");
    static SoundPtr loadFromFile(const std::string& path, bool streamed = false);
    // Raw samples, interleaved with `channels` (1 or 2) per frame.
    static SoundPtr fromSamples(int sampleRate, int channels, const std::vector<float>& samples);

    // Loads a file into this sound as a stream; "id3" then "complete" follow on
    // the main thread, or "ioError" when the file cannot be read.
    void load(const std::string& path);

    // Whole milliseconds; 0 before anything is loaded.
    int length() const;
    const ID3Info& id3() const { return id3_; }
    bool streamed() const { return bytes_ != nullptr; }
    bool loaded() const { return pcm_ || bytes_; }

    // Null when nothing is loaded or every channel is taken.
    SoundChannelPtr play(double startTime = 0, int loops = 0, const SoundTransform& transform = SoundTransform());

private:
    bool setBytes(std::vector<std::uint8_t> bytes, bool streamed, const std::string& label);
    std::unique_ptr<IPcmReader> newReader() const;

    std::shared_ptr<const PcmData> pcm_;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    std::int64_t frames_ = 0;
    int rate_ = 44100;
    ID3Info id3_;
};

} // namespace platform
