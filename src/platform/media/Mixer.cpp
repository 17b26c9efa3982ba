/*
 * Mixes the playing voices into one stereo block. Each voice pulls source frames through a small
 * buffer, resamples them to the output rate and adds them to a shared float sum, which mix() then
 * converts to 16 bits. One mutex guards the slots, while gains, peaks and positions pass between
 * threads as atomics without it.
 */
#include "platform/media/Mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr int kReadBlock = 1024;
}

// The initialisers read reader_, not the parameter, which has already been moved from; this relies
// on reader_ being declared first. step_ is source frames per output frame: 22050 Hz into 44100 Hz
// gives 0.5.
Voice::Voice(std::unique_ptr<IPcmReader> reader, std::int64_t startFrame, int loops, int outputRate)
    : reader_(std::move(reader)), startFrame_(startFrame), loopsLeft_(std::max(0, loops)),
      step_(static_cast<double>(reader_->sampleRate()) / outputRate), srcRate_(reader_->sampleRate()),
      buf_(kReadBlock * 2), index_(startFrame) {
    positionMs_ = startFrame * 1000.0 / srcRate_;
}

void Voice::setGains(double left, double right) {
    gainL_ = static_cast<float>(left);
    gainR_ = static_cast<float>(right);
}

// Next source frame, restarting at the start frame while loops are left.
bool Voice::fetch(float* frame) {
    if (bufPos_ == bufLen_) {
        bufLen_ = reader_->read(buf_.data(), kReadBlock);
        bufPos_ = 0;
        // loopsLeft_ counts repeats after the first pass, so 2 plays the sound three times. Only
        // one rewind is tried per call: if the read after it still gives nothing, the voice ends
        // instead of spinning.
        if (bufLen_ == 0 && loopsLeft_ > 0 && reader_->seek(startFrame_)) {
            --loopsLeft_;
            index_ = startFrame_ - 1;  // the next advance lands on the start frame
            bufLen_ = reader_->read(buf_.data(), kReadBlock);
        }
        if (bufLen_ == 0) return false;
    }
    frame[0] = buf_[bufPos_ * 2];
    frame[1] = buf_[bufPos_ * 2 + 1];
    ++bufPos_;
    return true;
}

void Voice::prime() {
    primed_ = true;
    if (!fetch(a_)) {
        ended_ = true;
        return;
    }
    // A source of one frame still plays: b_ copies a_, so interpolation holds that value.
    if (!fetch(b_)) {
        exhausted_ = true;
        b_[0] = a_[0];
        b_[1] = a_[1];
    }
}

// Linear interpolation between consecutive source frames; the voice ends after
// its last source frame has been played.
void Voice::mixInto(float* acc, int frames) {
    if (!primed_) prime();
    float gl = gainL_.load(), gr = gainR_.load();
    float peakL = 0, peakR = 0;
    for (int i = 0; i < frames && !ended_; ++i) {
        float f = static_cast<float>(frac_);
        float l = (a_[0] + (b_[0] - a_[0]) * f) * gl;
        float r = (a_[1] + (b_[1] - a_[1]) * f) * gr;
        acc[i * 2] += l;
        acc[i * 2 + 1] += r;
        peakL = std::max(peakL, std::fabs(l));
        peakR = std::max(peakR, std::fabs(r));
        frac_ += step_;
        // A step above 1 can cross several source frames for one output frame: at step 2, two are
        // fetched and the first is passed over.
        while (frac_ >= 1.0) {
            frac_ -= 1.0;
            ++index_;
            // With the source exhausted, a_ is already the last frame, so crossing it once more is
            // the real end.
            if (exhausted_) {
                ended_ = true;
                break;
            }
            a_[0] = b_[0];
            a_[1] = b_[1];
            if (!fetch(b_)) {
                exhausted_ = true;
                b_[0] = a_[0];
                b_[1] = a_[1];
            }
        }
    }
    leftPeak_ = std::min(peakL, 1.0f);
    rightPeak_ = std::min(peakR, 1.0f);
    positionMs_ = (static_cast<double>(index_) + frac_) * 1000.0 / srcRate_;
}

VoicePtr Mixer::add(std::unique_ptr<IPcmReader> reader, double startMs, int loops, double leftGain, double rightGain,
                    EndHandler onEnd) {
    if (!reader) return nullptr;
    double ms = std::isfinite(startMs) ? std::max(0.0, startMs) : 0.0;
    auto startFrame = std::min<std::int64_t>(static_cast<std::int64_t>(std::llround(ms * reader->sampleRate() / 1000.0)),
                                             reader->totalFrames());
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& slot : slots_) {
        if (slot.voice) continue;
        // A source that cannot seek plays from its beginning, and startFrame is reset so that the
        // reported position agrees.
        if (startFrame > 0 && !reader->seek(startFrame)) startFrame = 0;
        slot.voice = std::make_shared<Voice>(std::move(reader), startFrame, loops, sampleRate_);
        slot.voice->setGains(leftGain, rightGain);
        slot.onEnd = std::move(onEnd);
        return slot.voice;
    }
    return nullptr;
}

void Mixer::remove(const VoicePtr& voice) {
    if (!voice) return;
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& slot : slots_) {
        if (slot.voice == voice) slot = Slot{};
    }
}

void Mixer::removeAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& slot : slots_) slot = Slot{};
}

int Mixer::voiceCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.voice != nullptr; }));
}

void Mixer::mixFloat(float* out, int frames) {
    std::fill(out, out + frames * 2, 0.0f);
    // Handlers are moved out under the lock but run after it is released, so one may call add() or
    // remove() without deadlocking on the mutex.
    std::vector<EndHandler> ended;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& slot : slots_) {
            if (!slot.voice) continue;
            slot.voice->mixInto(out, frames);
            if (slot.voice->ended()) {
                if (slot.onEnd) ended.push_back(std::move(slot.onEnd));
                slot = Slot{};
            }
        }
    }
    for (auto& fn : ended) fn();
}

void Mixer::mix(std::int16_t* out, int frames) {
    if (static_cast<int>(acc_.size()) < frames * 2) acc_.resize(static_cast<std::size_t>(frames) * 2);
    mixFloat(acc_.data(), frames);
    for (int i = 0; i < frames * 2; ++i) {
        // Clamping comes before scaling, so a sum of 1.5 becomes 32767 and -1.5 becomes -32767.
        float v = std::clamp(acc_[i], -1.0f, 1.0f) * 32767.0f;
        out[i] = static_cast<std::int16_t>(std::lrint(v));
    }
}

} // namespace platform
