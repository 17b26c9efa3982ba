#include "game/Screens.h"

#include "kite/KtMake.h"
#include "kite/KtState.h"

namespace game {

// Stands in until this screen is built: an empty state.
std::shared_ptr<kite::KtState> newMainState(bool /*transIn*/) {
    return kite::make<kite::KtState>();
}

} // namespace game
