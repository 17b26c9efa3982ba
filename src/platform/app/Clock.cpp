/*
 * Gives steady_clock's time as a nanosecond count from an unspecified start, so only differences
 * matter.
 */
#include "platform/app/Clock.h"

#include <chrono>

namespace platform {

std::int64_t SteadyClock::nowNanos() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace platform
