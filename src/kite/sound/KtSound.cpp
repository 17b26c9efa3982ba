/*
 * Plays one sound from an asset or a stream and manages its position, volume, pitch, fades and
 * looping. Loading resets the object, attaches a source and calls initSound; play or resume then
 * opens a channel, and update follows its position until the end event or endTime leads to
 * stopped. Pausing drops the channel but keeps the time, so resuming opens a new one. The sound's
 * own volume, its group, the global volume and the distance to a target meet in updateTransform.
 */
#include "kite/sound/KtSound.h"

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/math/KtPoint.h"
#include "kite/sound/KtSoundGroup.h"
#include "kite/system/KtAssets.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/tweens/KtTween.h"
#include "kite/tweens/misc/NumTween.h"
#include "platform/app/Assets.h"
#include "platform/events/Event.h"
#include "platform/media/Sound.h"

#include <algorithm>
#include <cmath>

namespace kite {

void KtSound::init() {
    KtBasic::init();
    reset();
}

// Listeners and tweens capture this weak pointer so that they do not keep the sound alive. The
// sound must already be owned by a shared_ptr, or shared_from_this throws.
std::weak_ptr<KtSound> KtSound::weakSelf() { return std::static_pointer_cast<KtSound>(shared_from_this()); }

void KtSound::reset() {
    // Comes first because it also drops the transform, which is rebuilt at the end. Volume returns
    // to 1 here, so a volume set before loading is lost; group_ is not touched.
    destroy();
    x = y = 0;
    _time = 0;
    _paused = false;
    _volume = 1;
    _volumeAdjust = 1;
    looped = false;
    loopTime = 0;
    endTime = 0.0;
    _target = nullptr;
    _radius = 0;
    _proximityPan = false;
    set_visible(false);
    amplitude = amplitudeLeft = amplitudeRight = 0;
    autoDestroy = false;
    _transform = std::make_shared<platform::SoundTransform>();
}

void KtSound::destroy() {
    _transform = nullptr;
    set_exists(false);
    set_active(false);
    _target = nullptr;
    name.clear();
    artist.clear();
    // A fade left running would keep writing the volume of a sound that is
    // gone (or of its next use).
    cancelFade();
    dropChannel();
    dropSound();
    onComplete = nullptr;
    KtBasic::destroy();
}

void KtSound::cancelFade() {
    if (!fadeTween) return;
    // The member is emptied before cancel, so code that cancel runs and that comes back here finds
    // no fade; the local keeps the tween alive meanwhile.
    auto tween = std::move(fadeTween);
    fadeTween = nullptr;
    tween->cancel();
}

void KtSound::dropChannel() {
    if (!_channel) return;
    auto channel = std::move(_channel);
    _channel = nullptr;
    // Removed before stop, so a completion event raised by stopping would not reach stopped and
    // start a loop again.
    channel->removeEventListener(platform::Event::SOUND_COMPLETE, completeListener_);
    completeListener_ = 0;
    channel->stop();
}

void KtSound::dropSound() {
    if (!_sound) return;
    // A listener id of 0 means that none is registered or that it has already removed itself.
    if (id3Listener_) _sound->removeEventListener("id3", id3Listener_);
    if (loadListener_) _sound->removeEventListener(platform::Event::COMPLETE, loadListener_);
    id3Listener_ = loadListener_ = 0;
    _sound = nullptr;
}

KtSound& KtSound::loadEmbedded(const KtSoundAsset& asset, bool looped_, bool autoDestroy_, Callback onComplete_) {
    // A null asset leaves the current sound as it was, since this test precedes the reset.
    if (asset.isNull()) return *this;
    reset();
    if (auto sound = asset.sound()) {
        _sound = *sound;
    } else if (auto factory = asset.factory()) {
        _sound = (*factory)();
    } else if (auto key = asset.key()) {
        if (platform::Assets::exists(*key, platform::AssetType::SOUND) ||
            platform::Assets::exists(*key, platform::AssetType::MUSIC)) {
            _sound = platform::Assets::getSound(*key, true);
        } else {
            KtAssets::reportMissing("Could not find a Sound asset with an ID of '" + *key + "'.");
        }
    }
    // Runs even when no source was found: the sound then exists, but startSound returns without
    // opening a channel.
    initSound(looped_, autoDestroy_, std::move(onComplete_));
    return *this;
}

KtSound& KtSound::loadStream(const std::string& url, bool looped_, bool autoDestroy_, Callback onComplete_,
                             Callback onLoad) {
    reset();
    _sound = std::make_shared<platform::Sound>();
    std::weak_ptr<KtSound> self = weakSelf();
    // Weak as well: the source holds this listener, and a strong pointer back to it would keep the
    // source alive through itself.
    std::weak_ptr<platform::Sound> loading = _sound;
    id3Listener_ = _sound->addEventListener("id3", [self, loading](platform::Event&) {
        auto sound = self.lock();
        auto source = loading.lock();
        if (!sound || !source || sound->_sound != source) return;
        sound->name = source->id3().songName;
        sound->artist = source->id3().artist;
        source->removeEventListener("id3", sound->id3Listener_);
        sound->id3Listener_ = 0;
    });
    loadListener_ = _sound->addEventListener(platform::Event::COMPLETE, [self, loading, onLoad](platform::Event&) {
        auto source = loading.lock();
        auto sound = self.lock();
        if (!source) return;
        // A sound replaced or destroyed meanwhile ignores the load.
        if (!sound || sound->_sound != source) return;
        source->removeEventListener(platform::Event::COMPLETE, sound->loadListener_);
        sound->loadListener_ = 0;
        // initSound stored the length known before loading finished, so it is taken again here.
        sound->_length = source->length();
        if (onLoad) onLoad();
    });
    // Started after both listeners are attached, so that early events are not missed.
    _sound->load(url);
    initSound(looped_, autoDestroy_, std::move(onComplete_));
    return *this;
}

void KtSound::initSound(bool looped_, bool autoDestroy_, Callback onComplete_) {
    looped = looped_;
    autoDestroy = autoDestroy_;
    // Applies the global and group volume to the fresh transform before the first channel is
    // opened with it.
    updateTransform();
    set_exists(true);
    onComplete = std::move(onComplete_);
    if (_channel) _channel->setPitch(1);
    _pitch = 1;
    _length = _sound ? _sound->length() : 0;
    endTime = _length;
}

KtSound& KtSound::play(bool restart, double startTime, std::optional<double> endTime_) {
    if (!get_exists()) return *this;
    if (restart) {
        // Also clears the paused state, so a restart uses startTime. For a sound paused at 1500,
        // play(false, 0) continues at 1500 while play(true, 0) begins at 0.
        cleanup(false, true);
    } else if (_channel) {
        // A sound that is already playing keeps its position and its endTime.
        return *this;
    }
    if (_paused) startSound(_time);
    else startSound(startTime);
    // Replaces the length stored by initSound; an empty value leaves the end to the channel's
    // completion event.
    endTime = endTime_;
    return *this;
}

void KtSound::startSound(double startTime) {
    if (!_sound) return;
    _time = startTime;
    _paused = false;
    _channel = _sound->play(_time, 0, _transform ? *_transform : platform::SoundTransform());
    if (!_channel) {
        // With exists off, play returns at once until something turns it on again, as initSound
        // does.
        set_exists(false);
        set_active(false);
        return;
    }
    // The pitch is kept in the sound and has to be given to each new channel.
    _channel->setPitch(_pitch);
    std::weak_ptr<KtSound> self = weakSelf();
    std::weak_ptr<platform::SoundChannel> channel = _channel;
    completeListener_ = _channel->addEventListener(platform::Event::SOUND_COMPLETE, [self, channel](platform::Event&) {
        auto sound = self.lock();
        // Only the channel this sound still plays on counts.
        if (sound && sound->_channel && sound->_channel == channel.lock()) sound->stopped();
    });
    set_active(true);
}

void KtSound::stopped() {
    if (onComplete) {
        Callback callback = onComplete;  // the callback may load this sound anew
        callback();
    }
    if (looped) {
        // Must precede play, which returns early while a channel is set and would resume at _time
        // if paused. With loopTime 500 and endTime 2000, later rounds run from 500 to 2000.
        cleanup(false, true);
        play(false, loopTime, endTime);
    } else {
        cleanup(autoDestroy, true);
    }
}

void KtSound::cleanup(bool resetSound, bool rewind) {
    // A full reset also drops the source, so the sound must be loaded again. The lighter path
    // below keeps source and settings, ready for another play.
    if (resetSound) {
        reset();
        return;
    }
    dropChannel();
    set_active(false);
    if (rewind) {
        _time = 0;
        _paused = false;
    }
}

KtSound& KtSound::pause() {
    if (!_channel) return *this;
    // Read before cleanup drops the channel; rewind is false there so that this time and the
    // paused mark survive.
    _time = _channel->position();
    _paused = true;
    cleanup(false, false);
    return *this;
}

KtSound& KtSound::resume() {
    // Unlike play, this leaves endTime alone, so a limit set earlier still applies.
    if (_paused) startSound(_time);
    return *this;
}

KtSound& KtSound::stop() {
    cleanup(autoDestroy, true);
    return *this;
}

KtSound& KtSound::fadeIn(double duration, double from, double to, TweenOptions::Callback onComplete_) {
    if (!get_playing()) play();
    return startFade(from, to, duration, std::move(onComplete_));
}

KtSound& KtSound::fadeOut(double duration, double to, TweenOptions::Callback onComplete_) {
    // Starts from the sound's own volume, without group or global factors. Reaching the end value
    // only sets the volume; it does not stop the channel.
    return startFade(_volume, to, duration, std::move(onComplete_));
}

KtSound& KtSound::startFade(double from, double to, double duration, TweenOptions::Callback onComplete_) {
    // Two running fades would both write the volume.
    cancelFade();
    TweenOptions options;
    options.onComplete = std::move(onComplete_);
    std::weak_ptr<KtSound> self = weakSelf();
    fadeTween = KtTween::num(from, to, duration, std::move(options), [self](double v) {
        if (auto sound = self.lock()) sound->volumeTween(v);
    });
    return *this;
}

void KtSound::volumeTween(double value) { set_volume(value); }

double KtSound::set_volume(double value) {
    // NaN keeps the old volume. The return value is the argument, not the stored one: 1.5 stores 1
    // and returns 1.5.
    if (!std::isnan(value)) _volume = std::clamp(value, 0.0, 1.0);
    updateTransform();
    return value;
}

double KtSound::set_pitch(double value) {
    // Without a channel the value is only stored, and startSound applies it later.
    if (_channel) _channel->setPitch(value);
    _pitch = value;
    return value;
}

std::shared_ptr<KtSoundGroup> KtSound::set_group(const std::shared_ptr<KtSoundGroup>& group) {
    auto old = group_.lock();
    // Ends the recursion when add sets the same group again.
    if (old == group) return group;
    // Stored first: the groups' add and remove write it back through here.
    group_ = group;
    if (old) old->remove(std::static_pointer_cast<KtSound>(shared_from_this()));
    if (group) group->add(std::static_pointer_cast<KtSound>(shared_from_this()));
    updateTransform();
    return group;
}

void KtSound::updateTransform() {
    // A destroyed sound has no transform until it is loaded again.
    if (!_transform) return;
    const SoundFrontEnd* front = KtG::sound.get();
    // A missing front end or group counts as 1. Global 0.5, group 0.8, own volume 1 and distance
    // factor 0.5 give 0.2.
    double volume = (front && front->muted ? 0.0 : 1.0) * (front ? front->get_volume() : 1.0);
    auto group = group_.lock();
    volume *= group ? group->get_volume() : 1.0;
    volume *= _volume * _volumeAdjust;
    // A group volume of NaN or infinity must not reach the mixer: silence.
    _transform->setVolume(std::isfinite(volume) ? volume : 0.0);
    if (_channel) _channel->setSoundTransform(*_transform);
}

// 1 at the target, falling linearly to 0 at _radius; a radius of 0 hears
// only a target exactly at the sound.
double KtSound::proximityFactor(double targetX, double targetY, double& pan) const {
    double dx = x - targetX, dy = y - targetY;
    double distance = std::sqrt(dx * dx + dy * dy);
    double factor;
    if (_radius == 0) {
        factor = distance == 0 ? 1 : 0;
        pan = dx > 0 ? 1 : dx < 0 ? -1 : 0;
    } else {
        // With radius 200 and a target 50 to the left of the sound, distance is 50 and dx is 50:
        // factor 0.75, pan 0.25 to the right.
        factor = 1 - std::clamp(distance / _radius, 0.0, 1.0);
        pan = std::clamp(dx / _radius, -1.0, 1.0);
    }
    // A NaN position or radius ends as silence, panned to the centre.
    if (std::isnan(factor)) factor = 0;
    if (std::isnan(pan)) pan = 0;
    return factor;
}

void KtSound::update(double) {
    if (!_channel) return;
    _time = _channel->position();
    double factor = 1;
    if (_target) {
        KtPoint* position = _target->getPosition();
        double pan = 0;
        factor = proximityFactor(position->get_x(), position->get_y(), pan);
        // The point comes from the pool, so it goes back once its coordinates are used.
        position->put();
        if (_proximityPan && _transform) _transform->setPan(pan);
    }
    _volumeAdjust = factor;
    updateTransform();
    double applied = _transform ? _transform->volume() : 0;
    if (applied > 0 && _channel) {
        // Dividing by the applied volume makes the level independent of it: a peak of 0.2 at
        // volume 0.4 gives 0.5. The test above avoids dividing by zero.
        amplitudeLeft = _channel->leftPeak() / applied;
        amplitudeRight = _channel->rightPeak() / applied;
        amplitude = (amplitudeLeft + amplitudeRight) * 0.5;
    } else {
        amplitude = amplitudeLeft = amplitudeRight = 0;
    }
    // Kept last, because stopped may drop the channel, reset the sound or start the next round.
    if (endTime && _time >= *endTime) stopped();
}

void KtSound::onFocus() {
    // Resumes only what the loss of focus paused; a sound paused before that stays paused.
    if (!_alreadyPaused && _paused) startSound(_time);
}

void KtSound::onFocusLost() {
    // Must be saved before pause, which sets _paused itself.
    _alreadyPaused = _paused;
    pause();
}

void KtSound::kill() {
    KtBasic::kill();
    // Keeps the source, so the sound can be played again from the start once it exists.
    cleanup(false, true);
}

KtPropertyRef KtSound::findProperty(std::string_view propertyName) {
    // Volume and pitch go through their setters so that a running channel follows a change; the
    // others are plain fields, read when next needed.
    static const KtPropertyTable<KtSound> table{
        KtPropertyTable<KtSound>::number("volume", &KtSound::get_volume, &KtSound::set_volume),
        KtPropertyTable<KtSound>::number("pitch", &KtSound::get_pitch, &KtSound::set_pitch),
        KtPropertyTable<KtSound>::number("x", &KtSound::x),
        KtPropertyTable<KtSound>::number("y", &KtSound::y),
        KtPropertyTable<KtSound>::number("loopTime", &KtSound::loopTime),
    };
    if (auto found = table.find(this, propertyName)) return found;
    return KtBasic::findProperty(propertyName);
}

} // namespace kite
