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

// The error's text may hold a file's name: on stderr it is one line, with no
// byte a terminal obeys (U+009B is ESC [ in one character).
TEST(FatalError, TheTextOnStderrIsOneLineWithNoControlByte) {
    testing::internal::CaptureStderr();
    platform::runGuarded([]() -> int {
        throw std::runtime_error("Could not read /saves/a\xc2\x9b""2J\n[ERROR] forged\x1b[0m");
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Error: Could not read /saves/a\\xc2\\x9b2J\\x0a[ERROR] forged\\x1b[0m\n");
}

TEST(FatalError, NormalExitCodePassesThrough) {
    EXPECT_EQ(platform::runGuarded([] { return 3; }), 3);
}

TEST(FatalError, NoMessageBoxInHeadlessRuns) {
    // The test environment is headless and opts out; a box would block CI.
    EXPECT_FALSE(platform::canShowMessageBox());
}
