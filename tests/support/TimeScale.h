#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace testing_support {

// The suite's one time scale. Every wall-clock wait in a test (a child's end,
// a window to appear, a frame, a file) takes its deadline from here, so that a
// busy or slow machine makes the tests wait longer, never fail: the verdict
// comes from what the program does. A test states base times, the times a
// quiet machine's plain build needs with room to spare; the support classes
// (ChildProcess, XClient, XDisplay) scale what they are given themselves.
//
// The factor is 1 in the plain build and QB_TEST_SANITISED_SCALE (set in
// CMakeLists.txt, which gives ctest's own limits the same factor) in the
// sanitised one; QB_TEST_TIME_SCALE (a number of at least 1, such as 3 or
// 2.5) multiplies it further, up to 1000 (more is 1000, with a warning).
double timeScale();
// The factors it is made of: the sanitised build's, and what a text such as
// QB_TEST_TIME_SCALE's gives (1 for none, or for anything but a number of at
// least 1; at most 1000, more counts as 1000; three decimals count).
double sanitisedTimeScale();
double askedTimeScale(const char* text);

// The base time of a wait for a step the test does not check (a window to
// open, a child to get to the step under test) and of a check for a hang,
// which lasts for ever: a minute, so that a loaded machine never decides the
// verdict. Only the step that can hang is bounded, from when it starts.
constexpr int kGenerousMs = 60000;

// base × timeScale(), at least 1 ms.
std::chrono::milliseconds scaled(std::chrono::milliseconds base);
int scaledMs(int baseMs);

// The deadline of a wait that starts now. Every wall-clock wait takes its
// deadline here, so a test that fails after one is told the load (below).
std::chrono::steady_clock::time_point deadlineIn(std::chrono::milliseconds base);

// What a failure after a wait says: the load average over the last minute
// against the cores this process may run on, the time scale in force and how
// to raise it (QB_TEST_TIME_SCALE).
std::string loadNote();
// Called where a wait of base ran to its deadline without what it waited for
// (waitUntil, ChildProcess, XClient, XDisplay, FifoGuard do it): when the test
// then fails, its failure is followed by loadNote() and the waits that ran
// out. A failure of a test that only took deadlines gets loadNote() too.
void noteWaitRanOut(std::chrono::milliseconds base);

// Asks done() until it holds, pausing `pause` between the tries, for at most
// base × timeScale(); done() is asked once more at the deadline. True when it
// held.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds base,
               std::chrono::milliseconds pause = std::chrono::milliseconds(10));

// Sleeps base × timeScale(): for a change the test cannot see from outside
// (a program's fade to end), where a wait on a condition is not possible.
void sleepScaled(std::chrono::milliseconds base);

// True in the build with AddressSanitizer and UndefinedBehaviorSanitizer.
bool sanitisedBuild();

// How many rounds a repeating test runs: all of them in the plain build, a
// smaller number under the sanitisers, which check the same code per round.
int rounds(int full, int sanitised);

} // namespace testing_support
