#pragma once

#include <string>

namespace game {

// Where a quorlet works; the order is the index.
enum class QuorletLocation { NONE = 0, MINE = 1, KITCHEN = 2, OFFICE = 3 };

// "QuorletLocation.MINE" and so on, for logs.
std::string toString(QuorletLocation location);
int locationIndex(QuorletLocation location);

} // namespace game
