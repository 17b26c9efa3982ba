// Synthesises the engine's built-in sounds and writes them as Ogg Vorbis
// under the folder given as the first argument (assets/kite/sounds by
// default): kite.ogg, the splash screen's chime, and beep.ogg, the sound
// tray's beep.
//
// The output is the same on every run: the samples are pure functions of
// time and the stream serial number is fixed.

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

struct Note {
    double start;  // seconds
    double freq;   // Hz
};

// One soft bell tone per logo piece, at the times the pieces appear, rising
// through a major pentatonic run, then a low fifth under the last one.
std::vector<float> splashChime() {
    const std::vector<Note> notes{{0.041, 659.26}, {0.184, 783.99}, {0.334, 880.00},
                                  {0.495, 1046.50}, {0.636, 1318.51}, {0.636, 329.63}};
    const double length = 2.4;
    std::vector<float> out(static_cast<size_t>(length * kRate), 0.0f);
    for (const Note& n : notes) {
        const size_t first = static_cast<size_t>(n.start * kRate);
        for (size_t i = first; i < out.size(); ++i) {
            double t = static_cast<double>(i - first) / kRate;
            double attack = std::min(1.0, t / 0.004);
            double decay = std::exp(-t * 3.2);
            // A bell: the fundamental with a quieter, faster-fading octave and twelfth.
            double v = std::sin(2 * kPi * n.freq * t) + 0.35 * std::exp(-t * 4) * std::sin(2 * kPi * 2 * n.freq * t) +
                       0.15 * std::exp(-t * 6) * std::sin(2 * kPi * 3 * n.freq * t);
            out[i] += static_cast<float>(0.14 * attack * decay * v);
        }
    }
    // The last 0.2 s fade to silence, so the file ends without a click.
    const size_t fade = static_cast<size_t>(0.2 * kRate);
    for (size_t k = 0; k < fade; ++k) out[out.size() - fade + k] *= static_cast<float>(1.0 - double(k) / fade);
    return out;
}

// A short, soft blip: a sine at 1046.5 Hz (C6) with a quick attack and an
// exponential fall, gone after a tenth of a second.
std::vector<float> trayBeep() {
    const double length = 0.1;
    std::vector<float> out(static_cast<size_t>(length * kRate), 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double attack = std::min(1.0, t / 0.002);
        double release = std::min(1.0, (length - t) / 0.01);
        double v = std::sin(2 * kPi * 1046.5 * t) + 0.2 * std::sin(2 * kPi * 2093.0 * t);
        out[i] = static_cast<float>(0.3 * attack * release * std::exp(-t * 25) * v);
    }
    return out;
}

bool writeOgg(const std::filesystem::path& file, const std::vector<float>& mono, const char* title, long serial) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.5f) != 0) {
        std::fprintf(stderr, "kite-sounds: the encoder refused its settings\n");
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, static_cast<int>(serial));

    std::vector<unsigned char> bytes;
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

    size_t done = 0;
    bool eos = false;
    while (!eos) {
        size_t n = std::min<size_t>(1024, mono.size() - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            std::copy(mono.begin() + static_cast<long>(done), mono.begin() + static_cast<long>(done + n), buffer[0]);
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

    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "kite-sounds: cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path dir = argc > 1 ? argv[1] : "assets/kite/sounds";
    bool ok = writeOgg(dir / "kite.ogg", splashChime(), "kite", 0x6b697465);
    ok = writeOgg(dir / "beep.ogg", trayBeep(), "beep", 0x62656570) && ok;
    return ok ? 0 : 1;
}
