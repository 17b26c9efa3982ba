#include "game/ApplicationMain.h"
#include "game/GameStatics.h"
#include "platform/app/FatalError.h"
#include "platform/app/System.h"
#include "platform/app/Termination.h"

int main(int argc, char** argv) {
    // First of all: a SIGTERM or SIGINT from now on ends the game as a close.
    platform::Termination::install();
    platform::System::setArguments(argc, argv);
    const int code = platform::runGuarded([]() -> int {
        game::initStatics();
        game::ApplicationMain::main();
    });
    // Only an error gets here; the game is down already.
    platform::System::exit(code);
    return code;
}
