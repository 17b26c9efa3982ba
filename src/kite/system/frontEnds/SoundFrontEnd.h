#pragma once

#include "kite/group/KtTypedGroup.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/sound/KtSound.h"
#include "kite/sound/KtSoundAsset.h"
#include "kite/util/KtProperty.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kite {

class KtSoundGroup;

// KtG::sound: the global volume and mute flag, the music, every other sound
// (reused once it no longer exists), the two default groups and the keys
// that mute and change the volume.
//
//   KtG::sound->playMusic("assets/music/hub.ogg", 0.5);
//   KtG::sound->play("assets/sounds/ui_button.ogg")->persist = true;
//
// The frame loop updates it once per step (after the inputs), destroys the
// sounds that do not persist at a state switch and, with KtG::autoPause,
// pauses and resumes everything on focus changes.
class SoundFrontEnd : public IKtProperties {
public:
    using Callback = KtSound::Callback;
    using SoundList = KtTypedGroup<KtSound>;

    // The current music; never a member of list.
    std::shared_ptr<KtSound> music;
    bool muted = false;
    // Told the effective volume (0 while muted) when it changes.
    std::function<void(double)> volumeHandler;
    // Released since the last step, they act in the next one: mute first,
    // then up, then down, one action per step.
    std::vector<int> volumeUpKeys{KtKey::PLUS, KtKey::NUMPADPLUS};
    std::vector<int> volumeDownKeys{KtKey::MINUS, KtKey::NUMPADMINUS};
    std::vector<int> muteKeys{KtKey::ZERO, KtKey::NUMPADZERO};
    // Volume and mute changes by key show the sound tray.
    bool soundTrayEnabled = true;
    std::shared_ptr<KtSoundGroup> defaultMusicGroup;
    std::shared_ptr<KtSoundGroup> defaultSoundGroup;

    // Reads "volume" and "mute" from the engine save when it is bound.
    SoundFrontEnd();

    // Every sound made by load and play, destroyed ones included.
    const std::shared_ptr<SoundList>& get_list() const { return list_; }

    // A sound of the list loaded from the asset, or streamed from url when
    // there is no asset; null (with a warning) when both are missing.
    std::shared_ptr<KtSound> load(const KtSoundAsset& asset = {}, double volume = 1, bool looped = false,
                                  const std::shared_ptr<KtSoundGroup>& group = nullptr, bool autoDestroy = false,
                                  bool autoPlay = false, const std::optional<std::string>& url = std::nullopt,
                                  Callback onComplete = nullptr, Callback onLoad = nullptr);
    // A sound of the list, loaded and started; it resets itself when it ends
    // (by default), for the next play to reuse.
    std::shared_ptr<KtSound> play(const KtSoundAsset& asset, double volume = 1, bool looped = false,
                                  const std::shared_ptr<KtSoundGroup>& group = nullptr, bool autoDestroy = true,
                                  Callback onComplete = nullptr);
    // Replaces what the music plays and starts it; the music persists.
    void playMusic(const KtSoundAsset& asset, double volume = 1, bool looped = true,
                   const std::shared_ptr<KtSoundGroup>& group = nullptr);

    double get_volume() const { return volume_; }
    // Clamped to [0, 1]; NaN keeps the volume. Playing sounds take it up in
    // their next step. Returns the volume now in force.
    double set_volume(double value);
    void toggleMuted();
    // Unmutes and adds amount to the volume.
    void changeVolume(double amount);

    // One engine step of the music, the sounds and the volume keys.
    void update(double elapsed);
    // Destroys the music and the sounds that do not persist; with force, all.
    void destroy(bool force = false);
    // Resume / pause the music and every sound.
    void onFocus();
    void onFocusLost();
    void loadSavedPrefs();
    // Puts the volume and the mute flag in the bound engine save's record
    // where it would not give them back, without writing the file: the end
    // of a run calls it, so a change the tray has not saved yet is kept.
    void keepPrefs();

    // "volume", for sliders.
    KtPropertyRef findProperty(std::string_view name) override;

private:
    std::shared_ptr<KtSound> loadHelper(const std::shared_ptr<KtSound>& sound, double volume,
                                        const std::shared_ptr<KtSoundGroup>& group, bool autoPlay = false);
    void destroySound(const std::shared_ptr<KtSound>& sound);
    void showSoundTray(bool up = false);

    std::shared_ptr<SoundList> list_;
    double volume_ = 1;
};

} // namespace kite
