// Encodes interleaved float samples as Ogg Vorbis, for the asset tools and
// the tests. The output is the same on every run for the same samples: the
// stream's serial number is fixed and the encoder's choices depend only on
// its input.
#pragma once

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace oggv {

// The serial number of a stream unless the caller picks one: "QBG1".
constexpr int kSerial = 0x51424731;

// A comment of the stream, such as TITLE or ARTIST.
struct Tag {
    std::string name;
    std::string value;
};

// Encodes `samples`, frames of `channels` interleaved values in [-1, 1], as
// one Ogg Vorbis stream appended to `bytes`; `quality` is Vorbis VBR quality
// (-0.1 to 1). Streams of distinct serial numbers appended one after another
// make a chained stream. False when the encoder refuses the settings.
inline bool encode(std::vector<unsigned char>& bytes, const std::vector<float>& samples, int channels, int rate,
                   float quality, const std::vector<Tag>& tags = {}, int serial = kSerial) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    for (const Tag& tag : tags) vorbis_comment_add_tag(&vc, tag.name.c_str(), tag.value.c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);

    auto put = [&bytes](const ogg_page& page) {
        bytes.insert(bytes.end(), page.header, page.header + page.header_len);
        bytes.insert(bytes.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) put(page);

    const size_t frames = samples.size() / static_cast<size_t>(channels);
    size_t done = 0;
    bool eos = false;
    while (!eos) {
        size_t n = std::min<size_t>(1024, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(done + i) * channels + c];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        } else {
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (!eos && ogg_stream_pageout(&os, &page)) {
                    put(page);
                    eos = ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return true;
}

// Writes one stream as the file, titled `title`. False, with a line on
// stderr naming `tool`, when the encoder refuses the settings or the file
// cannot be written.
inline bool write(const std::filesystem::path& file, const std::vector<float>& samples, int channels, int rate,
                  float quality, const char* title, const char* tool, int serial = kSerial) {
    std::vector<unsigned char> bytes;
    if (!encode(bytes, samples, channels, rate, quality, {{"TITLE", title}}, serial)) {
        std::fprintf(stderr, "%s: the encoder refused its settings for %s\n", tool, file.c_str());
        return false;
    }
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", tool, file.c_str());
        return false;
    }
    return true;
}

} // namespace oggv
