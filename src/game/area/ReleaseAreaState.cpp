/*
 * Turns the shared area screen into the place where quorlets are given up. The cards it makes call
 * back into onQuorletOption, which takes the record out of the game's list, kills the card and any
 * walker, and then destroys the record's own sprite.
 */
#include "game/area/ReleaseAreaState.h"

#include "game/AssetKeys.h"
#include "game/QuorletGame.h"
#include "game/area/InteractiveQuorlet.h"
#include "game/area/QuorletOption.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtSprite.h"

#include <algorithm>

namespace area {

void ReleaseAreaState::init() { AbstractAreaState::init(game::QuorletLocation::NONE); }

void ReleaseAreaState::createBackgroundSprites() {
    const double H = kite::KtG::height;
    backFar = makeLayer(game::AssetKeys::MAIN_BG_FAR);
    backMid = makeLayer(game::AssetKeys::MAIN_BG_MID);
    backMid->set_y(H - backMid->get_height());
    backFor = makeLayer(game::AssetKeys::MAIN_BG_FRONT);
    backFor->set_y(H - backFor->get_height());
}

std::shared_ptr<QuorletOption> ReleaseAreaState::makeQuorletOption(double x, double y, const game::QuorletPtr& entry,
                                                                   bool placed) {
    // Both buttons get the same label, so the card reads "Release" whatever the placed flag says.
    return kite::make<QuorletOption>(x, y, entry, placed, [this](QuorletOption& option) { onQuorletOption(option); },
                                     std::string("Release"), std::string("Release"));
}

void ReleaseAreaState::onQuorletOption(QuorletOption& option) {
    // A killed card no longer exists, so a second click on it ends here.
    if (leaving() || !option.quorlet || !option.get_exists()) return;
    game::QuorletPtr record = option.quorlet;
    auto& list = game::QuorletGame::quorletList;
    // Compares pointers, not contents. A record that is no longer in the list is skipped here, but
    // its card and sprite still go.
    auto it = std::find(list.begin(), list.end(), record);
    if (it != list.end()) list.erase(it);
    option.kill();
    // The card's picture and any walker are copies with a use of their own
    // on the graphic, so they stay whole until the screen goes.
    if (option.interactiveQuorlet) option.interactiveQuorlet->kill();
    if (record->sprite) record->sprite->destroy();
}

std::string ReleaseAreaState::getTitleText(int32_t, int32_t) { return "Release Quorlets"; }

} // namespace area
