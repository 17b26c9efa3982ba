#include "platform/app/Assets.h"
#include "platform/media/Sound.h"

#include <map>

namespace platform {

namespace {

// Decoded sounds by id, remembered with the library that gave them so that a
// replaced library never serves its predecessor's sounds.
struct CachedSound {
    std::weak_ptr<AssetLibrary> library;
    SoundPtr sound;
};

std::map<std::string, CachedSound>& soundCache() {
    static std::map<std::string, CachedSound> cache;
    return cache;
}

} // namespace

SoundPtr Assets::getSound(const std::string& id, bool useCache) {
    std::string local;
    AssetLibraryPtr lib = resolve(id, local);
    if (!lib || !lib->exists(local, AssetType::SOUND)) {
        reportMissing(id, "SOUND");
        return nullptr;
    }
    auto& cache = soundCache();
    auto it = cache.find(id);
    if (it != cache.end() && it->second.library.lock() == lib) return it->second.sound;
    auto bytes = lib->getBytes(local);
    if (!bytes) return nullptr;
    bool streamed = lib->typeOf(local) == AssetType::MUSIC;
    SoundPtr sound = Sound::fromBytes(std::move(*bytes), streamed, id);
    if (sound && useCache && Assets::cache().enabled) cache[id] = CachedSound{lib, sound};
    return sound;
}

} // namespace platform
