#include "platform/app/Assets.h"
#include "platform/media/Sound.h"

#include <map>

namespace platform {

namespace {

// Ids whose file did not decode, with the library that gave them: said once
// (each play would ask again), not decoded again.
std::map<std::string, std::weak_ptr<AssetLibrary>>& failedSounds() {
    static std::map<std::string, std::weak_ptr<AssetLibrary>> failed;
    return failed;
}

} // namespace

SoundPtr Assets::getSound(const std::string& id, bool useCache) {
    std::string local;
    AssetLibraryPtr lib = resolve(id, local);
    if (!lib || !lib->exists(local, AssetType::SOUND)) {
        reportMissing(id, "SOUND");
        return nullptr;
    }
    if (SoundPtr kept = cache().getSound(id, lib)) return kept;
    auto& failed = failedSounds();
    if (auto f = failed.find(id); f != failed.end() && f->second.lock() == lib) return nullptr;
    auto bytes = lib->getBytes(local);
    if (!bytes) return nullptr;
    bool streamed = lib->typeOf(local) == AssetType::MUSIC;
    SoundPtr sound = Sound::fromBytes(std::move(*bytes), streamed, id);
    if (!sound) failed[id] = lib;
    if (sound && useCache) cache().setSound(id, lib, sound);
    return sound;
}

} // namespace platform
