/*
 * Keeps bitmaps and sounds in two separate maps keyed by the id string as the caller gave it.
 * Storing depends on the enabled flag, while lookups and removals do not.
 */
#include "platform/app/AssetCache.h"

namespace platform {

BitmapDataPtr AssetCache::getBitmapData(const std::string& id) const {
    auto it = bitmapData_.find(id);
    return it == bitmapData_.end() ? nullptr : it->second;
}

void AssetCache::setBitmapData(const std::string& id, BitmapDataPtr bitmap) {
    if (enabled && bitmap) bitmapData_[id] = std::move(bitmap);
}

bool AssetCache::removeBitmapData(const std::string& id) { return bitmapData_.erase(id) > 0; }

std::shared_ptr<Sound> AssetCache::getSound(const std::string& id, const std::shared_ptr<AssetLibrary>& library) const {
    auto it = sounds_.find(id);
    // The null test comes before the comparison, since an expired weak pointer also locks to null
    // and would equal a null library. A stale entry stays until overwritten or cleared.
    if (it == sounds_.end() || !library || it->second.library.lock() != library) return nullptr;
    return it->second.sound;
}

void AssetCache::setSound(const std::string& id, const std::shared_ptr<AssetLibrary>& library,
                          std::shared_ptr<Sound> sound) {
    if (enabled && sound && library) sounds_[id] = CachedSound{library, std::move(sound)};
}

void AssetCache::clear(const std::string& prefix) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    clearIf([&](const std::string& id) { return id.rfind(prefix, 0) == 0; });
}

void AssetCache::clearIf(const std::function<bool(const std::string&)>& pick) {
    std::erase_if(bitmapData_, [&](const auto& kv) { return pick(kv.first); });
    std::erase_if(sounds_, [&](const auto& kv) { return pick(kv.first); });
}

} // namespace platform
