#pragma once

#include "kite/KtBasic.h"
#include "kite/sound/KtSoundAsset.h"
#include "kite/tweens/TweenOptions.h"
#include "platform/events/EventDispatcher.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Sound;
class SoundChannel;
class SoundTransform;
} // namespace platform

namespace kite {

class KtObject;
class KtSoundGroup;
class KtTween;

// One playable sound: a platform sound played on a channel whose volume is
// the product of the global mute and volume, the group's volume, its own
// volume and a proximity factor. It loops from loopTime, may end at
// endTime, pauses (also on focus loss) and fades through a tween. Times are
// milliseconds. Usually made and updated by KtG::sound:
//
//   auto hit = KtG::sound->play("assets/sounds/hit.ogg", 0.8);
//   KtG::sound->music->fadeOut(1.0, 0);
//
// A sound plays exactly while it holds a channel, and is `active` only then.
class KtSound : public KtBasic {
public:
    using Callback = std::function<void()>;

    double x = 0;
    double y = 0;
    // Survives the front end's destroy at a state switch.
    bool persist = false;
    // From a streamed sound's tags; empty when unknown.
    std::string name;
    std::string artist;
    double amplitude = 0;
    double amplitudeLeft = 0;
    double amplitudeRight = 0;
    // Reset (so that it no longer exists) when it completes without looping.
    bool autoDestroy = false;
    // Called each time the sound reaches its end.
    Callback onComplete;
    bool looped = false;
    // Start of every repetition after the first.
    double loopTime = 0;
    // Where the step update ends the sound; absent: at its natural end.
    std::optional<double> endTime = 0.0;
    // The running fade; a new fade cancels it.
    std::shared_ptr<KtTween> fadeTween;

    std::shared_ptr<platform::Sound> _sound;
    std::shared_ptr<platform::SoundChannel> _channel;
    // Dropped by destroy, made anew by reset (and so by every load).
    std::shared_ptr<platform::SoundTransform> _transform;
    bool _paused = false;
    double _volume = 1;
    double _time = 0;
    double _length = 0;
    double _pitch = 1;
    // Proximity factor of the last step.
    double _volumeAdjust = 1;
    // The object whose distance fades (and, with _proximityPan, pans) the
    // sound, reaching silence at _radius.
    std::shared_ptr<KtObject> _target;
    double _radius = 0;
    bool _proximityPan = false;
    bool _alreadyPaused = false;

    void init();

    void reset();
    KtSound& loadEmbedded(const KtSoundAsset& asset, bool looped = false, bool autoDestroy = false,
                          Callback onComplete = nullptr);
    // Loads a file as a stream; its length is known once onLoad runs.
    KtSound& loadStream(const std::string& url, bool looped = false, bool autoDestroy = false,
                        Callback onComplete = nullptr, Callback onLoad = nullptr);

    // Starts, restarts (restart) or resumes. A paused sound resumes at its
    // position whatever startTime says; endTime replaces the stored one.
    KtSound& play(bool restart = false, double startTime = 0, std::optional<double> endTime = std::nullopt);
    KtSound& pause();
    KtSound& resume();
    KtSound& stop();
    KtSound& fadeIn(double duration = 1, double from = 0, double to = 1, TweenOptions::Callback onComplete = nullptr);
    KtSound& fadeOut(double duration = 1, double to = 0, TweenOptions::Callback onComplete = nullptr);

    double get_volume() const { return _volume; }
    // Clamped to [0, 1] and applied at once; NaN keeps the old volume.
    double set_volume(double value);
    double get_pitch() const { return _pitch; }
    double set_pitch(double value);
    std::shared_ptr<KtSoundGroup> get_group() const { return group_.lock(); }
    // Leaves the old group for the new one.
    std::shared_ptr<KtSoundGroup> set_group(const std::shared_ptr<KtSoundGroup>& group);
    bool get_playing() const { return _channel != nullptr; }
    double get_time() const { return _time; }
    double get_length() const { return _length; }

    // The tween function of fades.
    void volumeTween(double value);

    void update(double elapsed) override;
    void onFocus();
    void onFocusLost();
    void kill() override;
    void destroy() override;

    // Hands volume and pan to the channel; safe on a destroyed sound.
    void updateTransform();

    // "volume" and "pitch" through their setters, "x", "y", "loopTime".
    KtPropertyRef findProperty(std::string_view name) override;
    const char* className() const override { return "kite.sound.KtSound"; }

protected:
    void initSound(bool looped, bool autoDestroy, Callback onComplete);
    void cleanup(bool resetSound, bool rewind = true);
    void startSound(double startTime);
    // The channel's completion, or the end time reached.
    void stopped();

private:
    double proximityFactor(double targetX, double targetY, double& pan) const;
    void dropChannel();
    void dropSound();
    void cancelFade();
    KtSound& startFade(double from, double to, double duration, TweenOptions::Callback onComplete);
    std::weak_ptr<KtSound> weakSelf();

    std::weak_ptr<KtSoundGroup> group_;
    platform::ListenerId completeListener_ = 0;
    platform::ListenerId id3Listener_ = 0;
    platform::ListenerId loadListener_ = 0;
};

} // namespace kite
