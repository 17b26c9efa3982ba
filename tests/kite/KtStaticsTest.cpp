/*
 * Checks that resetting the engine's global state gives the same defaults whatever ran before. One
 * test looks at a fresh set-up, one spoils the statics through dirtyEveryStatic() and expects
 * resetStatics() to restore them, and one spoils them again and calls KtG::reset().
 * expectFreshTiming() holds the values the two resets share, so both are measured against one
 * list. The statics live as long as the process, so the tests reset them before relying on them.
 */
#include "kite/KtStatics.h"

#include "kite/KtBasic.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtObject.h"
#include "kite/KtSprite.h"
#include "kite/addons/transition/KtTransitionableState.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/tile/KtDrawBaseItem.h"
#include "kite/graphics/tile/KtDrawQuadsItem.h"
#include "kite/graphics/tile/KtDrawTrianglesItem.h"
#include "kite/math/KtRandom.h"
#include "kite/math/KtRect.h"
#include "kite/system/KtAssets.h"
#include "kite/system/KtSplash.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/tweens/KtTween.h"
#include "kite/tweens/KtTweenManager.h"
#include "kite/util/KtTimer.h"
#include "kite/util/KtTimerManager.h"
#include "kite/util/_KtSave/KtSharedObject.h"
#include "support/EngineSaveSandbox.h"

#include <gtest/gtest.h>

TEST(KtStatics, InitStaticsGivesTheFacadeItsDefaults) {
    kite::resetStatics();
    // Asserted rather than expected, because random is dereferenced further down.
    ASSERT_TRUE(kite::KtG::random);
    ASSERT_TRUE(kite::KtG::log);
    ASSERT_TRUE(kite::LogStyle::NORMAL);
    ASSERT_TRUE(kite::LogStyle::WARNING);
    ASSERT_TRUE(kite::LogStyle::ERROR);
    // The seed must lie in 1 to 2^31 - 2, which rules out both 0 and the largest int32_t.
    int32_t seed = kite::KtG::random->initialSeed();
    EXPECT_GE(seed, 1);
    EXPECT_LE(seed, 2147483646);
}

namespace {

using kite::KtCamera;
using kite::KtG;

// What a run leaves behind, set by hand: the one place outside the engine
// that touches these statics, to prove the reset restores each.
void dirtyEveryStatic() {
    // A static added to the reset needs a line here with a value unlike its default, and a check
    // in the test below; otherwise the reset could miss it unnoticed.
    KtG::timeScale = 3;
    KtG::animationTimeScale = 2;
    KtG::elapsed = 0.5;
    KtG::maxElapsed = 1;
    KtG::autoPause = false;
    KtG::fixedTimestep = false;
    KtG::worldDivisions = 2;
    // Changed in place through the existing rectangle, so keeping the same object is not enough:
    // its contents have to be restored too.
    KtG::worldBounds->width = 3;
    // This width also matters to the last test, where KtG::reset() derives the world bounds from
    // it.
    KtG::width = 640;
    KtG::height = 360;
    KtG::renderMethod = KtG::RenderMethod::DRAW_TILES;
    KtG::renderTile = true;
    KtG::renderBlit = false;
    KtG::camera = std::make_shared<KtCamera>();
    // A list of its own, not the camera front end's, so the reset has to link the two again and
    // not merely empty this one.
    KtCamera::_defaultCameras = std::make_shared<kite::KtCameraList>(kite::KtCameraList{KtG::camera});
    KtCamera::defaultZoom = 2;
    kite::KtObject::defaultPixelPerfectPosition = true;
    kite::KtSprite::defaultAntialiasing = true;
    kite::KtGraphic::defaultPersist = true;
    kite::KtDrawBaseItem::drawCalls = 7;
    kite::KtTween::globalManager = kite::make<kite::KtTweenManager>();
    kite::KtTimer::globalManager = kite::make<kite::KtTimerManager>();
    kite::KtSplash::muted = true;
    kite::KtTransitionableState::skipNextTransIn = true;
    kite::KtBasic::idEnumerator = 41;
    // Both heads get a real item, so a reset that skipped them would leave a non-null pointer
    // behind.
    KtCamera::_storageTilesHead = kite::KtDrawQuadsItem::create();
    KtCamera::_storageTrianglesHead = kite::KtDrawTrianglesItem::create();
    // Empty lambdas are enough: a std::function that holds one converts to true, and the reset has
    // to bring it back to false.
    kite::KtSharedObject::beforeExitFlush = [] {};
    kite::KtSharedObject::writeFailureHook = [](const std::string&) {};
    kite::KtAssets::defaultSoundExtension = "wav";
    kite::KtAssets::FONT_DEFAULT = "Other";
    kite::KtAssets::FONT_DEBUGGER = "Other";
}

// The timing values both resets give.
void expectFreshTiming() {
    EXPECT_DOUBLE_EQ(KtG::timeScale, 1);
    EXPECT_DOUBLE_EQ(KtG::animationTimeScale, 1);
    EXPECT_DOUBLE_EQ(KtG::elapsed, 0);
    EXPECT_DOUBLE_EQ(KtG::maxElapsed, 0.1);
    EXPECT_TRUE(KtG::autoPause);
    EXPECT_TRUE(KtG::fixedTimestep);
    EXPECT_EQ(KtG::worldDivisions, 6);
}

} // namespace

TEST(KtStatics, ResetStaticsPutsBackWhatARunChanged) {
    testing_support::EngineSaveSandbox save;
    kite::resetStatics();
    // The old handles are kept so that the checks after the reset can tell a new log, camera front
    // end or save from the earlier one.
    auto oldLog = KtG::log;
    auto oldCameras = KtG::cameras;
    auto open = kite::KtSharedObject::getLocal(std::string("open"));
    dirtyEveryStatic();

    kite::resetStatics();
    expectFreshTiming();
    EXPECT_EQ(KtG::worldBounds->width, 0);
    EXPECT_EQ(KtG::width, 0);
    EXPECT_EQ(KtG::height, 0);
    // Having no method is a state of its own, distinct from holding one of the enum's values.
    EXPECT_FALSE(KtG::renderMethod.has_value());
    EXPECT_FALSE(KtG::renderTile);
    EXPECT_FALSE(KtG::renderBlit);
    EXPECT_EQ(KtG::game, nullptr);
    EXPECT_EQ(KtG::camera, nullptr);
    EXPECT_NE(KtG::log, oldLog);
    ASSERT_NE(KtG::cameras, oldCameras);
    // Objects without cameras of their own draw to the new front end's (empty) defaults.
    EXPECT_EQ(KtCamera::_defaultCameras, KtG::cameras->defaults);
    EXPECT_TRUE(KtCamera::_defaultCameras->empty());
    EXPECT_DOUBLE_EQ(KtCamera::defaultZoom, 1);
    EXPECT_FALSE(kite::KtObject::defaultPixelPerfectPosition);
    EXPECT_FALSE(kite::KtSprite::defaultAntialiasing);
    EXPECT_FALSE(kite::KtGraphic::defaultPersist);
    EXPECT_EQ(kite::KtDrawBaseItem::drawCalls, 0);
    EXPECT_EQ(kite::KtTween::globalManager, nullptr);
    EXPECT_EQ(kite::KtTimer::globalManager, nullptr);
    EXPECT_FALSE(kite::KtSplash::muted);
    EXPECT_FALSE(kite::KtTransitionableState::skipNextTransIn);
    EXPECT_EQ(kite::KtBasic::idEnumerator, 0);
    EXPECT_EQ(KtCamera::_storageTilesHead, nullptr);
    EXPECT_EQ(KtCamera::_storageTrianglesHead, nullptr);
    EXPECT_FALSE(kite::KtSharedObject::beforeExitFlush);
    EXPECT_FALSE(kite::KtSharedObject::writeFailureHook);
    EXPECT_EQ(kite::KtAssets::defaultSoundExtension, "ogg");
    EXPECT_EQ(kite::KtAssets::FONT_DEFAULT, "Kite Pixel");
    EXPECT_EQ(kite::KtAssets::FONT_DEBUGGER, "Kite Sans");
    // The save registry is empty: the same name opens a new object.
    EXPECT_NE(kite::KtSharedObject::getLocal(std::string("open")), open);
}

// The game's reset and the statics' reset give the timing values the same defaults.
TEST(KtStatics, TheGamesResetGivesTheSameTimingDefaults) {
    kite::resetStatics();
    dirtyEveryStatic();
    KtG::reset();
    expectFreshTiming();
    // The width of 640 set above survives this reset, and a margin of 10 is laid around it: x
    // starts at -10 and the width is 640 + 2 x 10 = 660.
    EXPECT_EQ(KtG::worldBounds->x, -10);
    EXPECT_EQ(KtG::worldBounds->width, 640 + 20);
    // The full reset cleans up for the tests that follow, whatever KtG::reset() leaves as
    // dirtyEveryStatic() set it.
    kite::resetStatics();
}
