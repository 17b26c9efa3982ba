#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

// What a run could not keep. Every failure to make, list or write a file of
// the save folder or the engine save is noted here besides its own log line,
// so the player can be told once, in the window, what this run does not
// keep, and why.
class StorageTrouble {
public:
    // What the notice says is lost when nothing else is said.
    static constexpr const char* kEverything = "What you do in this run will not be kept";

    // Notes a failure (reason names the file and the system's reason; lost
    // says what of the run it costs, as the notice's start); true when it is
    // the run's first.
    static bool note(const std::string& reason, const std::string& lost = kEverything);
    // The first failure's reason, or none while everything was kept.
    static std::optional<std::string> first();
    // What the player is told, in one line: the first failure's loss and
    // reason; none while everything was kept.
    static std::optional<std::string> notice();
    // How many failures were noted in this run.
    static int count();
    // A new run starts with nothing noted, and keeping.
    static void reset();

    // A run that must write nothing to the game's saves (the save folder's
    // lock could not be had, so another copy may be using it): every writer
    // of the saves refuses, with reason as its error.
    static void keepNothing(const std::string& reason);
    // That reason while the run keeps nothing; none otherwise. Every writer
    // of the saves asks it before it writes, so the guard is asked here too.
    static std::optional<std::string> keepingNothing();

    // A check of the save folder asked each time keepingNothing is, while the
    // run still keeps: a reason it gives (after saying its own line) makes
    // the run keep nothing from then on, and it is not asked again. One
    // check at a time; null clears it, and so does reset.
    static void guard(std::function<std::optional<std::string>()> check);
    // True once the guard has stopped the run's writes: its line is said, so
    // the writers try nothing more and say nothing more.
    static bool stopped();
};

} // namespace platform
