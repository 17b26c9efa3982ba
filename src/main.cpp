#include "game/ApplicationMain.h"
#include "game/GameStatics.h"
#include "platform/app/FatalError.h"
#include "platform/app/System.h"
#include "platform/app/Termination.h"

namespace {

// The program's very first code, before the libraries' own start-up code
// (which takes tens of milliseconds on a busy machine): from here a SIGTERM or
// SIGINT ends the game as a close. The sanitisers set themselves up from the
// same place, and must come first, so their builds start at main.
void takeEndSignals(int, char**, char**) { platform::Termination::takeSignals(); }

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define QB_SANITISED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QB_SANITISED 1
#endif

#ifndef QB_SANITISED
__attribute__((section(".preinit_array"), used)) void (*const earliest)(int, char**, char**) = takeEndSignals;
#else
[[maybe_unused]] void (*const earliest)(int, char**, char**) = takeEndSignals;
#endif

} // namespace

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
