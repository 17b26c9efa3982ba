#include "support/TimeScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace testing_support {

namespace {

// The sanitised build runs the game's code four to eight times slower.
constexpr double kSanitisedFactor = 6.0;

double askedScale() {
    const char* text = std::getenv("QB_TEST_TIME_SCALE");
    if (!text || !*text) return 1.0;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // Only ever raises the wait: a scale below 1 would turn a slow machine's
    // pass into a failure.
    if (end == text || *end || !std::isfinite(v) || v < 1.0) return 1.0;
    return std::min(v, 1000.0);
}

} // namespace

bool sanitisedBuild() {
#if defined(QB_SANITIZED)
    return true;
#else
    return false;
#endif
}

double timeScale() {
    static const double scale = (sanitisedBuild() ? kSanitisedFactor : 1.0) * askedScale();
    return scale;
}

std::chrono::milliseconds scaled(std::chrono::milliseconds base) {
    const double ms = std::ceil(static_cast<double>(base.count()) * timeScale());
    return std::chrono::milliseconds(std::max<long long>(1, static_cast<long long>(ms)));
}

int scaledMs(int baseMs) {
    return static_cast<int>(std::min<long long>(scaled(std::chrono::milliseconds(baseMs)).count(), 1LL << 30));
}

std::chrono::steady_clock::time_point deadlineIn(std::chrono::milliseconds base) {
    return std::chrono::steady_clock::now() + scaled(base);
}

int rounds(int full, int sanitised) { return sanitisedBuild() ? std::min(full, sanitised) : full; }

} // namespace testing_support
