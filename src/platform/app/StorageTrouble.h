#pragma once

#include <optional>
#include <string>

namespace platform {

// What a run could not keep. Every failure to make, list or write a file of
// the save folder or the engine save is noted here besides its own log line,
// so the player can be told once, in the window, that what they do in this
// run is not being kept, and why.
class StorageTrouble {
public:
    // Notes a failure (reason names the file and the system's reason); true
    // when it is the run's first.
    static bool note(const std::string& reason);
    // The first failure's reason, or none while everything was kept.
    static std::optional<std::string> first();
    // How many failures were noted in this run.
    static int count();
    // A new run starts with nothing noted.
    static void reset();

    // What the player is told, in one line.
    static std::string notice(const std::string& reason);
};

} // namespace platform
