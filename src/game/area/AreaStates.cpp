#include "game/Screens.h"

#include "kite/KtMake.h"
#include "kite/KtState.h"

namespace game {

// Stands in until this screen is built: an empty state.
std::shared_ptr<kite::KtState> newKitchenAreaState() {
    return kite::make<kite::KtState>();
}

std::shared_ptr<kite::KtState> newMineAreaState() {
    return kite::make<kite::KtState>();
}

std::shared_ptr<kite::KtState> newOfficeAreaState() {
    return kite::make<kite::KtState>();
}

std::shared_ptr<kite::KtState> newReleaseAreaState() {
    return kite::make<kite::KtState>();
}

} // namespace game
