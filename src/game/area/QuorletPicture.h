#pragma once

#include "game/QuorletRecord.h"

#include <memory>

namespace kite {
class KtSprite;
}

namespace area {

// A new sprite on the quorlet's picture, for a card or a walker. A record
// without a usable picture (none, released, or empty) gets the save's grey
// placeholder instead, so nothing is scaled by a zero size.
std::shared_ptr<kite::KtSprite> copyPicture(const game::QuorletRecord& quorlet);

// Whether the sprite has a picture of at least one pixel a side.
bool hasPicture(const kite::KtSprite* sprite);

} // namespace area
