/*
 * Supplies the office's backdrop, walls and working totals to the shared area screen, which holds
 * the state. The room is a plain box without obstacles, and points and thresholds are looked up
 * afresh on every call.
 */
#include "game/area/OfficeAreaState.h"

#include "game/AssetKeys.h"
#include "game/QuorletGame.h"
#include "kite/KtG.h"
#include "kite/KtSprite.h"

namespace area {

void OfficeAreaState::init() { AbstractAreaState::init(game::QuorletLocation::OFFICE); }

void OfficeAreaState::createBackgroundSprites() {
    const double H = kite::KtG::height;
    backFar = makeLayer(game::AssetKeys::OFFICE_BG_FAR);
    backFar->set_y(250);
    backMid = makeLayer(game::AssetKeys::OFFICE_BG_MID);
    backFor = makeLayer(game::AssetKeys::OFFICE_BG_FRONT);
    backFor->set_y(H - backFor->get_height());
}

// The floor wall's top and the result must change together, because new walkers are stood at the
// returned height.
double OfficeAreaState::createWalls(kite::KtTypedGroup<kite::KtBasic>& group) {
    const int32_t W = kite::KtG::width;
    const int32_t H = kite::KtG::height;
    addWall(group, 0, 0, W, 64);
    addWall(group, 0, H - 250, W, 250);
    addWall(group, 0, 0, 40, H);
    addWall(group, W - 40, 0, 40, H);
    return H - 250;
}

int32_t OfficeAreaState::getAreaPoints() { return game::QuorletGame::stats.working; }
// The next threshold is measured against this best total, so removing a quorlet lowers the title's
// points without bringing a passed threshold back.
int32_t OfficeAreaState::getAreaMaxPoints() { return game::QuorletGame::bestStats.working; }

std::vector<int32_t> OfficeAreaState::getUnlockQueue() {
    return game::QuorletGame::getUnlockQueueForLocation(game::QuorletLocation::OFFICE);
}

std::string OfficeAreaState::getTitleText(int32_t points, int32_t next) {
    return pointsTitle("Working points: ", points, next);
}

} // namespace area
