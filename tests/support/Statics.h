#pragma once

#include "platform/app/PlatformStatics.h"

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

// A platform test that starts and ends with the platform's reset alone.
class FreshPlatformTest : public ::testing::Test {
protected:
    void SetUp() override { platform::resetStatics(); }
    void TearDown() override { platform::resetStatics(); }
};

} // namespace testing_support
