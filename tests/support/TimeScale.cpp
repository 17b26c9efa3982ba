#include "support/TimeScale.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#ifndef QB_TEST_SANITISED_SCALE
#error "QB_TEST_SANITISED_SCALE comes from CMakeLists.txt, beside ctest's limits"
#endif

namespace testing_support {

namespace {

constexpr bool kSanitised =
#if defined(QB_SANITIZED)
    true;
#else
    false;
#endif

// QB_TEST_TIME_SCALE in thousandths: digits with an optional fraction, read
// as tests/TimeScale.cmake reads it for ctest's limits (three decimals), not
// yet capped (past 9999, 10000); -1 for anything else.
long parseMilli(const std::string& s) {
    const size_t dot = s.find('.');
    const std::string whole = s.substr(0, dot), fraction = dot == std::string::npos ? "" : s.substr(dot + 1);
    const auto digits = [](const std::string& part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.empty() || !digits(whole) || !digits(fraction) || (dot != std::string::npos && fraction.empty()))
        return -1;
    const std::string significant = whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
    // Past 9999 it is past the cap anyway.
    long milli = significant.size() > 4 ? 10000000 : (significant.empty() ? 0 : std::stol(significant)) * 1000;
    milli += std::stol((fraction + "000").substr(0, 3));
    return milli;
}

constexpr long kMostMilli = 1000000;

// What QB_TEST_TIME_SCALE's text gives, in thousandths.
long askedMilli(const char* text) {
    if (!text || !*text) return 1000;
    const long milli = parseMilli(text);
    // A smaller scale would turn a slow machine's pass into a failure.
    return milli < 1000 ? 1000 : std::min(milli, kMostMilli);
}

// The whole factor in thousandths.
long long scaleMilli() {
    static const long long milli = [] {
        static_assert(QB_TEST_SANITISED_SCALE >= 1, "a whole number of at least 1");
        const char* text = std::getenv("QB_TEST_TIME_SCALE");
        if (text && *text && parseMilli(text) < 1000)
            std::fprintf(stderr, "QB_TEST_TIME_SCALE=%s is not a number of at least 1; the scale stays 1\n", text);
        else if (text && parseMilli(text) > kMostMilli)
            std::fprintf(stderr, "QB_TEST_TIME_SCALE=%s is more than 1000; the scale is 1000\n", text);
        return (kSanitised ? QB_TEST_SANITISED_SCALE : 1LL) * askedMilli(text);
    }();
    return milli;
}

} // namespace

bool sanitisedBuild() { return kSanitised; }

double sanitisedTimeScale() { return QB_TEST_SANITISED_SCALE; }

double askedTimeScale(const char* text) { return static_cast<double>(askedMilli(text)) / 1000.0; }

double timeScale() { return static_cast<double>(scaleMilli()) / 1000.0; }

std::chrono::milliseconds scaled(std::chrono::milliseconds base) {
    // In whole numbers, as ctest's limits are worked out.
    const long long ms = (static_cast<long long>(base.count()) * scaleMilli() + 999) / 1000;
    return std::chrono::milliseconds(std::max<long long>(1, ms));
}

int scaledMs(int baseMs) {
    return static_cast<int>(std::min<long long>(scaled(std::chrono::milliseconds(baseMs)).count(), 1LL << 30));
}

std::chrono::steady_clock::time_point deadlineIn(std::chrono::milliseconds base) {
    return std::chrono::steady_clock::now() + scaled(base);
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds base, std::chrono::milliseconds pause) {
    const auto deadline = deadlineIn(base);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(pause);
    }
    return done();
}

void sleepScaled(std::chrono::milliseconds base) { std::this_thread::sleep_for(scaled(base)); }

int rounds(int full, int sanitised) { return sanitisedBuild() ? std::min(full, sanitised) : full; }

} // namespace testing_support
