/*
 * Fills the hooks of the shared area screen for cooking: three background layers, a walled room
 * with two obstacles, and the cooking totals. The layers go into the base's own fields, while
 * points and thresholds are read from the game-wide data at the time of the call.
 */
#include "game/area/KitchenAreaState.h"

#include "game/AssetKeys.h"
#include "game/QuorletGame.h"
#include "kite/KtG.h"
#include "kite/KtSprite.h"

namespace area {

void KitchenAreaState::init() { AbstractAreaState::init(game::QuorletLocation::KITCHEN); }

void KitchenAreaState::createBackgroundSprites() {
    const double H = kite::KtG::height;
    backFar = makeLayer(game::AssetKeys::CAFE_BG_FAR);
    backFar->set_y(255);
    backMid = makeLayer(game::AssetKeys::CAFE_BG_MID);
    backFor = makeLayer(game::AssetKeys::CAFE_BG_FRONT);
    backFor->set_y(H - backFor->get_height());
}

double KitchenAreaState::createWalls(kite::KtTypedGroup<kite::KtBasic>& group) {
    const int32_t W = kite::KtG::width;
    const int32_t H = kite::KtG::height;
    addWall(group, 0, 0, W, 64);
    addWall(group, 0, H - 190, W, 190);
    addWall(group, 0, 0, 20, H);
    addWall(group, W - 120, 0, 120, H);
    // The counter and the stool stand on the floor and stop walkers too.
    addWall(group, 1358, 622, 160, 270);
    // Both obstacles are in fixed pixels while the floor follows the canvas: they end at 622 + 270
    // = 892 and 711 + 180 = 891, so they reach the floor's top at H - 190 only while H is at most
    // 1081.
    addWall(group, 1520, 711, 100, 180);
    return H - 190;
}

int32_t KitchenAreaState::getAreaPoints() { return game::QuorletGame::stats.cooking; }
int32_t KitchenAreaState::getAreaMaxPoints() { return game::QuorletGame::bestStats.cooking; }

std::vector<int32_t> KitchenAreaState::getUnlockQueue() {
    return game::QuorletGame::getUnlockQueueForLocation(game::QuorletLocation::KITCHEN);
}

std::string KitchenAreaState::getTitleText(int32_t points, int32_t next) {
    return pointsTitle("Cooking points: ", points, next);
}

} // namespace area
