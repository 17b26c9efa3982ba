#pragma once

#include "platform/media/PcmReader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Tags read from the Vorbis comments (TITLE, ARTIST, ALBUM).
struct ID3Info {
    std::string songName;
    std::string artist;
    std::string album;
};

// An Ogg Vorbis stream decoded on demand from bytes in memory. Mono becomes
// two equal channels; more than two channels keep the first two.
class OggStream : public IPcmReader {
public:
    // Null (and the reason in *error) when the bytes are not Ogg Vorbis.
    static std::unique_ptr<OggStream> open(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                           std::string* error = nullptr);
    ~OggStream() override;
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    int sampleRate() const override { return rate_; }
    std::int64_t totalFrames() const override { return total_; }
    int read(float* out, int frames) override;
    bool seek(std::int64_t frame) override;
    ID3Info tags() const;

    // What is wrong with the pages of a stream that opens and plays, without
    // decoding it: "is cut short…" when the bytes end inside a page or
    // before the last page that ends the stream, "is damaged…" when bytes
    // between its pages are no page or fail their checksum (the decoder
    // skips those, and the sound plays with a gap). Empty when every page is
    // whole.
    static std::string pageTrouble(const std::vector<std::uint8_t>& bytes);

    // Decodes a whole stream at once; null when the bytes do not decode.
    static std::shared_ptr<PcmData> decodeAll(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                              ID3Info* tags = nullptr, std::string* error = nullptr);

    struct Impl;

private:
    OggStream() = default;
    std::unique_ptr<Impl> impl_;
    int rate_ = 44100;
    std::int64_t total_ = 0;
};

} // namespace platform
