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

void AssetCache::clear(const std::string& prefix) {
    std::erase_if(bitmapData_, [&](const auto& kv) { return kv.first.rfind(prefix, 0) == 0; });
}

} // namespace platform
