#include "game/GameStatics.h"

#include "game/Main.h"
#include "game/MainState.h"
#include "game/QuorletGame.h"
#include "kite/KtStatics.h"

namespace game {

// The engine's statics are reset before the game's; canPlayMusic gets a new object, switched on
// again.
void initStatics() {
    kite::resetStatics();
    Main::canPlayMusic = std::make_shared<CanPlayMusicPlugin>();
    QuorletGame::initStatics();
    MainState::initStatics();
}

} // namespace game
