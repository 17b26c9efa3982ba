/*
 * Gives the shared area screen its mine: the backdrop, a room with a thick floor and a one-way
 * ceiling, and the mining totals. The base's fields take the layers, and the points come straight
 * from the game-wide stats, so nothing is stored here.
 */
#include "game/area/MineAreaState.h"

#include "game/AssetKeys.h"
#include "game/QuorletGame.h"
#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/KtSprite.h"

namespace area {

void MineAreaState::init() { AbstractAreaState::init(game::QuorletLocation::MINE); }

void MineAreaState::createBackgroundSprites() {
    const double W = kite::KtG::width;
    const double H = kite::KtG::height;
    backFar = makeLayer(game::AssetKeys::MINE_BG_FAR);
    backMid = makeLayer(game::AssetKeys::MINE_BG_MID);
    // The right edge lies 50 pixels past the canvas, as x + width = W + 50; the bottom edges meet.
    backMid->setPosition(W - backMid->get_width() + 50, H - backMid->get_height());
    backFor = makeLayer(game::AssetKeys::MINE_BG_FRONT);
    backFor->set_y(H - backFor->get_height());
}

// A walker that dropped out of the canvas is put back above its top edge, so it has to fall
// through the ceiling to land again. The result must stay equal to the floor wall's top.
double MineAreaState::createWalls(kite::KtTypedGroup<kite::KtBasic>& group) {
    const int32_t W = kite::KtG::width;
    const int32_t H = kite::KtG::height;
    // The ceiling only stops what comes from below.
    addWall(group, 0, 0, W, 64)->set_allowCollisions(kite::KtObject::DOWN);
    addWall(group, 0, H - 320, W, 320);
    addWall(group, 0, 0, 20, H);
    addWall(group, W - 120, 0, 120, H);
    return H - 320;
}

int32_t MineAreaState::getAreaPoints() { return game::QuorletGame::stats.mining; }
int32_t MineAreaState::getAreaMaxPoints() { return game::QuorletGame::bestStats.mining; }

std::vector<int32_t> MineAreaState::getUnlockQueue() {
    return game::QuorletGame::getUnlockQueueForLocation(game::QuorletLocation::MINE);
}

std::string MineAreaState::getTitleText(int32_t points, int32_t next) {
    return pointsTitle("Mining points: ", points, next);
}

} // namespace area
