/*
 * Wraps a bitmap as a graphic that can be shared through the engine's cache and made again from
 * its source. With caching on, fromAssetKey, fromClass and fromBitmapData return the graphic
 * already stored under their key or build one with createGraphic, and note the asset key or class
 * that undump later reloads from. Users are counted: when none are left and nothing keeps the
 * graphic, removeSelf takes it out of the cache. destroy works once and ends the pixels and the
 * frame collections together.
 */
#include "kite/graphics/KtGraphic.h"

#include "kite/KtG.h"
#include "kite/graphics/frames/KtFramesCollection.h"
#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/graphics/tile/KtGraphicsShader.h"
#include "kite/math/KtRect.h"
#include "kite/system/KtAssets.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "platform/app/Assets.h"

#include <algorithm>

namespace kite {

namespace {

// The asset's pixels, never from the platform's cache: a graphic that is
// dropped must not leave its pixels behind there.
platform::BitmapDataPtr loadAsset(const std::string& id) {
    if (!platform::Assets::exists(id)) {
        KtAssets::reportMissing(std::string("Could not find a BitmapData asset with ID '") + id + "'.");
        return nullptr;
    }
    return platform::Assets::getBitmapData(id, false);
}

} // namespace

KtGraphic::KtGraphic(KtGraphicKey key_, platform::BitmapDataPtr bitmap, std::optional<bool> persist_)
    : key(std::move(key_)), persist(persist_.value_or(defaultPersist)),
      shader(std::make_shared<KtGraphicsShader>()) {
    set_bitmap(bitmap);
}

KtGraphic::~KtGraphic() = default;

KtGraphicPtr KtGraphic::createGraphic(platform::BitmapDataPtr bitmap, const KtGraphicKey& key, bool unique, bool cache_) {
    if (!bitmap) return nullptr;
    // A unique graphic gets its own clone, so changes to its pixels do not reach the caller's
    // bitmap.
    if (unique) bitmap = bitmap->clone();
    // An uncached graphic carries no key, whatever the caller passed.
    if (!cache_) return std::make_shared<KtGraphic>(std::nullopt, bitmap);
    auto graphic = std::make_shared<KtGraphic>(key, bitmap);
    graphic->unique = unique;
    if (key) BitmapFrontEnd::engineCache().store(*key, graphic);
    return graphic;
}

KtGraphicPtr KtGraphic::fromAssetKey(const std::string& source, bool unique, const KtGraphicKey& key, bool cache_) {
    // No assetsKey is noted on this path, so an uncached graphic is not reloaded by
    // onAssetsReload.
    if (!cache_) {
        auto bitmap = loadAsset(source);
        return bitmap ? createGraphic(bitmap, key, unique, false) : nullptr;
    }
    std::string cacheKey = BitmapFrontEnd::engineCache().generateKey(source, key, unique);
    // Looked up before loading, so a hit does not touch the asset.
    if (auto found = BitmapFrontEnd::engineCache().get(cacheKey)) return found;
    auto bitmap = loadAsset(source);
    if (!bitmap) return nullptr;
    auto graphic = createGraphic(bitmap, cacheKey, unique, true);
    graphic->assetsKey = source;
    return graphic;
}

KtGraphicPtr KtGraphic::fromClass(const KtBitmapDataClass& source, bool unique, const KtGraphicKey& key, bool cache_) {
    if (!source) return nullptr;
    if (!cache_) return createGraphic(source.make(), key, unique, false);
    std::string cacheKey = BitmapFrontEnd::engineCache().generateKey(source.fullName, key, unique);
    if (auto found = BitmapFrontEnd::engineCache().get(cacheKey)) return found;
    auto graphic = createGraphic(source.make(), cacheKey, unique, true);
    // make may give no bitmap, in which case createGraphic returned null.
    if (graphic) graphic->assetsClass = source;
    return graphic;
}

KtGraphicPtr KtGraphic::fromBitmapData(const platform::BitmapDataPtr& source, bool unique, const KtGraphicKey& key,
                                       bool cache_) {
    if (!source) return nullptr;
    if (!cache_) return createGraphic(source, key, unique, false);
    KtGraphicKey foundKey = BitmapFrontEnd::engineCache().findKeyForBitmap(source);
    KtGraphicKey assetsKey;
    std::optional<KtBitmapDataClass> assetsClass;
    // A bitmap that is already cached passes its asset origin on, so the new graphic can be
    // reloaded as well. For an unknown bitmap both stay empty.
    if (foundKey) {
        auto holder = BitmapFrontEnd::engineCache().get(*foundKey);
        assetsKey = holder->assetsKey;
        assetsClass = holder->assetsClass;
    }
    std::string cacheKey = BitmapFrontEnd::engineCache().generateKey(foundKey, key, unique);
    if (auto found = BitmapFrontEnd::engineCache().get(cacheKey)) return found;
    auto graphic = createGraphic(source, cacheKey, unique, true);
    graphic->assetsKey = assetsKey;
    graphic->assetsClass = assetsClass;
    return graphic;
}

KtGraphicPtr KtGraphic::fromGraphic(const KtGraphicPtr& source, bool unique, const KtGraphicKey& key) {
    // Without unique the source itself is returned and key is ignored. A unique request makes a
    // new clone each time, with no lookup first.
    if (!source || !unique) return source;
    std::string cacheKey = BitmapFrontEnd::engineCache().generateKey(source->key, key, true);
    auto graphic = createGraphic(source->bitmap_, cacheKey, true, true);
    if (!graphic) return nullptr;
    graphic->unique = true;
    graphic->assetsClass = source->assetsClass;
    graphic->assetsKey = source->assetsKey;
    BitmapFrontEnd::engineCache().store(cacheKey, graphic);
    return graphic;
}

KtGraphicPtr KtGraphic::fromRectangle(int32_t width, int32_t height, uint32_t color, bool unique, const KtGraphicKey& key) {
    // The colour is written as a signed number: 10 by 20 in 0xFF000000 gives "10x20:-16777216".
    // Equal size and colour give the same text.
    std::string systemKey = std::to_string(width) + "x" + std::to_string(height) + ":" +
                            std::to_string(static_cast<int32_t>(color));
    std::string cacheKey = BitmapFrontEnd::engineCache().generateKey(systemKey, key, unique);
    if (auto found = BitmapFrontEnd::engineCache().get(cacheKey)) return found;
    auto bitmap = platform::BitmapData::create(width, height, true, color);
    return createGraphic(bitmap, cacheKey);
}

void KtGraphic::replaceBitmap(const platform::BitmapDataPtr& value) {
    if (!value || value == bitmap_) return;
    // This local is a holder too, so a count of 1 after set_bitmap has let go means that nobody
    // else has the old bitmap.
    platform::BitmapDataPtr old = bitmap_;
    set_bitmap(value);
    // The old pixels go at once when nothing else shows them.
    if (old && old.use_count() == 1) old->dispose();
}

void KtGraphic::undump() {
    if (destroyed_) return;
    // Without an asset origin, or when loading fails, this passes null and the present bitmap
    // stays; the flag below is cleared all the same.
    replaceBitmap(getBitmapFromSystem());
    isDumped = false;
}

void KtGraphic::onContext() {
    if (isDumped) undump();
}

void KtGraphic::onAssetsReload() {
    if (assetsClass || assetsKey) undump();
}

void KtGraphic::destroy() {
    if (destroyed_) return;
    // Set first, so a repeated call does nothing and no frame collection can be added from here
    // on.
    destroyed_ = true;
    // Acts on the bitmap itself, so everyone sharing it is affected; a unique graphic has its own
    // clone.
    if (bitmap_) bitmap_->dispose();
    shader = nullptr;
    key.reset();
    assetsKey.reset();
    assetsClass.reset();
    imageFrame_ = nullptr;
    // The collections' frames hold pooled geometry: destroying them gives it
    // back. Anyone still holding one of the frames finds it empty.
    auto collections = std::move(frameCollections_);
    // Emptied before the loop, so a collection that calls removeFrameCollection while it is
    // destroyed does not change the list being walked.
    frameCollections_.clear();
    for (auto& [type, list] : collections)
        for (const auto& collection : list)
            if (collection) collection->destroy();
}

void KtGraphic::addFrameCollection(const std::shared_ptr<KtFramesCollection>& collection) {
    // After destroy nothing would destroy the collection along with this graphic, so it is not
    // taken.
    if (!collection || !collection->type || destroyed_) return;
    getCollectionsOfType(*collection->type).push_back(collection);
}

// The pointer is compared but not followed, since erasing may drop the last reference to the
// collection.
void KtGraphic::removeFrameCollection(const KtFramesCollection* collection) {
    for (auto& [type, list] : frameCollections_)
        std::erase_if(list, [collection](const auto& c) { return c.get() == collection; });
    if (imageFrame_.get() == collection) imageFrame_ = nullptr;
}

KtGraphic::CollectionList& KtGraphic::getCollectionsOfType(const KtFrameCollectionType& type) {
    // A type asked for the first time gets an empty list, so even a lookup can change the map.
    // Callers receive the stored list itself, not a copy.
    return frameCollections_[type];
}

platform::BitmapDataPtr KtGraphic::getBitmapFromSystem() {
    platform::BitmapDataPtr result;
    // The class wins when both origins are set.
    if (assetsClass) result = assetsClass->make();
    else if (assetsKey) result = loadAsset(*assetsKey);
    // Keeps a unique graphic from sharing pixels with whatever the class or the asset returned.
    if (result && unique) result = result->clone();
    return result;
}

void KtGraphic::incrementUseCount() { ++useCount_; }

// May remove this graphic from the cache, so a caller without its own shared pointer must not use
// it afterwards.
void KtGraphic::decrementUseCount() {
    --useCount_;
    checkUseCount();
}

void KtGraphic::checkUseCount() {
    // Below zero counts as unused too, and persist overrides destroyOnNoUse_.
    if (useCount_ <= 0 && destroyOnNoUse_ && !persist) removeSelf();
}

bool KtGraphic::set_destroyOnNoUse(bool value) {
    destroyOnNoUse_ = value;
    // Turning the flag on with no users left removes the graphic at once instead of waiting for
    // the next decrement.
    if (value && useCount_ <= 0 && !persist) removeSelf();
    return value;
}

void KtGraphic::removeSelf() {
    // A graphic not held by a shared pointer cannot be in the cache.
    if (auto self = weak_from_this().lock()) BitmapFrontEnd::engineCache().remove(self);
    else destroy();
}

std::shared_ptr<KtImageFrame> KtGraphic::get_imageFrame() {
    // shared_from_this below throws for a graphic that no shared pointer holds, so such a graphic
    // gets null here.
    if (imageFrame_ || destroyed_ || weak_from_this().expired()) return imageFrame_;
    KtRect* region = KtRect::get(0, 0, width, height);
    imageFrame_ = KtImageFrame::fromRectangle(shared_from_this(), region);
    // A collection found by the lookup keeps its own rectangle.
    auto frame = imageFrame_ ? imageFrame_->get_frame() : nullptr;
    // The rectangle is pooled: it is given up only when the frame took this very one, and
    // otherwise goes back to the pool.
    if (!frame || frame->get_frame() != region) region->put();
    return imageFrame_;
}

const platform::BitmapDataPtr& KtGraphic::set_bitmap(const platform::BitmapDataPtr& value) {
    // Null changes nothing, so the old bitmap stays and width and height keep matching it.
    if (value) {
        bitmap_ = value;
        width = value->width();
        height = value->height();
    }
    return value;
}

} // namespace kite
