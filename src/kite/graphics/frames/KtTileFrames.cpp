/*
 * Cuts a graphic into a grid of tiles and finds an existing grid with the same geometry.
 * fromGraphic goes through findFrame, which asks equals of each registered tile collection, and
 * builds a grid only when none matches. The builder stores the region, tile size and spacing in
 * the new collection, floors them, derives the row and column counts and then adds the frames.
 * destroy gives these geometry values back together with the frames.
 */
#include "kite/graphics/frames/KtTileFrames.h"

#include "kite/KtMake.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtNumeric.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/util/KtDestroyUtil.h"

#include <cmath>

namespace kite {

void KtTileFrames::init(const std::shared_ptr<KtGraphic>& parent_, KtPoint* border_) {
    KtFramesCollection::init(parent_, KtFrameCollectionType::TILES(), border_);
    numRows = 0;
    numCols = 0;
}

// A destroyed collection or a missing tile size fails at once, before any default is filled in.
// When an atlas frame with a rectangle is passed, that rectangle replaces the region argument.
bool KtTileFrames::equals(KtPoint* tileSize_, KtRect* region_, const KtFramePtr& atlasFrame_, KtPoint* tileSpacing_,
                          KtPoint* border_) {
    if (destroyed() || (!region && !atlasFrame) || !tileSize_) return false;
    if (atlasFrame_ && atlasFrame_->get_frame()) region_ = atlasFrame_->get_frame();
    auto graphic = parent.lock();
    // Omitted arguments get the same defaults that fromGraphic builds with: the whole graphic, no
    // spacing, no border.
    if (!region_) region_ = KtRect::weak(0, 0, graphic ? graphic->width : 0, graphic ? graphic->height : 0);
    if (!tileSpacing_) tileSpacing_ = KtPoint::weak(0, 0);
    if (!border_) border_ = KtPoint::weak(0, 0);
    // The result is kept in a local because the arguments are given back before returning. The
    // null tests on the stored fields come ahead of each dereference.
    bool equal = atlasFrame == atlasFrame_ && region && ktRectEquals(*region, region_) && tileSize &&
                 ktPointEquals(*tileSize, tileSize_) && tileSpacing && ktPointEquals(*tileSpacing, tileSpacing_) &&
                 border && ktPointEquals(*border, border_);
    region_->putWeak();
    tileSize_->putWeak();
    tileSpacing_->putWeak();
    border_->putWeak();
    return equal;
}

void KtTileFrames::destroy() {
    KtFramesCollection::destroy();
    atlasFrame = nullptr;
    region = KtDestroyUtil::put(region);
    tileSize = KtDestroyUtil::put(tileSize);
    tileSpacing = KtDestroyUtil::put(tileSpacing);
}

KtTileFramesPtr KtTileFrames::findFrame(const std::shared_ptr<KtGraphic>& graphic, KtPoint* tileSize_,
                                        KtRect* region_, const KtFramePtr&, KtPoint* tileSpacing_,
                                        KtPoint* border_) {
    if (!graphic || !tileSize_) return nullptr;
    for (const auto& candidate : graphic->getCollectionsOfType(KtFrameCollectionType::TILES())) {
        auto tiles = std::dynamic_pointer_cast<KtTileFrames>(candidate);
        if (tiles && tiles->equals(tileSize_, region_, nullptr, tileSpacing_, border_)) return tiles;
    }
    return nullptr;
}

KtTileFramesPtr KtTileFrames::fromGraphic(const std::shared_ptr<KtGraphic>& graphic, KtPoint* tileSize_,
                                          KtRect* region_, KtPoint* tileSpacing_) {
    if (!graphic || !tileSize_) return nullptr;
    if (auto found = findFrame(graphic, tileSize_, region_, nullptr, tileSpacing_, nullptr)) return found;

    if (!region_) {
        region_ = KtRect::get(0, 0, graphic->width, graphic->height);
    } else {
        // A zero side reaches to the graphic's edge: in a graphic 64 high, y at 16 gives a height
        // of 48.
        if (region_->width == 0) region_->width = graphic->width - region_->x;
        if (region_->height == 0) region_->height = graphic->height - region_->y;
    }
    if (!tileSpacing_) tileSpacing_ = KtPoint::get(0, 0);

    auto tiles = make<KtTileFrames>(graphic);
    tiles->region = region_;
    tiles->tileSize = tileSize_;
    tiles->tileSpacing = tileSpacing_;
    tiles->atlasFrame = nullptr;

    // These are the same objects the collection now holds, so flooring them here also changes its
    // stored geometry. It must come before the sizes are read below, or the grid would be cut from
    // fractional values.
    region_->x = std::floor(region_->x);
    region_->y = std::floor(region_->y);
    region_->width = std::floor(region_->width);
    region_->height = std::floor(region_->height);
    tileSpacing_->set(std::floor(tileSpacing_->get_x()), std::floor(tileSpacing_->get_y()));
    tileSize_->set(std::floor(tileSize_->get_x()), std::floor(tileSize_->get_y()));

    double tileWidth = tileSize_->get_x(), tileHeight = tileSize_->get_y();
    double spacedWidth = tileWidth + tileSpacing_->get_x();
    double spacedHeight = tileHeight + tileSpacing_->get_y();
    // A spaced size of 0 or less cannot cut anything: one row or column.
    int32_t rows = tileHeight == 0 || spacedHeight <= 0
                       ? 1
                       : toInt32((region_->height + tileSpacing_->get_y()) / spacedHeight);
    // The last tile in a row needs no gap after it, hence the spacing added to the region's width.
    // With tiles 16 wide, spacing 2 and a region of 88, (88 + 2) / 18 gives 5 columns; 88 / 18
    // would lose the fifth. Rows work the same way.
    int32_t cols = tileWidth == 0 || spacedWidth <= 0
                       ? 1
                       : toInt32((region_->width + tileSpacing_->get_x()) / spacedWidth);
    // Rows are the outer loop, which sets the frame order. With 5 columns, the tile at column 3 of
    // row 2, both counted from 0, is the fourteenth added.
    for (int32_t j = 0; j < rows; ++j)
        for (int32_t i = 0; i < cols; ++i)
            tiles->addSpriteSheetFrame(KtRect::get(region_->x + i * spacedWidth, region_->y + j * spacedHeight,
                                                   tileWidth, tileHeight));
    tiles->numCols = cols;
    tiles->numRows = rows;
    return tiles;
}

} // namespace kite
