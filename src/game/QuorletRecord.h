#pragma once

#include "game/QuorletLocation.h"
#include "game/QuorletStats.h"

#include <memory>
#include <string>
#include <vector>

namespace kite {
class KtSprite;
}

namespace game {

// One quorlet. Shared by reference: the list, the area screens' cards and the
// save all hold the same record, and an area changes its location in place.
struct QuorletRecord {
    // Made by the creator; also the name of the quorlet's file.
    std::string id;
    QuorletLocation location = QuorletLocation::NONE;
    QuorletStats stats;
    std::shared_ptr<kite::KtSprite> sprite;
};

using QuorletPtr = std::shared_ptr<QuorletRecord>;

// What the model hands to the save system and what its load delivers.
struct SavedGame {
    QuorletStats maxStats;
    std::vector<QuorletPtr> quorlets;
};

} // namespace game
