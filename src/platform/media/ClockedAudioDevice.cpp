/*
 * Turns elapsed time into mixed audio without hardware: advance() works out the frames due, has
 * the mixer fill them in chunks, or uses silence when detached, and hands each chunk to consume().
 */
#include "platform/media/ClockedAudioDevice.h"

#include "platform/media/Mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr int kChunk = 1024;
}

void ClockedAudioDevice::advance(double ms) {
    if (!(ms > 0) || !std::isfinite(ms)) return;
    timeMs_ += ms;
    // Counted from the total time, so rounding does not build up: ten 1 ms steps at 44100 Hz give
    // 441 frames, not ten times 44.
    auto due = static_cast<std::int64_t>(std::llround(timeMs_ * rate_ / 1000.0));
    scratch_.resize(kChunk * 2);
    while (framesMixed_ < due) {
        int n = static_cast<int>(std::min<std::int64_t>(kChunk, due - framesMixed_));
        if (mixer_) mixer_->mix(scratch_.data(), n);
        else std::fill(scratch_.begin(), scratch_.begin() + n * 2, std::int16_t{0});
        consume(scratch_.data(), n);
        framesMixed_ += n;
    }
}

NullAudioDevice::NullAudioDevice() : lastTicks_(static_cast<std::int64_t>(SDL_GetTicks64())) {}

void NullAudioDevice::pump() {
    auto now = static_cast<std::int64_t>(SDL_GetTicks64());
    advance(static_cast<double>(now - lastTicks_));
    lastTicks_ = now;
}

void ManualAudioDevice::consume(const std::int16_t* frames, int count) {
    last_.insert(last_.end(), frames, frames + count * 2);
}

} // namespace platform
