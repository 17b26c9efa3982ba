/*
 * Hands out sprites that cards and walkers may scale and move without touching the record's own. A
 * record's picture is cloned if it passes the size and graphic checks; otherwise a warning is
 * logged and a square placeholder is made.
 */
#include "game/area/QuorletPicture.h"

#include "game/save/AbstractSave.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/LogFrontEnd.h"

namespace area {

namespace {

constexpr int kPlaceholderSize = 400;

} // namespace

bool hasPicture(const kite::KtSprite* sprite) {
    // A destroyed sprite has dropped its graphic.
    if (!sprite) return false;
    // A sprite can still hold a graphic that was destroyed elsewhere, so both are checked.
    const auto& graphic = sprite->get_graphic();
    return graphic && !graphic->destroyed() && sprite->frameWidth > 0 && sprite->frameHeight > 0;
}

std::shared_ptr<kite::KtSprite> copyPicture(const game::QuorletRecord& quorlet) {
    if (hasPicture(quorlet.sprite.get())) return quorlet.sprite->clone();
    // Without a log the placeholder is still returned, only silently.
    if (kite::KtG::log)
        kite::KtG::log->advanced("Quorlet " + quorlet.id + " has no picture; a placeholder is shown.",
                                 kite::LogStyle::WARNING, true);
    return kite::make<kite::KtSprite>(0.0, 0.0, save::AbstractSave::placeholderBitmap(kPlaceholderSize, kPlaceholderSize));
}

} // namespace area
