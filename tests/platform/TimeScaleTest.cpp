// The tests' waits and ctest's limits (tests/TimeScale.cmake) read
// QB_TEST_TIME_SCALE alike, so that the two cannot give different factors.

#include "support/ChildProcess.h"
#include "support/TimeScale.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <unistd.h>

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

TEST(TimeScaleTest, TheScaleIsWithinItsBounds) {
    EXPECT_GE(testing_support::timeScale(), 1.0);
    EXPECT_LE(testing_support::timeScale(), 1000.0 * testing_support::sanitisedTimeScale());
}

// What the scale becomes is said on stderr when it is not what was asked:
// not a number of at least 1, or above the cap.
TEST(TimeScaleTest, AScaleThatIsNotTakenAsAskedIsSaidSo) {
    char self[PATH_MAX] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    struct Case {
        const char* text;
        const char* said;  // null: nothing
    };
    for (const Case& c : {Case{"5000", "QB_TEST_TIME_SCALE=5000 is more than 1000; the scale is 1000"},
                          Case{"1000.5", "QB_TEST_TIME_SCALE=1000.5 is more than 1000; the scale is 1000"},
                          Case{"abc", "QB_TEST_TIME_SCALE=abc is not a number of at least 1; the scale stays 1"},
                          Case{"1000", nullptr}, Case{"2.5", nullptr}}) {
        testing_support::ChildProcess run(self, {"--gtest_filter=TimeScaleTest.TheScaleIsWithinItsBounds"},
                                          {{"QB_TEST_TIME_SCALE", c.text}});
        ASSERT_EQ(run.wait(), 0) << run.out() << run.err();
        if (c.said) {
            EXPECT_NE(run.err().find(c.said), std::string::npos) << c.text << ": " << run.err();
        } else {
            EXPECT_EQ(run.err().find("QB_TEST_TIME_SCALE"), std::string::npos) << c.text << ": " << run.err();
        }
    }
}

} // namespace
