#include "platform/app/Assets.h"
#include "platform/media/Sound.h"

namespace platform {

SoundPtr Assets::getSound(const std::string& id, bool useCache) {
    std::string local;
    AssetLibraryPtr lib = resolve(id, local);
    if (!lib || !lib->exists(local, AssetType::SOUND)) {
        reportMissing(id, "SOUND");
        return nullptr;
    }
    if (SoundPtr kept = cache().getSound(id, lib)) return kept;
    auto bytes = lib->getBytes(local);
    if (!bytes) return nullptr;
    bool streamed = lib->typeOf(local) == AssetType::MUSIC;
    SoundPtr sound = Sound::fromBytes(std::move(*bytes), streamed, id);
    if (sound && useCache) cache().setSound(id, lib, sound);
    return sound;
}

} // namespace platform
