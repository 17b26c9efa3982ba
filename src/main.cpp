#include "game/ApplicationMain.h"
#include "kite/KtStatics.h"
#include "platform/app/FatalError.h"

int main() {
    return platform::runGuarded([] {
        kite::initStatics();
        return game::ApplicationMain::main();
    });
}
