#include "kite/KtStatics.h"

#include "kite/KtG.h"
#include "kite/math/KtRandom.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/LogFrontEnd.h"

#include <gtest/gtest.h>

TEST(KtStatics, InitStaticsGivesTheFacadeItsDefaults) {
    kite::initStatics();
    ASSERT_TRUE(kite::KtG::random);
    ASSERT_TRUE(kite::KtG::log);
    ASSERT_TRUE(kite::LogStyle::NORMAL);
    ASSERT_TRUE(kite::LogStyle::WARNING);
    ASSERT_TRUE(kite::LogStyle::ERROR);
    int32_t seed = kite::KtG::random->initialSeed();
    EXPECT_GE(seed, 1);
    EXPECT_LE(seed, 2147483646);
}
