/*
 * Fills a transition record with the given values or defaults and clears it again; direction and
 * region are plain pointers, either to the caller's objects or to ones the record owns.
 */
#include "kite/addons/transition/TransitionData.h"

#include "kite/KtG.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"

namespace kite {

// Defined here because the header only declares KtPoint and KtRect, and unique_ptr needs the full
// types to delete them.
TransitionData::~TransitionData() = default;

void TransitionData::init(const std::optional<std::string>& type_, uint32_t color_, double duration_,
                          KtPoint* direction_, const std::optional<TransitionTileData>& tileData_, KtRect* region_) {
    type = type_.value_or("fade");
    tileData = tileData_;
    color = color_;
    duration = duration_;
    // The defaults are the record's own objects, outside the pools.
    if (!direction_) {
        ownDirection_ = std::make_unique<KtPoint>(0, 0);
        direction_ = ownDirection_.get();
    }
    direction = direction_;
    tweenOptions = std::make_shared<TweenOptions>();
    if (!region_) {
        // Takes the game size at this moment; a later change of KtG::width or KtG::height does not
        // alter the region.
        ownRegion_ = std::make_unique<KtRect>(0, 0, KtG::width, KtG::height);
        region_ = ownRegion_.get();
    }
    region = region_;
}

void TransitionData::destroy() {
    tileData.reset();
    direction = nullptr;
    if (tweenOptions) {
        tweenOptions->onComplete = nullptr;
        tweenOptions->ease = nullptr;
    }
    tweenOptions = nullptr;
    region = nullptr;
}

} // namespace kite
