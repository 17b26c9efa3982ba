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
int failures = 0;
int changes = 0;

} // namespace

std::string StorageTrouble::costText(Cost cost, int count) {
    const std::string n = std::to_string(count);
    switch (cost) {
    case Cost::Everything: return kEverything;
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
    if (!known) causes.push_back({cost, key, reason});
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
    ++changes;
}

void StorageTrouble::keepNothing(const std::string& reason) {
    std::lock_guard<std::mutex> lock(mutex);
    refusal = reason;
    ++changes;
}

std::optional<std::string> StorageTrouble::keepingNothing() {
    std::lock_guard<std::mutex> lock(mutex);
    return refusal;
}

} // namespace platform
