#include "game/ApplicationMain.h"
#include "game/GameStatics.h"
#include "platform/app/FatalError.h"
#include "platform/app/System.h"

int main(int argc, char** argv) {
    platform::System::setArguments(argc, argv);
    const int code = platform::runGuarded([]() -> int {
        game::initStatics();
        game::ApplicationMain::main();
    });
    // Only an error gets here; the game is down already.
    platform::System::exit(code);
    return code;
}
