#pragma once

#include "kite/graphics/KtBitmapDataClass.h"
#include "kite/graphics/frames/KtFrameCollectionType.h"
#include "kite/util/IKtDestroyable.h"
#include "platform/display/BitmapData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kite {

class KtFramesCollection;
class KtGraphicsShader;
class KtImageFrame;

using KtGraphicKey = std::optional<std::string>;

// One bitmap shared by every sprite that shows it: the key it is cached
// under, where its pixels came from (so they can be loaded again), a use
// count kept by the sprites, the frame collections cut from it and its own
// quad shader. Made only through the static factories, which return the
// graphic already cached under the key they compute when there is one.
class KtGraphic : public IKtDestroyable, public std::enable_shared_from_this<KtGraphic> {
public:
    using Ptr = std::shared_ptr<KtGraphic>;
    using CollectionList = std::vector<std::shared_ptr<KtFramesCollection>>;

    // The persist value of graphics made without one.
    static inline bool defaultPersist = false;

    // Null for a graphic made with caching off.
    KtGraphicKey key;
    int32_t width = 0;
    int32_t height = 0;
    // Asset id the pixels were loaded from.
    KtGraphicKey assetsKey;
    // Image class the pixels were made from.
    std::optional<KtBitmapDataClass> assetsClass;
    // Never dropped by clearCache, removeIfNoUse or the use-count rule.
    bool persist = false;
    // Only ever goes from true to false: nothing releases the pixels.
    bool isDumped = false;
    std::shared_ptr<KtGraphicsShader> shader;
    // Owns a private copy of its pixels; reloaded bitmaps are copied too.
    bool unique = false;

    // Use make via createGraphic; public for std::make_shared.
    KtGraphic(KtGraphicKey key, platform::BitmapDataPtr bitmap, std::optional<bool> persist = std::nullopt);
    ~KtGraphic() override;

    // Factories. A missing asset gives null and one error line.
    static Ptr fromAssetKey(const std::string& source, bool unique = false, const KtGraphicKey& key = std::nullopt,
                            bool cache = true);
    static Ptr fromClass(const KtBitmapDataClass& source, bool unique = false, const KtGraphicKey& key = std::nullopt,
                         bool cache = true);
    static Ptr fromBitmapData(const platform::BitmapDataPtr& source, bool unique = false,
                              const KtGraphicKey& key = std::nullopt, bool cache = true);
    static Ptr fromGraphic(const Ptr& source, bool unique = false, const KtGraphicKey& key = std::nullopt);
    static Ptr fromRectangle(int32_t width, int32_t height, uint32_t color, bool unique = false,
                             const KtGraphicKey& key = std::nullopt);
    static Ptr createGraphic(platform::BitmapDataPtr bitmap, const KtGraphicKey& key, bool unique = false,
                             bool cache = true);

    void dump() {}
    void undump();
    void onContext();
    void onAssetsReload();
    // Releases the pixels and every reference and destroys the frame
    // collections cut from it; safe to call again.
    void destroy() override;
    bool destroyed() const { return destroyed_; }

    void addFrameCollection(const std::shared_ptr<KtFramesCollection>& collection);
    // Takes a destroyed collection out of the registry.
    void removeFrameCollection(const KtFramesCollection* collection);
    // The list for the type, entered empty when there is none.
    CollectionList& getCollectionsOfType(const KtFrameCollectionType& type);
    const std::map<KtFrameCollectionType, CollectionList>& get_frameCollections() const { return frameCollections_; }

    platform::BitmapDataPtr getBitmapFromSystem();

    int32_t get_useCount() const { return useCount_; }
    void incrementUseCount();
    void decrementUseCount();
    void checkUseCount();

    bool get_destroyOnNoUse() const { return destroyOnNoUse_; }
    bool set_destroyOnNoUse(bool value);

    // The one-frame collection of the whole bitmap, made on first read.
    std::shared_ptr<KtImageFrame> get_imageFrame();
    const platform::BitmapDataPtr& get_bitmap() const { return bitmap_; }
    // Null changes nothing.
    const platform::BitmapDataPtr& set_bitmap(const platform::BitmapDataPtr& value);

private:
    platform::BitmapDataPtr bitmap_;
    bool destroyOnNoUse_ = true;
    int32_t useCount_ = 0;
    std::shared_ptr<KtImageFrame> imageFrame_;
    std::map<KtFrameCollectionType, CollectionList> frameCollections_;
    bool destroyed_ = false;

    void replaceBitmap(const platform::BitmapDataPtr& value);
    void removeSelf();
};

using KtGraphicPtr = KtGraphic::Ptr;

} // namespace kite
