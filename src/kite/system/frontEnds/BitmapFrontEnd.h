#pragma once

#include "kite/graphics/KtGraphic.h"

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace kite {

// What the cache's add accepts: a graphic, a bitmap, or an asset id.
using KtGraphicSource = std::variant<KtGraphicPtr, platform::BitmapDataPtr, std::string>;

// The engine's graphic cache (KtG::bitmap): graphics by key, the rules that
// make keys unique, and the operations that drop graphics.
class BitmapFrontEnd {
public:
    BitmapFrontEnd();

    // The engine's cache, KtG::bitmap; made here when no engine has made it yet.
    static BitmapFrontEnd& engineCache();

    // The asset library changed: every graphic that came from an asset or an
    // image class loads its pixels again.
    void onAssetsReload();
    void onContext();

    KtGraphicPtr create(int32_t width, int32_t height, uint32_t color, bool unique = false,
                        const KtGraphicKey& key = std::nullopt);
    // A null graphic or bitmap is taken as the asset id "null". Null for a
    // missing asset.
    KtGraphicPtr add(const KtGraphicSource& source, bool unique = false, const KtGraphicKey& key = std::nullopt);

    // The key of the first cached graphic holding this very bitmap.
    KtGraphicKey findKeyForBitmap(const platform::BitmapDataPtr& bitmap) const;
    std::string generateKey(const KtGraphicKey& systemKey, const KtGraphicKey& userKey, bool unique = false);
    std::string getUniqueKey(const KtGraphicKey& baseKey = std::nullopt);

    void remove(const KtGraphicPtr& graphic);
    void removeIfNoUse(const KtGraphicPtr& graphic);
    // Destroys the graphics that are not persistent and that nobody shows.
    void clearCache();
    // Destroys every cached graphic.
    void reset();

    // Plain map access.
    KtGraphicPtr get(const std::string& key) const;
    bool checkCache(const std::string& key) const { return get(key) != nullptr; }
    void store(const std::string& key, const KtGraphicPtr& graphic) { cache_[key] = graphic; }
    size_t size() const { return cache_.size(); }
    std::vector<std::string> keys() const;

private:
    std::map<std::string, KtGraphicPtr> cache_;
    int32_t lastUniqueKeyIndex_ = 0;

    void drop(const std::string& key);
};

} // namespace kite
