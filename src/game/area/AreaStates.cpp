/*
 * Builds the kitchen, mine, office and release screens and returns them as plain kite::KtState
 * pointers, so a caller that switches screens needs no area header.
 */
#include "game/Screens.h"

#include "game/area/KitchenAreaState.h"
#include "game/area/MineAreaState.h"
#include "game/area/OfficeAreaState.h"
#include "game/area/ReleaseAreaState.h"
#include "kite/KtMake.h"

namespace game {

std::shared_ptr<kite::KtState> newKitchenAreaState() { return kite::make<area::KitchenAreaState>(); }
std::shared_ptr<kite::KtState> newMineAreaState() { return kite::make<area::MineAreaState>(); }
std::shared_ptr<kite::KtState> newOfficeAreaState() { return kite::make<area::OfficeAreaState>(); }
std::shared_ptr<kite::KtState> newReleaseAreaState() { return kite::make<area::ReleaseAreaState>(); }

} // namespace game
