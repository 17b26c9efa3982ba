// Synthesises the game's sounds and writes them as Ogg Vorbis: the five
// interface sounds under the first argument (assets/sounds by default) and
// the two music loops under the second (assets/music by default).
//
// Every sample is a pure function of time and of a seeded noise generator,
// so the files are the same on every run. The music loops are rendered into
// a circular buffer: a note that rings past the end of the loop continues at
// its start, and the echo runs round the loop until it has settled, so the
// last sample leads into the first without a seam.

#include "ogg_vorbis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTau = 2 * kPi;

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

class Noise {
public:
    explicit Noise(std::uint32_t seed) : s_(seed) {}
    double next() {
        s_ = s_ * 1664525u + 1013904223u;
        return (s_ >> 8) / double(1 << 23) - 1.0;
    }

private:
    std::uint32_t s_;
};

// A biquad band-pass (constant peak gain), recomputed when its centre moves.
struct BandPass {
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void set(double centre, double q) {
        double w = kTau * centre / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    double run(double x) {
        double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Fades the first and last few milliseconds so a one-shot sound starts and
// ends at silence, then scales it to the given peak.
std::vector<float> finish(std::vector<double> s, double peak) {
    const size_t in = size_t(0.002 * kRate), out = size_t(0.02 * kRate);
    for (size_t i = 0; i < in && i < s.size(); ++i) s[i] *= double(i) / in;
    for (size_t i = 0; i < out && i < s.size(); ++i) s[s.size() - 1 - i] *= double(i) / out;
    double m = 0;
    for (double v : s) m = std::max(m, std::fabs(v));
    std::vector<float> f(s.size());
    for (size_t i = 0; i < s.size(); ++i) f[i] = float(m > 0 ? s[i] / m * peak : 0);
    return f;
}

// ----- interface sounds -----

// A soft rounded pop: a short tone that falls quickly in pitch.
std::vector<float> uiButton() {
    std::vector<double> s(size_t(0.13 * kRate));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double f = 700 + 600 * std::exp(-t * 70);
        phase += kTau * f / kRate;
        double env = std::min(1.0, t / 0.002) * std::exp(-t * 38);
        s[i] = env * (std::sin(phase) + 0.25 * std::sin(2 * phase) * std::exp(-t * 60));
    }
    return finish(s, 0.55);
}

// Picking a part up: a bubbly upward "bloop".
std::vector<float> componentPick() {
    std::vector<double> s(size_t(0.2 * kRate));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double f = 380 * std::pow(2.0, std::min(t, 0.09) / 0.09);
        phase += kTau * f / kRate;
        double env = std::min(1.0, t / 0.004) * std::exp(-t * 16);
        s[i] = env * (std::sin(phase) + 0.15 * std::sin(3 * phase));
    }
    return finish(s, 0.5);
}

// Putting a part down: a falling "plop" over a small soft thump.
std::vector<float> componentPlace() {
    std::vector<double> s(size_t(0.2 * kRate));
    double phase = 0, low = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double f = 260 + 280 * std::exp(-t * 30);
        phase += kTau * f / kRate;
        low += kTau * (90 + 60 * std::exp(-t * 40)) / kRate;
        double env = std::min(1.0, t / 0.003) * std::exp(-t * 22);
        s[i] = env * std::sin(phase) + 0.6 * std::exp(-t * 35) * std::sin(low);
    }
    return finish(s, 0.55);
}

// Paging between the creator's menus: a soft swish of filtered noise that
// rises, ending on a light tick.
std::vector<float> componentTypeChange() {
    std::vector<double> s(size_t(0.24 * kRate));
    Noise noise(7);
    BandPass bp;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        bp.set(1400 + 2800 * std::min(1.0, t / 0.16), 2.2);
        double env = std::sin(kPi * std::min(1.0, t / 0.17));
        s[i] = 1.8 * env * env * bp.run(noise.next());
        if (t > 0.15) {
            double u = t - 0.15;
            s[i] += 0.35 * std::exp(-u * 60) * std::sin(kTau * 2100 * u);
        }
    }
    return finish(s, 0.45);
}

double bellTone(double f, double t) {
    return std::sin(kTau * f * t) + 0.4 * std::exp(-t * 5) * std::sin(kTau * 2.76 * f * t) +
           0.2 * std::exp(-t * 9) * std::sin(kTau * 5.4 * f * t);
}

// An unlock: a rising major arpeggio of bells with a sparkle on top.
std::vector<float> componentUnlock() {
    std::vector<double> s(size_t(1.7 * kRate));
    struct N {
        double at, note, gain;
    };
    const N notes[] = {{0.00, 72, 1.0}, {0.09, 76, 1.0}, {0.18, 79, 1.0}, {0.27, 84, 1.1},
                       {0.40, 88, 0.45}, {0.49, 91, 0.4}, {0.58, 96, 0.3}};
    for (const N& n : notes) {
        double f = midiHz(n.note);
        for (size_t i = size_t(n.at * kRate); i < s.size(); ++i) {
            double t = double(i) / kRate - n.at;
            s[i] += n.gain * std::min(1.0, t / 0.003) * std::exp(-t * 3.2) * bellTone(f, t);
        }
    }
    return finish(s, 0.6);
}

// ----- music -----

// One loop of music: stereo, length fixed by its bars and tempo.
class Loop {
public:
    Loop(double bpm, int bars) : beat_(60.0 / bpm), frames_(size_t(std::llround(bars * 4 * 60.0 / bpm * kRate))) {
        l_.assign(frames_, 0);
        r_.assign(frames_, 0);
    }
    double beat() const { return beat_; }
    size_t frames() const { return frames_; }

    // Adds a voice that starts at `beats` and lasts `seconds`, wrapping round
    // the loop's end; `voice(t)` gives the sample at t seconds into the note.
    template <typename Voice>
    void add(double beats, double seconds, double gain, double pan, Voice voice) {
        const size_t start = size_t(std::llround(beats * beat_ * kRate)) % frames_;
        const size_t n = size_t(seconds * kRate);
        const double gl = gain * std::cos((pan + 1) * kPi / 4), gr = gain * std::sin((pan + 1) * kPi / 4);
        for (size_t i = 0; i < n; ++i) {
            double v = voice(double(i) / kRate);
            size_t k = (start + i) % frames_;
            l_[k] += v * gl;
            r_[k] += v * gr;
        }
    }

    // A ping-pong echo run round the loop until it repeats itself, then a
    // gentle limit and scale to the given peak; interleaved stereo.
    std::vector<float> render(double echoBeats, double feedback, double wet, double peak) {
        const size_t d = size_t(echoBeats * beat_ * kRate) % frames_;
        std::vector<double> el(frames_, 0), er(frames_, 0);
        for (int pass = 0; pass < 8; ++pass)
            for (size_t i = 0; i < frames_; ++i) {
                size_t j = (i + frames_ - d) % frames_;
                el[i] = r_[i] * 0.5 + er[j] * feedback;
                er[i] = l_[i] * 0.5 + el[j] * feedback;
            }
        std::vector<double> mix(2 * frames_);
        double m = 0;
        for (size_t i = 0; i < frames_; ++i) {
            mix[2 * i] = l_[i] + wet * el[i];
            mix[2 * i + 1] = r_[i] + wet * er[i];
            m = std::max({m, std::fabs(mix[2 * i]), std::fabs(mix[2 * i + 1])});
        }
        std::vector<float> out(2 * frames_);
        for (size_t i = 0; i < out.size(); ++i) out[i] = float(peak * std::tanh(1.2 * mix[i] / m) / std::tanh(1.2));
        return out;
    }

private:
    double beat_;
    size_t frames_;
    std::vector<double> l_, r_;
};

// Instruments: each returns a voice, a function of the time into the note.
auto electricPiano(double note, double length) {
    double f = midiHz(note);
    return [f, length](double t) {
        double env = std::min(1.0, t / 0.006) * std::exp(-t * 1.3);
        if (t > length) env *= std::exp(-(t - length) * 14);
        double mod = 0.9 * std::exp(-t * 4) * std::sin(kTau * f * t);
        return env * (std::sin(kTau * f * t + mod) + 0.12 * std::sin(kTau * 2 * f * t));
    };
}

auto pluckBass(double note, double length) {
    double f = midiHz(note);
    return [f, length](double t) {
        double env = std::min(1.0, t / 0.008) * std::exp(-t * 2.6);
        if (t > length) env *= std::exp(-(t - length) * 20);
        return env * (std::sin(kTau * f * t) + 0.45 * std::exp(-t * 5) * std::sin(kTau * 2 * f * t) +
                      0.15 * std::sin(kTau * 3 * f * t) * std::exp(-t * 8));
    };
}

auto musicBox(double note) {
    double f = midiHz(note);
    return [f](double t) { return std::min(1.0, t / 0.002) * std::exp(-t * 2.8) * bellTone(f, t); };
}

// A vibraphone: a bell with a slow tremolo.
auto vibes(double note) {
    double f = midiHz(note);
    return [f](double t) {
        double trem = 1 - 0.25 * (0.5 + 0.5 * std::sin(kTau * 5.2 * t));
        return std::min(1.0, t / 0.003) * std::exp(-t * 1.6) * trem *
               (std::sin(kTau * f * t) + 0.25 * std::exp(-t * 6) * std::sin(kTau * 4 * f * t));
    };
}

auto softKick() {
    return [](double t) {
        double phase = kTau * (50 * t + (110 - 50) / 30.0 * (1 - std::exp(-t * 30)));
        return std::exp(-t * 9) * std::sin(phase);
    };
}

// Filtered noise hits: a shaker or brushed hat (bright) and a brush (wide).
auto noiseHit(std::uint32_t seed, double centre, double q, double decay) {
    auto noise = std::make_shared<Noise>(seed);
    auto bp = std::make_shared<BandPass>();
    bp->set(centre, q);
    return [noise, bp, decay](double t) { return std::min(1.0, t / 0.002) * std::exp(-t * decay) * bp->run(noise->next()); };
}

struct Note {
    double beat, length, note;
};

// "Milk and Sugar", the hub's loop: 16 bars in F major at 96 beats per
// minute, electric piano chords, a plucked bass, a music-box tune and a
// shaker with a soft kick.
std::vector<float> milkAndSugar() {
    Loop loop(96, 16);
    struct Chord {
        std::vector<double> notes;
        double bass;
    };
    const Chord F{{57, 60, 65}, 41}, Dm{{57, 62, 65}, 38}, Bb{{58, 62, 65}, 46}, C{{55, 60, 64}, 48},
        Am{{57, 60, 64}, 45}, Gm{{55, 58, 62}, 43};
    // Two chords per bar (a half-bar each).
    const Chord* chords[32] = {&F, &F, &Dm, &Dm, &Bb, &Bb, &C, &C, &F, &F, &Dm, &Dm, &Bb, &C, &F, &F,
                               &Bb, &Bb, &C, &C, &Am, &Am, &Dm, &Dm, &Gm, &Gm, &C, &C, &F, &F, &C, &C};
    for (int h = 0; h < 32; ++h) {
        const Chord& c = *chords[h];
        double at = h * 2.0;
        for (size_t k = 0; k < c.notes.size(); ++k)
            loop.add(at + k * 0.02, 2.6, 0.16, -0.3 + 0.3 * k, electricPiano(c.notes[k], 1.7 * loop.beat()));
        loop.add(at, 1.6, 0.34, 0, pluckBass(c.bass, 1.6 * loop.beat()));
        loop.add(at + 1.5, 0.8, 0.16, 0, pluckBass(c.bass + 7 - (c.bass + 7 > 50 ? 12 : 0), 0.4 * loop.beat()));
    }
    const Note tune[] = {
        // A section
        {0, 1, 69}, {1, 1, 72}, {2, 1.5, 77}, {3.5, 0.5, 76},
        {4, 1.5, 74}, {5.5, 0.5, 72}, {6, 2, 69},
        {8, 1, 70}, {9, 1, 74}, {10, 1, 77}, {11, 1, 74},
        {12, 2, 72}, {14, 1, 67}, {15, 0.5, 69}, {15.5, 0.5, 70},
        {16, 1, 69}, {17, 1, 72}, {18, 1, 77}, {19, 1, 81},
        {20, 1.5, 79}, {21.5, 0.5, 77}, {22, 2, 74},
        {24, 1, 77}, {25, 1, 74}, {26, 1, 76}, {27, 1, 79},
        {28, 3, 77},
        // B section
        {32, 1, 74}, {33, 1, 77}, {34, 1, 74}, {35, 1, 72},
        {36, 1.5, 76}, {37.5, 0.5, 74}, {38, 2, 72},
        {40, 1, 72}, {41, 1, 76}, {42, 1.5, 81}, {43.5, 0.5, 79},
        {44, 1, 77}, {45, 1, 76}, {46, 2, 74},
        {48, 1, 70}, {49, 1, 74}, {50, 1.5, 79}, {51.5, 0.5, 77},
        {52, 1, 76}, {53, 1, 79}, {54, 2, 72},
        {56, 1, 69}, {57, 1, 72}, {58, 1, 77}, {59, 1, 76},
        {60, 1.5, 74}, {61.5, 0.5, 76}, {62, 2, 79},
    };
    for (const Note& n : tune) loop.add(n.beat, 2.5, 0.2, 0.15, musicBox(n.note));
    for (int b = 0; b < 64; ++b) {
        if (b % 2 == 0) loop.add(b, 0.5, 0.3, 0, softKick());
        for (int e = 0; e < 2; ++e)
            loop.add(b + e * 0.5, 0.12, e ? 0.06 : 0.035, 0.35, noiseHit(100 + b * 2 + e, 7000, 1.5, 45));
    }
    return loop.render(0.75, 0.3, 0.35, 0.7);
}

// "Cafe Latte", the creator's loop: 16 bars of gentle swing in C major at
// 84 beats per minute, electric piano on the off-beats, a walking bass,
// vibraphone and brushes.
std::vector<float> cafeLatte() {
    Loop loop(84, 16);
    const double swing = 2.0 / 3.0; // where a swung off-beat falls within the beat
    struct Chord {
        std::vector<double> notes;
        std::vector<double> walk; // four quarter notes of bass
    };
    const Chord Dm7{{53, 57, 60, 64}, {38, 41, 45, 43}}, G7{{53, 59, 64}, {43, 47, 50, 49}},
        Cmaj7{{52, 55, 59, 62}, {36, 40, 43, 45}}, Am7{{55, 60, 64}, {45, 43, 40, 41}},
        Em7{{55, 59, 62}, {40, 43}}, A7{{55, 61, 64}, {45, 44}}, DmH{{53, 57, 60, 64}, {38, 41}},
        GH{{53, 59, 64}, {43, 42}}, Fmaj7{{57, 60, 64}, {41, 45, 48, 45}}, Fm6{{56, 60, 62}, {41, 44, 48, 44}},
        Em7F{{55, 59, 62}, {40, 43, 47, 45}}, A7F{{55, 61, 64}, {45, 49, 52, 44}}, G7E{{53, 59, 64}, {43, 47, 50, 38}};
    struct Bar {
        const Chord* first;
        const Chord* second; // null: the whole bar is one chord
    };
    const Bar bars[16] = {{&Dm7, nullptr},  {&G7, nullptr},  {&Cmaj7, nullptr}, {&Am7, nullptr},
                          {&Dm7, nullptr},  {&G7, nullptr},  {&Em7, &A7},       {&DmH, &GH},
                          {&Fmaj7, nullptr}, {&Fm6, nullptr}, {&Em7F, nullptr},  {&A7F, nullptr},
                          {&Dm7, nullptr},  {&G7, nullptr},  {&Cmaj7, nullptr}, {&G7E, nullptr}};
    for (int b = 0; b < 16; ++b) {
        const double at = b * 4.0;
        auto comp = [&](const Chord& c, double beat, double len) {
            for (size_t k = 0; k < c.notes.size(); ++k)
                loop.add(beat + k * 0.015, 2.0, 0.13, -0.35 + 0.23 * k, electricPiano(c.notes[k], len * loop.beat()));
        };
        if (!bars[b].second) {
            comp(*bars[b].first, at, 1.2);
            comp(*bars[b].first, at + 1 + swing, 1.4);
            for (int q = 0; q < 4; ++q) loop.add(at + q, 0.9, 0.36, -0.05, pluckBass(bars[b].first->walk[q], 0.85 * loop.beat()));
        } else {
            comp(*bars[b].first, at, 1.2);
            comp(*bars[b].second, at + 2, 1.2);
            comp(*bars[b].second, at + 3 + swing, 0.6);
            for (int q = 0; q < 2; ++q) {
                loop.add(at + q, 0.9, 0.36, -0.05, pluckBass(bars[b].first->walk[q], 0.85 * loop.beat()));
                loop.add(at + 2 + q, 0.9, 0.36, -0.05, pluckBass(bars[b].second->walk[q], 0.85 * loop.beat()));
            }
        }
    }
    const double s = swing;
    const Note tune[] = {
        {0, 1.5, 74}, {1 + s, 0.5, 76}, {2, 1, 77}, {3, 1, 81},
        {4, 2, 79}, {6, 1, 77}, {7, 1, 74},
        {8, 3, 76}, {11 + s, 0.5, 72},
        {12, 1, 76}, {13, 1, 79}, {14, 2, 81},
        {16, 1.5, 77}, {17 + s, 0.5, 76}, {18, 1, 74}, {19, 1, 72},
        {20, 2, 71}, {22, 1, 74}, {23, 1, 77},
        {24, 1.5, 79}, {25 + s, 0.5, 76}, {26, 2, 73},
        {28, 1.5, 74}, {29 + s, 0.5, 72}, {30, 2, 71},
        {32, 1, 72}, {33, 1, 76}, {34, 2, 81},
        {36, 1, 80}, {37, 1, 77}, {38, 2, 74},
        {40, 1.5, 79}, {41 + s, 0.5, 76}, {42, 2, 74},
        {44, 1, 73}, {45, 1, 76}, {46, 2, 79},
        {48, 1.5, 77}, {49 + s, 0.5, 76}, {50, 1, 74}, {51, 1, 72},
        {52, 2, 71}, {54, 1, 74}, {55, 1, 77},
        {56, 3, 76}, {59 + s, 0.5, 79},
        {60, 1, 77}, {61, 1, 74}, {62, 2, 71},
    };
    for (const Note& n : tune) loop.add(n.beat, 3.0, 0.19, 0.25, vibes(n.note));
    for (int b = 0; b < 64; ++b) {
        if (b % 4 == 0) loop.add(b, 0.5, 0.24, 0, softKick());
        // Ride: on every beat and on the swung off-beat of beats 2 and 4.
        loop.add(b, 0.25, 0.05, 0.4, noiseHit(300 + b, 8500, 3, 14));
        if (b % 2 == 1) {
            loop.add(b + s, 0.2, 0.035, 0.4, noiseHit(500 + b, 8500, 3, 18));
            loop.add(b, 0.3, 0.07, -0.2, noiseHit(700 + b, 2500, 0.7, 16)); // brush on 2 and 4
        }
    }
    return loop.render(0.5 + 1.0 / 6, 0.28, 0.3, 0.7);
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path sounds = argc > 1 ? argv[1] : "assets/sounds";
    std::filesystem::path music = argc > 2 ? argv[2] : "assets/music";
    const char* tool = "game-sounds";
    bool ok = oggv::write(sounds / "ui_button.ogg", uiButton(), 1, kRate, 0.5f, "ui_button", tool);
    ok = oggv::write(sounds / "component_pick.ogg", componentPick(), 1, kRate, 0.5f, "component_pick", tool) && ok;
    ok = oggv::write(sounds / "component_place.ogg", componentPlace(), 1, kRate, 0.5f, "component_place", tool) && ok;
    ok = oggv::write(sounds / "component_type_change.ogg", componentTypeChange(), 1, kRate, 0.5f,
                     "component_type_change", tool) && ok;
    ok = oggv::write(sounds / "component_unlock.ogg", componentUnlock(), 1, kRate, 0.5f, "component_unlock", tool) && ok;
    ok = oggv::write(music / "milk_and_sugar.ogg", milkAndSugar(), 2, kRate, 0.2f, "Milk and Sugar", tool) && ok;
    ok = oggv::write(music / "cafe_latte.ogg", cafeLatte(), 2, kRate, 0.2f, "Cafe Latte", tool) && ok;
    if (ok) std::printf("game-sounds: wrote 5 sounds under %s and 2 music loops under %s\n", sounds.c_str(), music.c_str());
    return ok ? 0 : 1;
}
