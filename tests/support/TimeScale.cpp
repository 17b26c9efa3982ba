#include "support/TimeScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sched.h>
#include <string>
#include <thread>
#include <vector>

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

int coresForThisProcess() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// A number as a person writes it: at most `places` decimals, no trailing zeros.
std::string number(double value, int places) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
    std::string text = buffer;
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

// The waits of the test that runs: whether it took a deadline, and the base
// times of those that ran out. A failure then says the load, once per test.
// The listener starts the record afresh with each test; it is added at the
// first wait, in a test whose record is fresh anyway.
struct Waits {
    std::mutex mutex;
    bool tookDeadline = false;
    std::vector<long long> ranOutMs;
    bool told = false;
    std::size_t toldRanOut = 0;  // of ranOutMs, already named in a note
};

Waits& waits() {
    static Waits w;
    return w;
}

// GoogleTest calls OnTestPartResult holding its own lock: nothing here may
// ask it anything (such as the current test).
class LoadNoteListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        Waits& w = waits();
        std::lock_guard<std::mutex> lock(w.mutex);
        w.tookDeadline = false;
        w.ranOutMs.clear();
        w.told = false;
        w.toldRanOut = 0;
    }
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (!result.failed()) return;
        std::string ranOut;
        {
            Waits& w = waits();
            std::lock_guard<std::mutex> lock(w.mutex);
            // Once, and again for each wait that ran out since.
            if (!w.tookDeadline || (w.told && w.toldRanOut == w.ranOutMs.size())) return;
            w.told = true;
            for (std::size_t i = w.toldRanOut; i < w.ranOutMs.size(); ++i)
                ranOut += (ranOut.empty() ? "" : ", ") +
                          number(static_cast<double>(scaled(std::chrono::milliseconds(w.ranOutMs[i])).count()) / 1000, 3) +
                          " s (a base of " + number(static_cast<double>(w.ranOutMs[i]) / 1000, 3) + " s)";
            w.toldRanOut = w.ranOutMs.size();
        }
        std::string text = "Note: this test waits on the wall clock. ";
        if (!ranOut.empty()) text += "Waits that ran out before this failure: " + ranOut + ". ";
        std::printf("%s%s\n", text.c_str(), loadNote().c_str());
        std::fflush(stdout);
    }
};

// Once, at the first wait: test programs that never wait hear nothing.
void listenForFailures() {
    // A static's initialiser rather than std::call_once, whose callable runs
    // inside pthread_once, which no exception may cross.
    static const bool listening = [] {
        ::testing::UnitTest::GetInstance()->listeners().Append(new LoadNoteListener);
        return true;
    }();
    (void)listening;
}

} // namespace

std::string loadNote() {
    const int cores = coresForThisProcess();
    const unsigned online = std::max(1u, std::thread::hardware_concurrency());
    double load[1] = {0};
    const bool known = ::getloadavg(load, 1) == 1;
    const double perCore = known ? load[0] / cores : 0;
    std::string text;
    if (known)
        text = "The load average over the last minute is " + number(load[0], 1) + " on " + std::to_string(cores) +
               " cores";
    else
        text = "The load average could not be read; there are " + std::to_string(cores) + " cores";
    if (static_cast<unsigned>(cores) != online) text += " (of the machine's " + std::to_string(online) + ")";
    if (known) text += ", " + number(perCore, 1) + " per core";
    const char* asked = std::getenv("QB_TEST_TIME_SCALE");
    text += ". Waits and ctest's limits are on a time scale of " + number(timeScale(), 3);
    if (kSanitised) text += " (this sanitised build's " + std::to_string(QB_TEST_SANITISED_SCALE) + " times QB_TEST_TIME_SCALE)";
    text += "; QB_TEST_TIME_SCALE is " + (asked && *asked ? "\"" + std::string(asked) + "\"" : std::string("unset")) + ".";
    // Past one runnable task per core each gets less than a core.
    const long raised = std::max(2L, std::lround(std::ceil(askedTimeScale(asked) * std::max(1.0, perCore))));
    text += " If the machine was too busy for a wait, run again with QB_TEST_TIME_SCALE=" + std::to_string(raised) +
            ", which multiplies every wait and limit by " + std::to_string(raised) + ".";
    return text;
}

void noteWaitRanOut(std::chrono::milliseconds base) {
    listenForFailures();
    Waits& w = waits();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.tookDeadline = true;
    w.ranOutMs.push_back(base.count());
}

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
    listenForFailures();
    {
        Waits& w = waits();
        std::lock_guard<std::mutex> lock(w.mutex);
        w.tookDeadline = true;
    }
    return std::chrono::steady_clock::now() + scaled(base);
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds base, std::chrono::milliseconds pause) {
    const auto deadline = deadlineIn(base);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(pause);
    }
    if (done()) return true;
    noteWaitRanOut(base);
    return false;
}

void sleepScaled(std::chrono::milliseconds base) { std::this_thread::sleep_for(scaled(base)); }

int rounds(int full, int sanitised) { return sanitisedBuild() ? std::min(full, sanitised) : full; }

} // namespace testing_support
