// The cost of mixing 32 playing voices, per 10 ms of audio (441 frames at
// 44.1 kHz), as the audio thread pays it. Goal: at most 5% of real time,
// that is 500 us per 10 ms. Prints `us_per_10ms` and `pct_of_real_time`
// (wall clock, which on a busy machine includes time taken by others) and
// `cpu_us_per_10ms` and `cpu_pct_of_real_time` (the mixing thread's own CPU
// time, the figure to compare with the goal).
//
// Cases: 32 decoded sounds at the output rate; 32 decoded sounds at half
// the rate (resampled); 31 decoded sounds and one streamed music (the
// game's case: music is decoded while it plays); 32 streamed voices (the
// worst case). Streamed voices play the engine's chime
// (assets/kite/sounds/kite.ogg, run from build/<kind>/bin).

#include "platform/media/Mixer.h"
#include "platform/media/OggStream.h"
#include "platform/media/PcmReader.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using namespace platform;

constexpr int kOutputRate = 44100;
constexpr int kFramesPer10ms = kOutputRate / 100;
constexpr int kForever = 1 << 30;

double threadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

std::shared_ptr<const PcmData> tone(int rate, double seconds) {
    auto pcm = std::make_shared<PcmData>();
    pcm->sampleRate = rate;
    auto frames = static_cast<std::size_t>(rate * seconds);
    pcm->samples.resize(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        float v = static_cast<float>(0.05 * std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / rate));
        pcm->samples[i * 2] = v;
        pcm->samples[i * 2 + 1] = -v;
    }
    return pcm;
}

std::shared_ptr<const std::vector<std::uint8_t>> chimeBytes() {
    std::ifstream in("assets/kite/sounds/kite.ogg", std::ios::binary);
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                             std::istreambuf_iterator<char>());
    return bytes;
}

// decodedRate 0: none decoded; streamed: how many voices stream the chime.
void mixVoices(benchmark::State& state, int decodedRate, int streamed) {
    Mixer mixer(kOutputRate);
    auto pcm = decodedRate ? tone(decodedRate, 2.0) : nullptr;
    auto bytes = streamed ? chimeBytes() : nullptr;
    if (streamed && (!bytes || bytes->empty())) {
        state.SkipWithError("assets/kite/sounds/kite.ogg not found: run from build/<kind>/bin");
        return;
    }
    for (int i = 0; i < Mixer::kMaxVoices; ++i) {
        std::unique_ptr<IPcmReader> reader;
        if (i < streamed) reader = OggStream::open(bytes);
        else reader = std::make_unique<PcmReader>(pcm);
        // Spread start positions so the voices do not share cache lines of one buffer position.
        if (!mixer.add(std::move(reader), i * 37.0, kForever, 0.5, 0.5, nullptr)) {
            state.SkipWithError("the mixer refused a voice");
            return;
        }
    }
    std::vector<std::int16_t> out(kFramesPer10ms * 2);
    using Clock = std::chrono::steady_clock;
    Clock::duration spent{};
    double cpuSpent = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        double cpuStart = threadCpuMicros();
        mixer.mix(out.data(), kFramesPer10ms);
        cpuSpent += threadCpuMicros() - cpuStart;
        spent += Clock::now() - start;
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    double usPer10ms = std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(state.iterations());
    state.counters["us_per_10ms"] = usPer10ms;
    state.counters["pct_of_real_time"] = usPer10ms / 10000.0 * 100.0;
    double cpuPer10ms = cpuSpent / static_cast<double>(state.iterations());
    state.counters["cpu_us_per_10ms"] = cpuPer10ms;
    state.counters["cpu_pct_of_real_time"] = cpuPer10ms / 10000.0 * 100.0;
    state.counters["voices"] = mixer.voiceCount();
}

void BM_Mix32Decoded(benchmark::State& state) { mixVoices(state, kOutputRate, 0); }
void BM_Mix32DecodedResampled(benchmark::State& state) { mixVoices(state, kOutputRate / 2, 0); }
void BM_Mix31DecodedAndMusic(benchmark::State& state) { mixVoices(state, kOutputRate, 1); }
void BM_Mix32Streamed(benchmark::State& state) { mixVoices(state, 0, Mixer::kMaxVoices); }

BENCHMARK(BM_Mix32Decoded);
BENCHMARK(BM_Mix32DecodedResampled);
BENCHMARK(BM_Mix31DecodedAndMusic);
BENCHMARK(BM_Mix32Streamed);

} // namespace

BENCHMARK_MAIN();
