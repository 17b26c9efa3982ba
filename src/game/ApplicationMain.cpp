#include "game/ApplicationMain.h"

#include <cstdio>

namespace game {

int ApplicationMain::main() {
    std::printf("%s %s\n", kAppName, kAppVersion);
    return 0;
}

} // namespace game
