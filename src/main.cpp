#include "game/ApplicationMain.h"
#include "game/GameStatics.h"
#include "platform/app/FatalError.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s %s\n", game::kAppName, game::kAppVersion);
        return 0;
    }
    return platform::runGuarded([] {
        game::initStatics();
        return game::ApplicationMain::main();
    });
}
