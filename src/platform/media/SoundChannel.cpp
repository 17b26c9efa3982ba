/*
 * Controls one playing voice and announces its end, with two flags that are never reset deciding
 * whether the event may still go out.
 */
#include "platform/media/SoundChannel.h"

#include "platform/events/Event.h"
#include "platform/media/AudioEngine.h"

namespace platform {

void SoundChannel::setSoundTransform(const SoundTransform& transform) {
    transform_ = transform;
    if (voice_) voice_->setGains(transform_.leftGain(), transform_.rightGain());
}

void SoundChannel::stop() {
    if (stopped_) return;
    stopped_ = true;
    if (voice_) AudioEngine::mixer().remove(voice_);
}

void SoundChannel::finish() {
    // An end already posted when stop() was called arrives here late and is dropped.
    if (stopped_ || completed_) return;
    completed_ = true;
    auto keep = shared_from_this();  // a listener may drop the last other reference
    Event event(Event::SOUND_COMPLETE);
    dispatchEvent(event);
}

} // namespace platform
