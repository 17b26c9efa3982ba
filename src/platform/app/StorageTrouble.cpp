#include "platform/app/StorageTrouble.h"

#include <mutex>

namespace platform {

namespace {

std::mutex mutex;
std::optional<std::string> firstReason;
int failures = 0;

} // namespace

bool StorageTrouble::note(const std::string& reason) {
    std::lock_guard<std::mutex> lock(mutex);
    ++failures;
    if (firstReason) return false;
    firstReason = reason;
    return true;
}

std::optional<std::string> StorageTrouble::first() {
    std::lock_guard<std::mutex> lock(mutex);
    return firstReason;
}

int StorageTrouble::count() {
    std::lock_guard<std::mutex> lock(mutex);
    return failures;
}

void StorageTrouble::reset() {
    std::lock_guard<std::mutex> lock(mutex);
    firstReason.reset();
    failures = 0;
}

std::string StorageTrouble::notice(const std::string& reason) {
    return "What you do in this run will not be kept: " + reason;
}

} // namespace platform
