/*
 * Keeps a process-wide list of what could not be saved and turns it into the player's notice.
 * note() adds causes, resolve() removes them by key, and notice() groups what is left by cost.
 * Separately, refusal holds the reason for writing nothing, set by keepNothing() or by the guard
 * that keepingNothing() runs. One mutex covers this state; where guardMutex is needed as well, it
 * is taken first.
 */
#include "platform/app/StorageTrouble.h"

#include <mutex>
#include <vector>

namespace platform {

namespace {

struct Cause {
    StorageTrouble::Cost cost;
    std::string key;
    std::string reason;
};

std::mutex mutex;
std::optional<std::string> firstReason;
std::vector<Cause> causes;
std::optional<std::string> refusal;
std::function<std::optional<std::string>()> guardCheck;
bool guardStopped = false;
// Held while the guard runs, without the other: its line notes a failure.
std::mutex guardMutex;
int failures = 0;
int changes = 0;

} // namespace

std::string StorageTrouble::costText(Cost cost, int count) {
    const std::string n = std::to_string(count);
    switch (cost) {
    case Cost::Everything: return kEverything;
    case Cost::RestOfRun: return "Nothing more of this run will be kept";
    case Cost::StoredQuorletsUnseen: return "Your quorlets cannot be seen, so none can be made, placed or released";
    case Cost::NewQuorlet: return count == 1 ? "A new quorlet will not be kept" : n + " new quorlets will not be kept";
    case Cost::Move: return count == 1 ? "A quorlet's move will not be kept" : n + " moves will not be kept";
    case Cost::Release: return count == 1 ? "A release will not be kept" : n + " releases will not be kept";
    case Cost::BestTotals: return "The best totals of this run will not be kept";
    case Cost::VolumeSettings: return "The volume settings will not be kept";
    }
    return kEverything;
}

bool StorageTrouble::note(const std::string& reason, Cost cost, const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex);
    ++failures;
    ++changes;
    bool known = false;
    if (!key.empty())
        for (const Cause& cause : causes) known = known || cause.key == key;
    // A key already in the list keeps its first cost and reason, though the failure is still
    // counted above.
    if (!known) causes.push_back({cost, key, reason});
    // resolve() leaves firstReason alone, so this stays false for later notes until reset().
    if (firstReason) return false;
    firstReason = reason;
    return true;
}

void StorageTrouble::resolve(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex);
    if (std::erase_if(causes, [&key](const Cause& cause) { return cause.key == key; }) > 0) ++changes;
}

std::optional<std::string> StorageTrouble::first() {
    std::lock_guard<std::mutex> lock(mutex);
    return firstReason;
}

std::optional<std::string> StorageTrouble::notice(bool brief) {
    std::lock_guard<std::mutex> lock(mutex);
    std::string text;
    // Costs are walked in enum order, which puts Everything first, before any other line is built.
    for (int c = 0; c < kCosts; ++c) {
        const Cost cost = static_cast<Cost>(c);
        const Cause* firstOfCost = nullptr;
        int count = 0;
        for (const Cause& cause : causes) {
            if (cause.cost != cost) continue;
            if (!firstOfCost) firstOfCost = &cause;
            ++count;
        }
        if (!firstOfCost) continue;
        // With two Move causes and one BestTotals, brief gives "2 moves will not be kept: " with
        // the first move's reason, then the best totals line without one.
        const bool reason = !brief || text.empty();
        const std::string line = costText(cost, count) + (reason ? ": " + firstOfCost->reason : "");
        // Nothing is kept: what else is lost goes without saying.
        if (cost == Cost::Everything) return line;
        text += (text.empty() ? "" : "\n") + line;
    }
    if (text.empty()) return std::nullopt;
    return text;
}

int StorageTrouble::revision() {
    std::lock_guard<std::mutex> lock(mutex);
    return changes;
}

int StorageTrouble::count() {
    std::lock_guard<std::mutex> lock(mutex);
    return failures;
}

void StorageTrouble::reset() {
    std::lock_guard<std::mutex> lock(mutex);
    firstReason.reset();
    causes.clear();
    refusal.reset();
    failures = 0;
    // Raised rather than set to zero, so a caller that remembers an earlier revision still sees a
    // difference.
    ++changes;
    guardCheck = nullptr;
    guardStopped = false;
}

void StorageTrouble::keepNothing(const std::string& reason) {
    std::lock_guard<std::mutex> lock(mutex);
    refusal = reason;
    ++changes;
}

std::optional<std::string> StorageTrouble::keepingNothing() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Without a guard, or once refused, the answer needs no wait for guardMutex.
        if (refusal || !guardCheck) return refusal;
    }
    std::lock_guard<std::mutex> one(guardMutex);
    std::function<std::optional<std::string>()> check;
    {
        // Another thread's check may have stopped the run meanwhile.
        std::lock_guard<std::mutex> lock(mutex);
        if (refusal || !guardCheck) return refusal;
        check = guardCheck;
    }
    // Runs without the state mutex, because the check may call note(), which locks it. It must not
    // call keepingNothing(), stopped() or guard(): they would lock guardMutex again on the same
    // thread.
    std::optional<std::string> why = check();
    if (!why) return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex);
    // A reason that keepNothing() set while the check ran stands.
    if (!refusal) refusal = why;
    guardCheck = nullptr;
    guardStopped = true;
    return refusal;
}

void StorageTrouble::guard(std::function<std::optional<std::string>()> check) {
    // Waits for a running check to finish, so once this returns the old check is no longer in use
    // and what it refers to may go.
    std::lock_guard<std::mutex> one(guardMutex);
    std::lock_guard<std::mutex> lock(mutex);
    guardCheck = std::move(check);
}

bool StorageTrouble::stopped() {
    // Called for its effect: the guard is asked now, so the flag read below is current. A refusal
    // from keepNothing() alone leaves that flag false.
    keepingNothing();
    std::lock_guard<std::mutex> lock(mutex);
    return guardStopped;
}

} // namespace platform
