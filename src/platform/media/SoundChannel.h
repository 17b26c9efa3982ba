#pragma once

#include "platform/events/EventDispatcher.h"
#include "platform/media/Mixer.h"
#include "platform/media/SoundTransform.h"

#include <memory>

namespace platform {

// One playback of a Sound. "soundComplete" is sent once when playback reaches
// its end, from the main thread's event loop; never after stop().
class SoundChannel : public EventDispatcher, public std::enable_shared_from_this<SoundChannel> {
public:
    explicit SoundChannel(const SoundTransform& transform) : transform_(transform) {}

    // Milliseconds into the sound; stays where playback ended or stopped.
    double position() const { return voice_ ? voice_->positionMs() : 0.0; }
    // Output level of the last mixed block, 0..1 per side (after volume and pan).
    double leftPeak() const { return playing() ? voice_->leftPeak() : 0.0; }
    double rightPeak() const { return playing() ? voice_->rightPeak() : 0.0; }
    bool playing() const { return voice_ && !stopped_ && !voice_->ended(); }

    const SoundTransform& soundTransform() const { return transform_; }
    // Reaches the mix from the next block on.
    void setSoundTransform(const SoundTransform& transform);
    void stop();

    // Kept for callers that set a pitch; playback speed does not change.
    double pitch() const { return pitch_; }
    void setPitch(double p) { pitch_ = p; }

    // Used by Sound::play.
    void bind(VoicePtr voice) { voice_ = std::move(voice); }
    // Runs on the main thread after the mixer reports the end.
    void finish();

private:
    SoundTransform transform_;
    VoicePtr voice_;
    bool stopped_ = false;
    bool completed_ = false;
    double pitch_ = 1.0;
};

using SoundChannelPtr = std::shared_ptr<SoundChannel>;

} // namespace platform
