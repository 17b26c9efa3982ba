#pragma once

#include "kite/KtSprite.h"

#include <cstdint>
#include <memory>

namespace kite {

// A solid block of a given size: its own transparent graphic, never updated
// and never moved by collisions.
class KtTileblock : public KtSprite {
public:
    // Attached sprite, destroyed with the block.
    std::shared_ptr<KtSprite> tileSprite;

    void init(int32_t x, int32_t y, int32_t width, int32_t height);
    void destroy() override;

    const char* className() const override { return "kite.tile.KtTileblock"; }
};

} // namespace kite
