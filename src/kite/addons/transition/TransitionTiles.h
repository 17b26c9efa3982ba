#pragma once

#include "kite/addons/transition/KtTransitionSprite.h"
#include "kite/addons/transition/TransitionEffect.h"

#include <memory>

namespace kite {

// The "tiles" effect: the region filled with a grid of KtTransitionSprites
// whose delays grow along the data's direction, so that the tiles sweep
// across the screen from one corner or edge. It has finished when every
// tile shows its end picture.
class TransitionTiles : public TransitionEffect {
public:
    // The tile size taken when the tile data has none or a size of 0 or less.
    static constexpr int32_t DEFAULT_TILE_SIZE = 32;
    static constexpr int32_t DEFAULT_FRAME_RATE = 40;

    // The grid, row by row (the first row is the bottom one when the
    // direction's y is negative); the effect's only member.
    std::shared_ptr<KtTypedSpriteGroup<KtTransitionSprite>> _grpSprites;

    void init(const TransitionDataPtr& data);

    void start(int32_t status) override;
    void setStatus(int32_t status) override;
    void update(double elapsed) override;

    const char* className() const override { return "kite.addons.transition.TransitionTiles"; }

private:
    bool allTilesAtEnd() const;
    template <class Fn>
    void forEachTile(Fn fn) const;
};

} // namespace kite
