#pragma once

#include "assets/ogg_vorbis.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace media_test {

// Encodes a sine tone as Ogg Vorbis in memory (frames per channel at rate;
// channel c at c + 1 times the frequency), through the asset tools' encoder.
// Streams of distinct serial numbers appended one after another make a
// chained stream.
inline std::vector<std::uint8_t> encodeOgg(int rate, int channels, long frames, double freq = 440.0,
                                           double amplitude = 0.5, const std::string& title = "",
                                           const std::string& artist = "", int serial = 1234) {
    std::vector<float> samples(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    for (long i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / rate;
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i) * channels + c] =
                static_cast<float>(amplitude * std::sin(2 * M_PI * freq * t * (c + 1)));
    }
    std::vector<oggv::Tag> tags;
    if (!title.empty()) tags.push_back({"TITLE", title});
    if (!artist.empty()) tags.push_back({"ARTIST", artist});
    std::vector<std::uint8_t> out;
    if (!oggv::encode(out, samples, channels, rate, 0.4f, tags, serial)) std::abort();
    return out;
}

} // namespace media_test
