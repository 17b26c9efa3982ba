#pragma once

#include "kite/graphics/frames/KtFramesCollection.h"

#include <cstdint>

namespace kite {

// A grid of equal tiles cut from a graphic, left to right, then top to bottom.
class KtTileFrames : public KtFramesCollection {
public:
    using Ptr = std::shared_ptr<KtTileFrames>;

    // Only grids cut straight from a graphic are built: always null.
    KtFramePtr atlasFrame;
    KtRect* region = nullptr;
    KtPoint* tileSize = nullptr;
    KtPoint* tileSpacing = nullptr;
    int32_t numRows = 0;
    int32_t numCols = 0;

    void init(const std::shared_ptr<KtGraphic>& parent, KtPoint* border = nullptr);

    bool equals(KtPoint* tileSize, KtRect* region = nullptr, const KtFramePtr& atlasFrame = nullptr,
                KtPoint* tileSpacing = nullptr, KtPoint* border = nullptr);
    void destroy() override;

    // The tile size, region and spacing become the collection's (floored in place).
    static Ptr fromGraphic(const std::shared_ptr<KtGraphic>& graphic, KtPoint* tileSize, KtRect* region = nullptr,
                           KtPoint* tileSpacing = nullptr);
    static Ptr findFrame(const std::shared_ptr<KtGraphic>& graphic, KtPoint* tileSize, KtRect* region = nullptr,
                         const KtFramePtr& atlasFrame = nullptr, KtPoint* tileSpacing = nullptr,
                         KtPoint* border = nullptr);
};

using KtTileFramesPtr = KtTileFrames::Ptr;

} // namespace kite
