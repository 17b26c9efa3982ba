// Synthesises the engine's built-in sounds and writes them as Ogg Vorbis
// under the folder given as the first argument (assets/kite/sounds by
// default): kite.ogg, the splash screen's chime, and beep.ogg, the sound
// tray's beep.
//
// The output is the same on every run: the samples are pure functions of
// time and the stream serial number is fixed.

#include "ogg_vorbis.h"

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

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path dir = argc > 1 ? argv[1] : "assets/kite/sounds";
    const char* tool = "kite-sounds";
    bool ok = oggv::write(dir / "kite.ogg", splashChime(), 1, kRate, 0.5f, "kite", tool, 0x6b697465);
    ok = oggv::write(dir / "beep.ogg", trayBeep(), 1, kRate, 0.5f, "beep", tool, 0x62656570) && ok;
    return ok ? 0 : 1;
}
