#include "platform/app/FatalError.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(FatalError, EscapingErrorGivesExitCode255AndPrintsText) {
    testing::internal::CaptureStderr();
    int code = platform::runGuarded([]() -> int { throw std::runtime_error("CDB content is null"); });
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 255);
    EXPECT_NE(err.find("CDB content is null"), std::string::npos);
}

TEST(FatalError, NormalExitCodePassesThrough) {
    EXPECT_EQ(platform::runGuarded([] { return 3; }), 3);
}

TEST(FatalError, NoMessageBoxInHeadlessRuns) {
    // The test environment is headless and opts out; a box would block CI.
    EXPECT_FALSE(platform::canShowMessageBox());
}
