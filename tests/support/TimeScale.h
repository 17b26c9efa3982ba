#pragma once

#include <chrono>

namespace testing_support {

// The suite's one time scale. Every wall-clock wait in a test (a child's end,
// a window to appear, a frame, a file) takes its deadline from here, so that a
// busy or slow machine makes the tests wait longer, never fail: the verdict
// comes from what the program does.
//
// The factor is 1 in the plain build, larger in the sanitised build (its code
// runs several times slower), and QB_TEST_TIME_SCALE multiplies it further.
double timeScale();

// base × timeScale(), at least 1 ms.
std::chrono::milliseconds scaled(std::chrono::milliseconds base);
int scaledMs(int baseMs);

// The deadline of a wait that starts now.
std::chrono::steady_clock::time_point deadlineIn(std::chrono::milliseconds base);

// True in the build with AddressSanitizer and UndefinedBehaviorSanitizer.
bool sanitisedBuild();

// How many rounds a repeating test runs: all of them in the plain build, a
// smaller number under the sanitisers, which check the same code per round.
int rounds(int full, int sanitised);

} // namespace testing_support
