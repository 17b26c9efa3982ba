/*
 * Gives a quorlet's location as its log text or as its number.
 */
#include "game/QuorletLocation.h"

namespace game {

std::string toString(QuorletLocation location) {
    switch (location) {
    case QuorletLocation::NONE: return "QuorletLocation.NONE";
    case QuorletLocation::MINE: return "QuorletLocation.MINE";
    case QuorletLocation::KITCHEN: return "QuorletLocation.KITCHEN";
    case QuorletLocation::OFFICE: return "QuorletLocation.OFFICE";
    }
    // Reached only by a value outside the four enumerators, such as one cast from another integer.
    return "QuorletLocation.?";
}

int locationIndex(QuorletLocation location) { return static_cast<int>(location); }

} // namespace game
