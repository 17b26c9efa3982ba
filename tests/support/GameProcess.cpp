/*
 * Gives a child game its environment and save paths, and tells from the kernel's lock table
 * whether it has got past its start.
 */
#include "support/GameProcess.h"

#include "support/TimeScale.h"

#include <chrono>
#include <fstream>

namespace fs = std::filesystem;

namespace testing_support {

std::map<std::string, std::optional<std::string>> offscreenGameEnv(const std::string& dataHome) {
    return {{"SDL_VIDEODRIVER", "offscreen"},
            {"SDL_AUDIODRIVER", "dummy"},
            {"QUORLET_NO_MESSAGE_BOX", "1"},
            {"XDG_DATA_HOME", dataHome}};
}

fs::path savesUnder(const fs::path& dataHome) { return dataHome / "Velmora" / "QuorletBrindory"; }
fs::path engineSaveUnder(const fs::path& dataHome) { return dataHome / "Velmora" / "QuorletBrindory.sol"; }

bool holdsAnFlock(pid_t pid) {
    std::ifstream locks("/proc/locks");
    std::string line;
    // The spaces make the pid a whole field, so 412 does not match a lock held by 4123.
    const std::string wanted = " " + std::to_string(pid) + " ";
    while (std::getline(locks, line))
        if (line.find("FLOCK") != std::string::npos && line.find(wanted) != std::string::npos) return true;
    return false;
}

bool reachesTheHub(ChildProcess& game, const fs::path& saves) {
    waitUntil([&] { return !game.running() || (holdsAnFlock(game.pid()) && fs::is_directory(saves / "quorlets")); },
              std::chrono::seconds(30), std::chrono::milliseconds(20));
    // Asked again because the wait also ends when the game exits or time runs out, and its own
    // result is not used.
    return game.running() && holdsAnFlock(game.pid());
}

} // namespace testing_support
