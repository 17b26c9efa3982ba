/*
 * Maps keys to graphics and hands out keys that are still free. Making a graphic is left to
 * KtGraphic's factories, while removal goes through drop, which clears the key both here and in
 * the platform's asset cache. Loops that call into graphics or drop entries walk a copy of the
 * keys and look each one up again, so the map may change under them.
 */
#include "kite/system/frontEnds/BitmapFrontEnd.h"

#include "kite/KtG.h"
#include "platform/app/Assets.h"

namespace kite {

BitmapFrontEnd::BitmapFrontEnd() {
    lastUniqueKeyIndex_ = 0;
    reset();
}

BitmapFrontEnd& BitmapFrontEnd::engineCache() {
    if (!KtG::bitmap) KtG::bitmap = std::make_shared<BitmapFrontEnd>();
    return *KtG::bitmap;
}

std::vector<std::string> BitmapFrontEnd::keys() const {
    std::vector<std::string> result;
    result.reserve(cache_.size());
    for (const auto& [key, graphic] : cache_) result.push_back(key);
    return result;
}

KtGraphicPtr BitmapFrontEnd::get(const std::string& key) const {
    auto it = cache_.find(key);
    // A key stored with a null graphic looks the same as a missing one, so checkCache counts it as
    // free.
    return it == cache_.end() ? nullptr : it->second;
}

void BitmapFrontEnd::onAssetsReload() {
    for (const std::string& key : keys()) {
        auto graphic = get(key);
        if (graphic && (graphic->assetsClass || graphic->assetsKey)) graphic->onAssetsReload();
    }
}

void BitmapFrontEnd::onContext() {
    for (const std::string& key : keys()) {
        auto graphic = get(key);
        if (graphic && graphic->isDumped) graphic->onContext();
    }
}

KtGraphicPtr BitmapFrontEnd::create(int32_t width, int32_t height, uint32_t color, bool unique, const KtGraphicKey& key) {
    return KtGraphic::fromRectangle(width, height, color, unique, key);
}

KtGraphicPtr BitmapFrontEnd::add(const KtGraphicSource& source, bool unique, const KtGraphicKey& key) {
    if (auto graphic = std::get_if<KtGraphicPtr>(&source); graphic && *graphic)
        return KtGraphic::fromGraphic(*graphic, unique, key);
    if (auto bitmap = std::get_if<platform::BitmapDataPtr>(&source); bitmap && *bitmap)
        return KtGraphic::fromBitmapData(*bitmap, unique, key, true);
    auto id = std::get_if<std::string>(&source);
    return KtGraphic::fromAssetKey(id ? *id : std::string("null"), unique, key, true);
}

KtGraphicKey BitmapFrontEnd::findKeyForBitmap(const platform::BitmapDataPtr& bitmap) const {
    if (!bitmap) return std::nullopt;
    // Compares pointers, not pixels. The map is sorted, so the match with the smallest key wins.
    for (const auto& [key, graphic] : cache_)
        if (graphic && graphic->get_bitmap() == bitmap) return key;
    return std::nullopt;
}

std::string BitmapFrontEnd::generateKey(const KtGraphicKey& systemKey, const KtGraphicKey& userKey, bool unique) {
    // The user's key wins over the system's. Unless unique is set, it is returned even when
    // already cached, which lets callers share that graphic.
    KtGraphicKey key = userKey ? userKey : systemKey;
    if (unique || !key) return getUniqueKey(key);
    return *key;
}

std::string BitmapFrontEnd::getUniqueKey(const KtGraphicKey& baseKey) {
    std::string base = baseKey.value_or("pixels");
    if (!checkCache(base)) return base;
    // The counter is shared by all base names: if "pixels" is taken and the counter is 0, the
    // result is "pixels1", and a taken "hero" then gives "hero2". The key isn't reserved until
    // something is stored under it.
    int32_t n = lastUniqueKeyIndex_;
    std::string candidate;
    do {
        ++n;
        candidate = base + std::to_string(n);
    } while (checkCache(candidate));
    lastUniqueKeyIndex_ = n;
    return candidate;
}

void BitmapFrontEnd::drop(const std::string& key) {
    platform::Assets::cache().removeBitmapData(key);
    cache_.erase(key);
}

void BitmapFrontEnd::remove(const KtGraphicPtr& graphic) {
    if (!graphic) return;
    // Only the entry that holds this graphic: a stale key must not take
    // another graphic's entry with it.
    if (graphic->key && get(*graphic->key) == graphic) drop(*graphic->key);
    // Runs even when the cache doesn't hold this graphic.
    graphic->destroy();
}

void BitmapFrontEnd::removeIfNoUse(const KtGraphicPtr& graphic) {
    if (graphic && graphic->get_useCount() == 0 && !graphic->persist) remove(graphic);
}

void BitmapFrontEnd::clearCache() {
    for (const std::string& key : keys()) {
        auto graphic = get(key);
        if (graphic && !graphic->persist && graphic->get_useCount() <= 0) {
            // The local pointer keeps the graphic alive after its entry is erased, so destroy can
            // still be called on it.
            drop(key);
            graphic->destroy();
        }
    }
}

void BitmapFrontEnd::reset() {
    // Unlike clearCache, this ignores both persist and the use count.
    for (const std::string& key : keys()) {
        auto graphic = get(key);
        drop(key);
        if (graphic) graphic->destroy();
    }
}

} // namespace kite
