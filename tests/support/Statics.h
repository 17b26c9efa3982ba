#pragma once

#include <gtest/gtest.h>

namespace testing_support {

// The engine's statics and then the platform's, put back as a fresh process
// has them (kite::resetStatics, platform::resetStatics).
void resetStatics();

// A test that starts and ends with that reset.
class FreshStaticsTest : public ::testing::Test {
protected:
    void SetUp() override { resetStatics(); }
    void TearDown() override { resetStatics(); }
};

} // namespace testing_support
