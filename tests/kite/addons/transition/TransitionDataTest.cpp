/*
 * These tests pin down the parts that the concrete transitions build on: the data record, the base
 * effect and the substate that holds an effect. Each test runs inside a small offscreen game,
 * because default regions, timers and steps all come from the running engine. An effect is given a
 * callback and started, then delayThenFinish hands its end to a timer, and the callback runs when
 * a later engine step completes that timer. The tests therefore step the game between cause and
 * check. Destroying a record, effect or transition must drop its callbacks and any pending finish.
 */
#include "kite/addons/transition/TransitionData.h"

#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/addons/AddonTestSupport.h"
#include "kite/addons/transition/Transition.h"
#include "kite/addons/transition/TransitionFade.h"
#include "kite/addons/transition/TransitionTiles.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/util/KtTimer.h"
#include "kite/util/KtTimerManager.h"
#include "support/OffscreenGame.h"

#include <gtest/gtest.h>

using kite::Transition;
using kite::TransitionData;
using kite::TransitionEffect;
using kite::TransitionStatus;
using testing_support::OffscreenGame;

namespace {

class TransitionBaseTest : public ::testing::Test {
protected:
    // Built before each test body, so the engine is up when the test makes its first record. Its
    // 320 x 180 canvas is also the size expected of a default region.
    OffscreenGame run{320, 180, "software", addon_test::emptyState};
};

} // namespace

TEST_F(TransitionBaseTest, DataDefaultsToAWhiteFadeOfOneSecondOverTheCanvas) {
    auto data = kite::make<TransitionData>();
    EXPECT_EQ(data->type, "fade");
    EXPECT_EQ(data->color, 0xFFFFFFFFu);
    EXPECT_EQ(data->duration, 1.0);
    ASSERT_TRUE(data->direction);
    EXPECT_EQ(data->direction->get_x(), 0);
    EXPECT_EQ(data->direction->get_y(), 0);
    // Tile data stays unset here even though the record could later be used for tiles.
    EXPECT_FALSE(data->tileData);
    ASSERT_TRUE(data->tweenOptions);
    EXPECT_FALSE(data->tweenOptions->onComplete);
    EXPECT_FALSE(data->tweenOptions->ease);
    EXPECT_FALSE(data->tweenOptions->type);
    ASSERT_TRUE(data->region);
    EXPECT_EQ(data->region->x, 0);
    EXPECT_EQ(data->region->y, 0);
    EXPECT_EQ(data->region->width, 320);
    EXPECT_EQ(data->region->height, 180);

    // A colour of 0 is kept: fully transparent is not "no colour".
    auto clear = kite::make<TransitionData>("tiles", 0u, 0.5);
    EXPECT_EQ(clear->type, "tiles");
    EXPECT_EQ(clear->color, 0u);
    EXPECT_EQ(clear->duration, 0.5);
    EXPECT_FALSE(clear->tileData) << "filled in only when a tile transition is built";

    // Given objects are the caller's, held as they are.
    kite::KtPoint direction(1, -1);
    // Both objects live on the stack and are passed by address, so they must outlive the record's
    // use of them, and destroy may only forget the pointers.
    kite::KtRect region(10, 20, 30, 40);
    auto given = kite::make<TransitionData>(std::nullopt, 0xFF102030u, 2.0, &direction,
                                            kite::TransitionTileData{std::nullopt, 16, 8, 12}, &region);
    // An empty optional as type falls back to the same default as no argument.
    EXPECT_EQ(given->type, "fade");
    EXPECT_EQ(given->direction, &direction);
    EXPECT_EQ(given->region, &region);
    EXPECT_EQ(given->tileData->width, 16);
    EXPECT_EQ(given->tileData->frameRate, 12);

    given->tweenOptions->ease = [](double t) { return t; };
    given->tweenOptions->onComplete = [](kite::KtTween&) {};
    // A second reference keeps the options alive past destroy, showing that the callbacks are
    // cleared inside the options object and not just unlinked from the record.
    auto options = given->tweenOptions;
    given->destroy();
    EXPECT_FALSE(given->tileData);
    EXPECT_EQ(given->direction, nullptr);
    EXPECT_EQ(given->region, nullptr);
    EXPECT_EQ(given->tweenOptions, nullptr);
    EXPECT_FALSE(options->ease);
    EXPECT_FALSE(options->onComplete);
}

TEST_F(TransitionBaseTest, EffectEndsThroughATimerInTheNextStepAndOnlyOnce) {
    auto data = kite::make<TransitionData>();
    auto effect = kite::make<TransitionEffect>(data);
    EXPECT_FALSE(effect->finished);
    EXPECT_FALSE(effect->_started);
    EXPECT_EQ(effect->_finalDelayTime, 0);
    EXPECT_EQ(effect->_data, data);
    // The end status is the state the screen is left in: IN ends covered (FULL), OUT ends
    // uncovered (EMPTY). A second start simply overwrites it.
    effect->start(TransitionStatus::IN);
    EXPECT_TRUE(effect->_started);
    EXPECT_EQ(effect->_endStatus, TransitionStatus::FULL);
    effect->start(TransitionStatus::OUT);
    EXPECT_EQ(effect->_endStatus, TransitionStatus::EMPTY);

    int calls = 0;
    effect->finishCallback = [&] {
        ++calls;
        EXPECT_FALSE(effect->finishCallback) << "forgotten before it is called";
    };
    run.step();
    // With a final delay of 0 the finish still goes through the timer, so calls is 0 here and 1
    // after one step.
    effect->delayThenFinish();
    EXPECT_EQ(calls, 0) << "never inside the call that ends the effect";
    run.step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(effect->finished);
    effect->start(TransitionStatus::IN);
    EXPECT_TRUE(effect->finished) << "start does not reset finished";
    // Ending again completes another timer, but the callback was dropped at the first finish, so
    // the count stays at 1.
    effect->delayThenFinish();
    run.step(2);
    EXPECT_EQ(calls, 1);

    // A callback dropped before the timer completes is not called.
    auto quiet = kite::make<TransitionEffect>(data);
    quiet->finishCallback = [&] { ++calls; };
    quiet->delayThenFinish();
    quiet->finishCallback = nullptr;
    run.step();
    EXPECT_TRUE(quiet->finished);
    EXPECT_EQ(calls, 1);
}

// An effect destroyed while its finish waits on the timer: the timer is
// cancelled, nothing is called.
TEST_F(TransitionBaseTest, DestroyingAnEffectCancelsItsFinish) {
    auto effect = kite::make<TransitionEffect>(kite::make<TransitionData>());
    int calls = 0;
    effect->finishCallback = [&] { ++calls; };
    effect->delayThenFinish();
    // Counted with the pending finish included, so destroy must lower it by exactly one, at once
    // and without waiting for a step.
    auto timers = kite::KtTimer::globalManager->_timers.size();
    effect->destroy();
    EXPECT_EQ(kite::KtTimer::globalManager->_timers.size(), timers - 1);
    // The finish would have come in the first of these steps.
    run.step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(effect->finishCallback);
}

TEST_F(TransitionBaseTest, TransitionHoldsOneEffectInScreenSpace) {
    auto fade = kite::make<Transition>(kite::make<TransitionData>("fade"));
    ASSERT_TRUE(fade->_effect);
    EXPECT_EQ(fade->get_bgColor(), 0u);
    EXPECT_EQ(fade->length, 1);
    EXPECT_EQ(fade->members[0], fade->_effect);
    EXPECT_EQ(fade->_effect->scrollFactor->get_x(), 0);
    EXPECT_EQ(fade->_effect->scrollFactor->get_y(), 0);
    EXPECT_STREQ(fade->_effect->className(), "kite.addons.transition.TransitionFade");
    // Drawn in screen space, down to the fade's sprite and each tile.
    auto back = std::static_pointer_cast<kite::TransitionFade>(fade->_effect)->back;
    EXPECT_EQ(back->scrollFactor->get_x(), 0);
    EXPECT_EQ(back->scrollFactor->get_y(), 0);
    auto tiles = kite::make<Transition>(kite::make<TransitionData>("tiles"));
    EXPECT_STREQ(tiles->_effect->className(), "kite.addons.transition.TransitionTiles");
    // The last tile stands for the whole grid.
    auto tile = (*std::static_pointer_cast<kite::TransitionTiles>(tiles->_effect)->_grpSprites->_sprites).back();
    EXPECT_EQ(tile->scrollFactor->get_x(), 0);
    EXPECT_EQ(tile->scrollFactor->get_y(), 0);

    int calls = 0;
    // The setter returns the callback now held by the effect, which makes the result a test of
    // whether there was an effect to take it.
    auto callback = fade->set_finishCallback([&] { ++calls; });
    EXPECT_TRUE(callback);
    EXPECT_TRUE(fade->_effect->finishCallback);
    EXPECT_TRUE(fade->get_finishCallback());
    // Keeps the effect reachable after the transition lets go of it, so its cleared callback can
    // be checked.
    auto effect = fade->_effect;
    fade->destroy();
    EXPECT_EQ(fade->_effect, nullptr);
    EXPECT_FALSE(effect->finishCallback);
    EXPECT_FALSE(fade->get_finishCallback());

    // Built directly from data of another type, it has no effect and keeps nothing.
    auto none = kite::make<Transition>(kite::make<TransitionData>("none"));
    EXPECT_EQ(none->_effect, nullptr);
    EXPECT_EQ(none->length, 0);
    EXPECT_FALSE(none->set_finishCallback([&] { ++calls; }));
    EXPECT_FALSE(none->get_finishCallback());
    // Without an effect both calls do nothing, and no finish is ever scheduled.
    none->setStatus(TransitionStatus::FULL);
    none->start(TransitionStatus::IN);
    run.step(3);
    EXPECT_EQ(calls, 0);
}
