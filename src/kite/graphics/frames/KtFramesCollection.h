#pragma once

#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtFrameCollectionType.h"
#include "kite/util/IKtDestroyable.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kite {

class KtGraphic;
class KtPoint;
class KtRect;

// An ordered set of frames cut from one graphic, registered with that
// graphic under its type so that later lookups with the same geometry share it.
class KtFramesCollection : public IKtDestroyable, public std::enable_shared_from_this<KtFramesCollection> {
public:
    // Null once destroyed.
    std::optional<std::vector<KtFramePtr>> frames;
    std::map<std::string, KtFramePtr> framesByName;
    std::weak_ptr<KtGraphic> parent;
    std::optional<KtFrameCollectionType> type;
    // Owned; given back by destroy.
    KtPoint* border = nullptr;

    KtFramesCollection() = default;
    ~KtFramesCollection() override = default;
    void init(const std::shared_ptr<KtGraphic>& parent, std::optional<KtFrameCollectionType> type = std::nullopt,
              KtPoint* border = nullptr);

    // The region becomes the new frame's own rectangle, clamped to the graphic.
    KtFramePtr addSpriteSheetFrame(KtRect* region);
    KtRect* checkFrame(KtRect* frame, const std::optional<std::string>& name = std::nullopt);
    KtFramePtr pushFrame(const KtFramePtr& frame, bool overwrite = false);

    size_t numFrames() const { return frames ? frames->size() : 0; }
    // Null outside the list.
    KtFramePtr getByIndex(size_t index) const;
    bool destroyed() const { return !frames.has_value(); }

    // Destroys the frames and leaves the graphic's registry.
    void destroy() override;
};

using KtFramesCollectionPtr = std::shared_ptr<KtFramesCollection>;

// Equality of geometry values within 1e-7, as collection lookups compare
// them. Weak arguments stay out: the lookup that made them gives them back
// once, after its last comparison.
bool ktRectEquals(const KtRect& stored, KtRect* other);
bool ktPointEquals(const KtPoint& stored, KtPoint* other);

} // namespace kite
