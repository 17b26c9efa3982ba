#include "platform/media/ClockedAudioDevice.h"

#include "platform/media/Mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace platform {

namespace {
constexpr int kChunk = 1024;
}

void ClockedAudioDevice::advance(double ms) {
    if (!(ms > 0) || !std::isfinite(ms)) return;
    timeMs_ += ms;
    auto due = static_cast<std::int64_t>(std::llround(timeMs_ * rate_ / 1000.0));
    scratch_.resize(kChunk * 2);
    while (framesMixed_ < due) {
        int n = static_cast<int>(std::min<std::int64_t>(kChunk, due - framesMixed_));
        if (Mixer* m = mixer_.load()) m->mix(scratch_.data(), n);
        else std::fill(scratch_.begin(), scratch_.begin() + n * 2, std::int16_t{0});
        consume(scratch_.data(), n);
        framesMixed_ += n;
    }
}

NullAudioDevice::NullAudioDevice() : thread_([this] { run(); }) {}

NullAudioDevice::~NullAudioDevice() {
    stop_ = true;
    thread_.join();
}

void NullAudioDevice::run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!stop_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        auto now = Clock::now();
        advance(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
}

void ManualAudioDevice::consume(const std::int16_t* frames, int count) {
    last_.insert(last_.end(), frames, frames + count * 2);
}

} // namespace platform
