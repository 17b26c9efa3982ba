#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

// What a run could not keep. Every failure to make, list or write a file of
// the save folder or the engine save is noted here besides its own log line,
// so the player can be told, in the window, what this run does not keep and
// why: one line for each kind of loss (Cost), with the first reason of that
// kind.
class StorageTrouble {
public:
    // What a cause costs the player. Each has its line in the notice
    // (costText); a new cause either takes one of these or adds its own here
    // and in costText.
    enum class Cost {
        // Nothing of the run is kept (no other line is shown beside it).
        Everything,
        // The save folder was moved or replaced under the run: nothing from
        // then on is kept (what was written before is).
        RestOfRun,
        // The stored quorlets cannot be listed: the game can not know what
        // is stored, so it makes, moves and releases none.
        StoredQuorletsUnseen,
        // A new quorlet's file is not written.
        NewQuorlet,
        // A quorlet's move to another place is not done.
        Move,
        // A release is not done: the quorlet is there at the next start.
        Release,
        // The best totals ("game.json") are not written.
        BestTotals,
        // The engine's save (the volume settings) is not written.
        VolumeSettings,
    };
    static constexpr int kCosts = 8;
    // The notice line's start for a cost; count is how many causes of it
    // are noted.
    static std::string costText(Cost cost, int count);

    // What the notice says when nothing of the run is kept.
    static constexpr const char* kEverything = "What you do in this run will not be kept";

    // Notes a failure: reason names the file and the system's reason; cost
    // is what it costs. key names the one thing it concerns (a quorlet's
    // write, the best totals' file...): a key noted before counts once, and
    // resolve takes it back. Without a key each note is a cause of its own.
    // True when it is the run's first note.
    static bool note(const std::string& reason, Cost cost = Cost::Everything, const std::string& key = {});
    // The thing of key is kept after all (a later write did it): its cause
    // leaves the notice.
    static void resolve(const std::string& key);
    // The first failure's reason, or none while everything was kept.
    static std::optional<std::string> first();
    // What the player is told, a line per cost in costText's order, each
    // with the first reason noted for it (brief: only the first line has
    // its reason, for a notice that would not fit); only the Everything line
    // when nothing is kept. None while nothing is lost.
    static std::optional<std::string> notice(bool brief = false);
    // Changes whenever the notice may have changed.
    static int revision();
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
