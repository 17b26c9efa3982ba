#pragma once

#include "support/ChildProcess.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>

namespace testing_support {

// The real program's surroundings when a test starts it as a child: no
// window on screen, no sound, no message box, its data folder at dataHome.
std::map<std::string, std::optional<std::string>> offscreenGameEnv(const std::string& dataHome);

// Where a game started with dataHome as its data folder keeps its saves, and
// its engine save.
std::filesystem::path savesUnder(const std::filesystem::path& dataHome);
std::filesystem::path engineSaveUnder(const std::filesystem::path& dataHome);

// Whether the process holds an flock lock, as the kernel lists it (only
// read: a probe that took the lock would stand in a starting game's way).
bool holdsAnFlock(pid_t pid);

// Past its start: the folder locked and the hub's first load done (the
// quorlets' folder is made by it, or there before). Waits as long as a start
// may take; false once the game has ended.
bool reachesTheHub(ChildProcess& game, const std::filesystem::path& saves);

} // namespace testing_support
