// The tests' waits and ctest's limits (tests/TimeScale.cmake) read
// QB_TEST_TIME_SCALE alike, so that the two cannot give different factors.

#include "support/ChildProcess.h"
#include "support/TimeScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(TimeScaleTest, TheWaitsAndCtestsLimitsReadTheAskedScaleAlike) {
    for (const char* text : {"", "1", "2", "2.5", "1.05", "1.0005", "007.125", "1000", "100000", "0.5", "0", "abc",
                             "3.", ".5", "-2", "1e3", " 2", "2 "}) {
        testing_support::ChildProcess cmake(
            QB_CMAKE_COMMAND, {"-DQB_TIMEOUT_BASE=1000", "-P", std::string(QB_SOURCE_DIR) + "/tests/TimeScale.cmake"},
            {{"QB_TEST_TIME_SCALE", text}});
        ASSERT_EQ(cmake.wait(), 0) << cmake.err();
        // 1000 s scaled: the scale in thousandths.
        EXPECT_EQ(cmake.out(), std::to_string(std::lround(testing_support::askedTimeScale(text) * 1000)) + "\n")
            << "QB_TEST_TIME_SCALE=\"" << text << "\"";
    }
}

} // namespace
