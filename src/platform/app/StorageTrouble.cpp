#include "platform/app/StorageTrouble.h"

#include <mutex>

namespace platform {

namespace {

std::mutex mutex;
std::optional<std::string> firstReason;
std::string firstLoss;
std::optional<std::string> refusal;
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
}

void StorageTrouble::keepNothing(const std::string& reason) {
    std::lock_guard<std::mutex> lock(mutex);
    refusal = reason;
}

std::optional<std::string> StorageTrouble::keepingNothing() {
    std::lock_guard<std::mutex> lock(mutex);
    return refusal;
}

} // namespace platform
