#include "platform/app/StorageTrouble.h"

#include <mutex>

namespace platform {

namespace {

std::mutex mutex;
std::optional<std::string> firstReason;
std::string firstLoss;
std::optional<std::string> refusal;
std::function<std::optional<std::string>()> guardCheck;
bool guardStopped = false;
// Held while the guard runs, without the other: its line notes a failure.
std::mutex guardMutex;
int failures = 0;

} // namespace

bool StorageTrouble::note(const std::string& reason, const std::string& lost) {
    std::lock_guard<std::mutex> lock(mutex);
    ++failures;
    if (firstReason) return false;
    firstReason = reason;
    firstLoss = lost;
    return true;
}

std::optional<std::string> StorageTrouble::first() {
    std::lock_guard<std::mutex> lock(mutex);
    return firstReason;
}

std::optional<std::string> StorageTrouble::notice() {
    std::lock_guard<std::mutex> lock(mutex);
    if (!firstReason) return std::nullopt;
    return firstLoss + ": " + *firstReason;
}

int StorageTrouble::count() {
    std::lock_guard<std::mutex> lock(mutex);
    return failures;
}

void StorageTrouble::reset() {
    std::lock_guard<std::mutex> lock(mutex);
    firstReason.reset();
    firstLoss.clear();
    refusal.reset();
    failures = 0;
    guardCheck = nullptr;
    guardStopped = false;
}

void StorageTrouble::keepNothing(const std::string& reason) {
    std::lock_guard<std::mutex> lock(mutex);
    refusal = reason;
}

std::optional<std::string> StorageTrouble::keepingNothing() {
    {
        std::lock_guard<std::mutex> lock(mutex);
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
    std::optional<std::string> why = check();
    if (!why) return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex);
    if (!refusal) refusal = why;
    guardCheck = nullptr;
    guardStopped = true;
    return refusal;
}

void StorageTrouble::guard(std::function<std::optional<std::string>()> check) {
    std::lock_guard<std::mutex> one(guardMutex);
    std::lock_guard<std::mutex> lock(mutex);
    guardCheck = std::move(check);
}

bool StorageTrouble::stopped() {
    keepingNothing();
    std::lock_guard<std::mutex> lock(mutex);
    return guardStopped;
}

} // namespace platform
