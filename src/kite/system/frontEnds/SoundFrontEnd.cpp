/*
 * Plays and tracks the game's sounds: the music in a slot of its own, the others in a list whose
 * entries are recycled. load() and play() take a sound from that list, fill it and pass it to
 * loadHelper() for volume, start and group. The global volume and the mute flag are kept apart,
 * and the handler is told 0 while muted. Both are read from the engine save at construction and
 * put back into its record by keepPrefs(). The per-step update runs the sounds first and then the
 * volume keys.
 */
#include "kite/system/frontEnds/SoundFrontEnd.h"

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/input/KtInputStatus.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/sound/KtSoundGroup.h"
#include "kite/system/KtAssets.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/system/ui/KtSoundTray.h"
#include "kite/util/KtSave.h"
#include "platform/app/Assets.h"

#include <algorithm>
#include <cmath>

namespace kite {

SoundFrontEnd::SoundFrontEnd()
    : defaultMusicGroup(std::make_shared<KtSoundGroup>()), defaultSoundGroup(std::make_shared<KtSoundGroup>()),
      list_(make<SoundList>()) {
    loadSavedPrefs();
}

// An asset wins over a url when both are given. An embedded sound is ready at once, so onLoad runs
// before this returns, and not at all if no sound data came of it; for a stream it is handed on to
// loadStream().
std::shared_ptr<KtSound> SoundFrontEnd::load(const KtSoundAsset& asset, double volume, bool looped,
                                             const std::shared_ptr<KtSoundGroup>& group, bool autoDestroy,
                                             bool autoPlay, const std::optional<std::string>& url,
                                             Callback onComplete, Callback onLoad) {
    if (asset.isNull() && !url) {
        KtG::log->warn("KtG.sound.load() requires either\nan embedded sound or a URL to work.");
        return nullptr;
    }
    std::shared_ptr<KtSound> sound = list_->recycle<KtSound>();
    if (!asset.isNull()) {
        sound->loadEmbedded(asset, looped, autoDestroy, std::move(onComplete));
        loadHelper(sound, volume, group, autoPlay);
        if (onLoad && sound->_sound) onLoad();
    } else {
        Callback loaded = onLoad;
        if (autoPlay) {
            // A stream starts from its load callback rather than in loadHelper(). The weak pointer
            // keeps that callback from holding the sound alive, and onLoad still runs if the sound
            // is gone.
            std::weak_ptr<KtSound> weak = sound;
            loaded = [weak, onLoad] {
                if (auto s = weak.lock()) s->play();
                if (onLoad) onLoad();
            };
        }
        sound->loadStream(*url, looped, autoDestroy, std::move(onComplete), std::move(loaded));
        loadHelper(sound, volume, group);
    }
    return sound;
}

// An asset given by key is looked up first, as a sound or as music; one that holds no key is used
// as it is. A missing key is reported and still gives a sound object, so callers can chain on the
// result, but onComplete is then dropped.
std::shared_ptr<KtSound> SoundFrontEnd::play(const KtSoundAsset& asset, double volume, bool looped,
                                             const std::shared_ptr<KtSoundGroup>& group, bool autoDestroy,
                                             Callback onComplete) {
    KtSoundAsset source = asset;
    if (const std::string* key = asset.key()) {
        if (platform::Assets::exists(*key, platform::AssetType::SOUND) ||
            platform::Assets::exists(*key, platform::AssetType::MUSIC)) {
            source = platform::Assets::getSound(*key, true);
        } else {
            KtAssets::reportMissing("Could not find a Sound asset with an ID of '" + *key + "'.");
            source = nullptr;
        }
    }
    std::shared_ptr<KtSound> sound = list_->recycle<KtSound>();
    if (source.isNull()) {
        // Nothing to play. Reset rather than left as recycled (existing, but
        // destroyed and without a transform): the sound plays nothing, takes
        // volume and group safely and is reused by the next play.
        sound->reset();
    } else {
        sound->loadEmbedded(source, looped, autoDestroy, std::move(onComplete));
    }
    return loadHelper(sound, volume, group, true);
}

std::shared_ptr<KtSound> SoundFrontEnd::loadHelper(const std::shared_ptr<KtSound>& sound, double volume,
                                                   const std::shared_ptr<KtSoundGroup>& group, bool autoPlay) {
    // The volume is set before the start, so the sound does not begin at the level left by its
    // last use. Without a group it joins the default sound group.
    sound->set_volume(volume);
    if (autoPlay) sound->play();
    sound->set_group(group ? group : defaultSoundGroup);
    return sound;
}

// Reuses one sound object for track after track, stopping the current one before the new asset is
// loaded. The persist flag is what lets the music survive an unforced destroy().
void SoundFrontEnd::playMusic(const KtSoundAsset& asset, double volume, bool looped,
                              const std::shared_ptr<KtSoundGroup>& group) {
    if (!music) music = make<KtSound>();
    else if (music->get_active()) music->stop();
    music->loadEmbedded(asset, looped);
    music->set_volume(volume);
    music->persist = true;
    music->set_group(group ? group : defaultMusicGroup);
    music->play();
}

// The handler is called before volume_ is stored, so a handler that reads get_volume() still sees
// the old value. It is called even when the value stays the same; only NaN skips it.
double SoundFrontEnd::set_volume(double value) {
    if (std::isnan(value)) return volume_;
    double clamped = std::clamp(value, 0.0, 1.0);
    if (volumeHandler) volumeHandler(muted ? 0 : clamped);
    volume_ = clamped;
    return clamped;
}

// Leaves volume_ alone, so unmuting brings back the level from before.
void SoundFrontEnd::toggleMuted() {
    muted = !muted;
    if (volumeHandler) volumeHandler(muted ? 0 : volume_);
    showSoundTray(true);
}

void SoundFrontEnd::changeVolume(double amount) {
    // Cleared first, so that set_volume() reports the real level and not 0. From a volume of 0.95,
    // a step of 0.1 gives 1.05, which is clamped to 1.
    muted = false;
    set_volume(volume_ + amount);
    showSoundTray(amount > 0);
}

void SoundFrontEnd::showSoundTray(bool up) {
    if (!soundTrayEnabled || !KtG::game || !KtG::game->soundTray) return;
    KtG::game->soundTray->show(up);
}

void SoundFrontEnd::update(double elapsed) {
    if (music && music->get_active()) music->update(elapsed);
    if (list_ && list_->get_active()) list_->update(elapsed);
    const auto& keys = KtG::keys;
    if (!keys) return;
    // The else-if chain lets one action through per step: with the mute and up keys released
    // together, the sound is muted and the volume stays.
    if (keys->checkKeyArrayState(muteKeys, KtInputStatus::JUST_RELEASED)) {
        toggleMuted();
    } else if (keys->checkKeyArrayState(volumeUpKeys, KtInputStatus::JUST_RELEASED)) {
        changeVolume(0.1);
    } else if (keys->checkKeyArrayState(volumeDownKeys, KtInputStatus::JUST_RELEASED)) {
        changeVolume(-0.1);
    }
}

// Takes the sound out of the two default groups before destroying it; a group passed in by the
// caller is not touched here.
void SoundFrontEnd::destroySound(const std::shared_ptr<KtSound>& sound) {
    defaultMusicGroup->remove(sound);
    defaultSoundGroup->remove(sound);
    sound->destroy();
}

void SoundFrontEnd::destroy(bool force) {
    if (music && (force || !music->persist)) {
        destroySound(music);
        // The slot is emptied, so the next playMusic() makes a new sound.
        music = nullptr;
    }
    // By index: a destroyed sound stays in the list for reuse.
    for (std::size_t i = 0; i < list_->members.size(); ++i) {
        std::shared_ptr<KtSound> sound = list_->members[i];
        if (sound && (force || !sound->persist)) destroySound(sound);
    }
}

void SoundFrontEnd::onFocus() {
    if (music) music->onFocus();
    for (std::size_t i = 0; i < list_->members.size(); ++i)
        if (auto sound = list_->members[i]) sound->onFocus();
}

void SoundFrontEnd::onFocusLost() {
    if (music) music->onFocusLost();
    for (std::size_t i = 0; i < list_->members.size(); ++i)
        if (auto sound = list_->members[i]) sound->onFocusLost();
}

// Only values of the right kind count: a broken save must not leave the
// game silent or muted by accident.
void SoundFrontEnd::loadSavedPrefs() {
    // With no bound save the defaults stay: volume 1, not muted.
    if (!KtG::save || KtG::save->status.index() != KtSaveStatus::BOUND) return;
    auto record = KtG::save->record();
    if (!record) return;
    if (record->has("volume")) {
        KtDynamic saved = record->get("volume");
        if (saved.isNumber() && std::isfinite(saved.asNumber())) {
            // Goes through the setter for its clamping: a saved 1.7 becomes 1.
            set_volume(saved.asNumber());
        } else {
            KtG::log->warn("KtG.sound: the saved \"volume\" (" + saved.toString() + ") is not a number; it stays " +
                           KtDynamic(volume_).toString() + ".");
        }
    }
    if (record->has("mute")) {
        KtDynamic saved = record->get("mute");
        if (saved.kind() == KtDynamic::Kind::Bool) {
            muted = saved.asBool();
        } else {
            KtG::log->warn("KtG.sound: the saved \"mute\" (" + saved.toString() + ") is not true or false; it is ignored.");
        }
    }
}

// Works out what loadSavedPrefs() would make of the record and writes just the values that differ.
// With no "volume" entry and a current volume of 1 nothing is added; at 0.5 the entry is set. The
// two methods must agree on defaults, type checks and clamping.
void SoundFrontEnd::keepPrefs() {
    if (!KtG::save || KtG::save->status.index() != KtSaveStatus::BOUND) return;
    auto record = KtG::save->record();
    if (!record) return;
    // What the next start would read from the record as it is (see above).
    double savedVolume = 1;
    if (record->has("volume")) {
        KtDynamic saved = record->get("volume");
        if (saved.isNumber() && std::isfinite(saved.asNumber())) savedVolume = std::clamp(saved.asNumber(), 0.0, 1.0);
    }
    bool savedMute = false;
    if (record->has("mute") && record->get("mute").kind() == KtDynamic::Kind::Bool) savedMute = record->get("mute").asBool();
    // Left as it is when it gives these already: a run that changed nothing
    // writes the file back unchanged.
    if (savedVolume != volume_) record->set("volume", volume_);
    if (savedMute != muted) record->set("mute", muted);
}

// The table is built once, on the first call. Writing through the property uses set_volume(), so a
// slider gets the same clamping and handler call as other code.
KtPropertyRef SoundFrontEnd::findProperty(std::string_view name) {
    static const KtPropertyTable<SoundFrontEnd> table{
        KtPropertyTable<SoundFrontEnd>::number("volume", &SoundFrontEnd::get_volume, &SoundFrontEnd::set_volume),
    };
    return table.find(this, name);
}

} // namespace kite
