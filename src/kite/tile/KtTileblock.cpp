/*
 * Sets up the sprite state that keeps a block still, and on destroy releases the attached sprite
 * before the base sprite's own teardown.
 */
#include "kite/tile/KtTileblock.h"

#include "kite/util/KtDestroyUtil.h"

namespace kite {

void KtTileblock::init(int32_t x, int32_t y, int32_t width, int32_t height) {
    KtSprite::init(x, y);
    makeGraphic(width, height, 0, true);
    set_active(false);
    set_immovable(true);
    set_moves(false);
}

void KtTileblock::destroy() {
    tileSprite = KtDestroyUtil::destroy(tileSprite);
    KtSprite::destroy();
}

} // namespace kite
