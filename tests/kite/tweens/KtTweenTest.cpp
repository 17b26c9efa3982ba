/*
 * Drives tweens by hand through manager->update() and checks when they start, report, finish,
 * repeat and leave the manager. The fixture supplies a fresh global manager, which KtTween::num()
 * uses, and the lists of warnings and callback letters that the tests compare. Time moves only
 * when a test steps it, so each expected scale follows from the steps, the delays and the
 * duration. Later tests cover chains, changes to the manager's list during a pass, the state
 * switch and unusual options or durations.
 */
#include "kite/tweens/KtTween.h"

#include "KtTweenTestSupport.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/tweens/KtEase.h"
#include "kite/tweens/KtTweenType.h"
#include "kite/tweens/misc/NumTween.h"

#include <limits>

using namespace kite;
using kite::testing::TweenFixture;

namespace {

class KtTweenTest : public TweenFixture {
protected:
    // A NumTween from 0 to 1 that records its callbacks as "s", "u", "c".
    std::shared_ptr<NumTween> counted(double duration, TweenOptions options = {}) {
        // The options arrive by value, so the caller's copy gets no callbacks. The lambdas capture
        // the fixture and write to its calls list.
        options.onStart = [this](KtTween&) { calls.push_back("s"); };
        options.onUpdate = [this](KtTween&) { calls.push_back("u"); };
        options.onComplete = [this](KtTween&) { calls.push_back("c"); };
        return KtTween::num(0, 1, duration, options);
    }
    // Reads the scale after each of count passes. The tween may be destroyed by the last pass, and
    // the shared pointer keeps it readable.
    std::vector<double> scales(const std::shared_ptr<KtTween>& tween, int count, double elapsed) {
        std::vector<double> seen;
        for (int i = 0; i < count; ++i) {
            manager->update(elapsed);
            seen.push_back(tween->scale);
        }
        return seen;
    }
};

using Calls = std::vector<std::string>;

TEST_F(KtTweenTest, ManagerIsAnInvisiblePlugin) {
    EXPECT_FALSE(manager->get_visible());
    EXPECT_EQ(manager->className(), std::string("kite.tweens.KtTweenManager"));
}

TEST_F(KtTweenTest, OneShotRunsOnceAndLeavesTheManager) {
    auto tween = counted(1);
    EXPECT_EQ(tween->get_type(), KtTweenType::ONESHOT);
    EXPECT_EQ(tween->get_manager(), manager);
    EXPECT_TRUE(tween->get_active());
    // Quarter steps are exact in binary, so these lists can be compared without a tolerance.
    EXPECT_EQ(scales(tween, 3, 0.25), (std::vector<double>{0.25, 0.5, 0.75}));
    manager->update(0.25);
    EXPECT_DOUBLE_EQ(tween->scale, 1);
    EXPECT_TRUE(tween->finished);
    // The first pass gives "s" and "u", the next two "u" each. The finishing pass gives "c" alone,
    // without an update.
    EXPECT_EQ(calls, (Calls{"s", "u", "u", "u", "c"}));
    EXPECT_FALSE(listed(tween));
    EXPECT_FALSE(tween->get_active());
    EXPECT_FALSE(tween->onComplete);  // destroyed
    EXPECT_EQ(tween->executions, 1);
}

TEST_F(KtTweenTest, StartDelayHoldsTheRunBack) {
    TweenOptions options;
    options.startDelay = -0.5;  // stored as 0.5
    auto tween = counted(1, options);
    EXPECT_DOUBLE_EQ(tween->get_startDelay(), 0.5);
    manager->update(0.25);
    EXPECT_TRUE(calls.empty());
    EXPECT_DOUBLE_EQ(tween->scale, 0);
    manager->update(0.25);  // exactly at the delay: scale 0, onUpdate, not yet onStart
    EXPECT_EQ(calls, (Calls{"u"}));
    // 0.75 s on the clock less the 0.5 s delay leaves 0.25 s of a 1 s run, and only now does
    // onStart fire.
    manager->update(0.25);
    EXPECT_EQ(calls, (Calls{"u", "s", "u"}));
    EXPECT_DOUBLE_EQ(tween->scale, 0.25);
}

TEST_F(KtTweenTest, LoopingCarriesNoOvershootAndWaitsForTheLoopDelay) {
    TweenOptions options;
    options.type = KtTweenType::LOOPING;
    options.loopDelay = 0.5;
    auto tween = counted(1, options);
    steps(3, 0.3);
    manager->update(0.3);  // 1.2 s: the run ends
    EXPECT_EQ(tween->executions, 1);
    EXPECT_TRUE(listed(tween));
    EXPECT_TRUE(tween->get_active());
    // The 0.2 s beyond the end is dropped. Had it been kept, the last scale below would be 0.45
    // instead of 0.25.
    EXPECT_DOUBLE_EQ(tween->_secondsSinceStart, 0);
    EXPECT_EQ(calls, (Calls{"s", "u", "u", "u", "c"}));
    calls.clear();
    manager->update(0.25);  // inside the loop delay
    EXPECT_TRUE(calls.empty());
    // 0.25 + 0.5 = 0.75 s since the restart, less the 0.5 s loop delay, is a quarter of the run.
    manager->update(0.5);
    EXPECT_NEAR(tween->scale, 0.25, 1e-12);
    EXPECT_EQ(calls, (Calls{"s", "u"}));
}

TEST_F(KtTweenTest, LoopingFinishComputesTheOvershootBeforeRestarting) {
    TweenOptions options;
    options.type = KtTweenType::LOOPING;
    auto tween = KtTween::num(0, 1, 1, options);
    double seen = -1;
    // The callback reads the clock during the finishing pass, when it still holds the whole 4 *
    // 0.3 = 1.2 s rather than a restarted value.
    tween->onComplete = [&](KtTween& t) { seen = t._secondsSinceStart; };
    steps(4, 0.3);
    EXPECT_NEAR(seen, 1.2, 1e-12);  // onComplete comes before the overshoot is folded
}

TEST_F(KtTweenTest, PingPongFlipsDirectionEveryRun) {
    TweenOptions options;
    options.type = KtTweenType::PINGPONG;
    auto tween = KtTween::num(0, 10, 1, options);
    // The direction flips as a run ends, so the second run goes from 1 back to 0 and the third
    // starts upwards again. Only the two completed runs count as executions.
    EXPECT_EQ(scales(tween, 2, 0.5), (std::vector<double>{0.5, 1}));
    EXPECT_TRUE(tween->backward);
    EXPECT_EQ(scales(tween, 2, 0.5), (std::vector<double>{0.5, 0}));
    EXPECT_FALSE(tween->backward);
    EXPECT_DOUBLE_EQ(tween->value, 0);
    EXPECT_EQ(scales(tween, 1, 0.25), (std::vector<double>{0.25}));
    EXPECT_EQ(tween->executions, 2);
}

TEST_F(KtTweenTest, PersistStopsAndCanBeStartedAgain) {
    TweenOptions options;
    options.type = KtTweenType::PERSIST;
    auto tween = counted(0.5, options);
    steps(2, 0.25);
    EXPECT_TRUE(listed(tween));
    EXPECT_FALSE(tween->get_active());
    EXPECT_TRUE(tween->finished);
    // A finished persisting tween stays in the list but is inactive, so further passes add no
    // callbacks.
    steps(3, 0.25);
    EXPECT_EQ(calls, (Calls{"s", "u", "c"}));
    // A new start replays the whole callback sequence, while executions goes on counting from the
    // earlier run.
    tween->start();
    steps(2, 0.25);
    EXPECT_EQ(calls, (Calls{"s", "u", "c", "s", "u", "c"}));
    EXPECT_EQ(tween->executions, 2);
}

TEST_F(KtTweenTest, BackwardTypes) {
    // Pairs the type asked for with the type the tween reports. BACKWARD alone gains PERSIST and
    // so stays listed after its run, while an explicit ONESHOT is kept and leaves.
    struct Case {
        int32_t type;
        int32_t stored;
        bool staysListed;
    };
    const Case cases[] = {
        {KtTweenType::BACKWARD, KtTweenType::PERSIST | KtTweenType::BACKWARD, true},
        {KtTweenType::ONESHOT | KtTweenType::BACKWARD, KtTweenType::ONESHOT | KtTweenType::BACKWARD, false},
    };
    for (const Case& c : cases) {
        TweenOptions options;
        options.type = c.type;
        auto tween = KtTween::num(0, 1, 1, options);
        EXPECT_EQ(tween->get_type(), c.stored);
        EXPECT_TRUE(tween->backward);
        // A backward run mirrors the progress: 1 - 0.5 = 0.5, then 1 - 1 = 0.
        EXPECT_EQ(scales(tween, 2, 0.5), (std::vector<double>{0.5, 0}));
        EXPECT_EQ(listed(tween), c.staysListed);
        // The persisting case is still in the manager here and must not run along with the next
        // one.
        manager->clear();
    }
}

TEST_F(KtTweenTest, TypeZeroIsOneShot) {
    TweenOptions options;
    // Zero falls back to one shot silently, unlike the unknown types in the next test.
    options.type = 0;
    EXPECT_EQ(KtTween::num(0, 1, 1, options)->get_type(), KtTweenType::ONESHOT);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(KtTweenTest, UnknownTypeRunsOnceWithOneWarning) {
    for (int32_t type : {KtTweenType::LOOPING | KtTweenType::PINGPONG, 3, 32,
                         KtTweenType::LOOPING | KtTweenType::PINGPONG | KtTweenType::BACKWARD}) {
        // Both lists belong to the fixture and would otherwise carry entries over from the
        // previous type.
        warnings.clear();
        calls.clear();
        TweenOptions options;
        options.type = type;
        auto tween = counted(0.5, options);
        EXPECT_EQ(warnings.size(), 1u) << type;
        // The backward bit survives the fallback, so it is masked out here and checked separately
        // below.
        EXPECT_EQ(tween->get_type() & ~KtTweenType::BACKWARD, KtTweenType::ONESHOT) << type;
        EXPECT_EQ(tween->backward, (type & KtTweenType::BACKWARD) != 0);
        // Five steps cover 1.25 s, more than two runs of 0.5 s, so a tween that still looped would
        // repeat its letters.
        steps(5, 0.25);
        EXPECT_EQ(calls, (Calls{"s", "u", "c"})) << type;
        EXPECT_FALSE(listed(tween));
    }
}

TEST_F(KtTweenTest, LargeStepPassesUnclampedProgressToTheEase) {
    std::vector<double> eased;
    TweenOptions options;
    options.ease = [&](double t) {
        eased.push_back(t);
        return KtEase::quadOut(t);
    };
    auto tween = KtTween::num(0, 1, 1, options);
    manager->update(0.5);
    EXPECT_DOUBLE_EQ(tween->scale, 0.75);
    // The clock reaches 1.5 s, and the ease sees 1.5 and returns 0.75. The scale still ends at 1,
    // because finishing sets the final value itself.
    manager->update(1.0);
    EXPECT_EQ(eased, (std::vector<double>{0.5, 1.5}));
    EXPECT_DOUBLE_EQ(tween->scale, 1);
}

TEST_F(KtTweenTest, ZeroDurationNeverRuns) {
    // A tween without duration is never activated. As it never finishes either, even a one shot
    // stays in the list.
    auto tween = counted(0);
    EXPECT_FALSE(tween->get_active());
    steps(3, 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(listed(tween));
}

TEST_F(KtTweenTest, RestartWaitsForActive) {
    TweenOptions options;
    options.type = KtTweenType::PERSIST;
    auto tween = KtTween::num(0, 1, 1, options);
    steps(1, 1);
    EXPECT_FALSE(tween->get_active());
    // Restarting an inactive tween only records the request. The next pass leaves the scale at 1,
    // setting active to false keeps the request pending, and setting it to true carries it out and
    // clears finished.
    tween->restart();
    EXPECT_TRUE(tween->_waitingForRestart);
    steps(1, 0.5);
    EXPECT_DOUBLE_EQ(tween->scale, 1);
    tween->set_active(false);
    EXPECT_TRUE(tween->_waitingForRestart);
    tween->set_active(true);
    EXPECT_FALSE(tween->_waitingForRestart);
    EXPECT_FALSE(tween->finished);
    steps(1, 0.5);
    EXPECT_DOUBLE_EQ(tween->scale, 0.5);
}

TEST_F(KtTweenTest, LoopDelayChangeKeepsTheRunsProgress) {
    struct Case {
        double newDelay;
        double expectedRunTime;
    };
    for (const Case c : {Case{1.0, 1.3}, Case{0.1, 0.5}}) {
        TweenOptions options;
        options.type = KtTweenType::LOOPING;
        options.loopDelay = 0.2;
        auto tween = KtTween::num(0, 1, 1, options);
        steps(1, 1);         // first run complete, restarted
        // The restarted clock stands at 0.7 s, of which 0.2 s is loop delay.
        steps(1, 0.7);       // 0.5 s into the second run
        tween->set_loopDelay(c.newDelay);
        // A longer delay adds its growth to the 0.5 s already run: 0.5 + (1.0 - 0.2) = 1.3. A
        // shorter one adds nothing, which leaves 0.5.
        EXPECT_NEAR(tween->_secondsSinceStart, c.expectedRunTime, 1e-12) << c.newDelay;
        EXPECT_DOUBLE_EQ(tween->_delayToUse, c.newDelay);
        manager->clear();
    }
}

TEST_F(KtTweenTest, LoopDelayBeforeTheFirstRunOnlyStoresTheValue) {
    auto tween = KtTween::num(0, 1, 1);
    steps(1, 0.5);
    // No run has completed, so the clock and the delay in use stay as they are.
    tween->set_loopDelay(3);
    EXPECT_DOUBLE_EQ(tween->_secondsSinceStart, 0.5);
    EXPECT_DOUBLE_EQ(tween->get_loopDelay(), 3);
    EXPECT_DOUBLE_EQ(tween->_delayToUse, 0);
}

TEST_F(KtTweenTest, SetDelaysTreatsAbsentAsZero) {
    TweenOptions options;
    options.startDelay = 2;
    options.loopDelay = 3;
    auto tween = KtTween::num(0, 1, 1, options);
    // An absent delay overwrites the stored 2 with zero instead of keeping it, and a negative one
    // is stored by its size.
    tween->setDelays(std::nullopt, -4);
    EXPECT_DOUBLE_EQ(tween->get_startDelay(), 0);
    EXPECT_DOUBLE_EQ(tween->get_loopDelay(), 4);
}

TEST_F(KtTweenTest, ChainsRunOneAfterTheOther) {
    auto first = KtTween::num(0, 1, 0.5);
    auto second = kite::make<NumTween>(TweenOptions{}, manager);
    auto third = kite::make<NumTween>(TweenOptions{}, manager);
    // tween() starts the tween at once, so it is paused again to wait for its turn in the chain.
    second->tween(0, 1, 0.5)->set_active(false);
    third->tween(0, 1, 0.5)->set_active(false);
    auto queue = std::make_shared<KtTweenList>(KtTweenList{second, third});
    // With no queue yet, the tween takes over the caller's list itself, not a copy.
    first->setChain(queue);
    EXPECT_EQ(first->_chainedTweens, queue);  // the same list
    steps(2, 0.25);
    EXPECT_FALSE(listed(first));
    EXPECT_TRUE(listed(second));
    EXPECT_TRUE(second->get_active());
    EXPECT_FALSE(third->get_active());
    // The rest of the queue travels with the chain: second finishes here and starts third,
    // although only first was given the list.
    steps(2, 0.25);
    EXPECT_TRUE(listed(third));
    EXPECT_TRUE(third->get_active());
    EXPECT_FALSE(listed(second));
}

TEST_F(KtTweenTest, SetChainAppendsToAnExistingQueue) {
    auto tween = KtTween::num(0, 1, 1);
    auto a = kite::make<NumTween>(), b = kite::make<NumTween>();
    auto firstQueue = std::make_shared<KtTweenList>(KtTweenList{a});
    tween->setChain(firstQueue);
    tween->setChain(KtTweenList{b});
    // Appending builds a new list, so a queue the caller still holds does not grow. Passing null
    // changes nothing.
    EXPECT_NE(tween->_chainedTweens, firstQueue);
    EXPECT_EQ(*tween->_chainedTweens, (KtTweenList{a, b}));
    EXPECT_EQ(*firstQueue, (KtTweenList{a}));
    tween->setChain(nullptr);
    EXPECT_EQ(tween->_chainedTweens->size(), 2u);
}

TEST_F(KtTweenTest, CancelStartsTheNextTweenOfTheChain) {
    auto first = KtTween::num(0, 1, 1);
    auto next = kite::make<NumTween>(TweenOptions{}, manager);
    next->tween(0, 1, 1)->set_active(false);
    first->setChain(KtTweenList{next});
    // Cancelling moves the chain on just as a normal finish does.
    first->cancel();
    EXPECT_FALSE(listed(first));
    EXPECT_TRUE(listed(next));
    EXPECT_TRUE(next->get_active());
    EXPECT_EQ(first->_nextTweenInChain, nullptr);  // dropped by destroy
}

TEST_F(KtTweenTest, ChainOfAnUnmanagedTweenGoesOnInTheGlobalManager) {
    // A tween takes its manager when it is made, so the global one is hidden while lonely is
    // created. Putting it back afterwards does not give lonely a manager, but its chain can
    // continue there.
    KtTween::globalManager = nullptr;
    auto lonely = kite::make<NumTween>();
    lonely->tween(0, 1, 1);
    KtTween::globalManager = manager;
    EXPECT_EQ(lonely->get_manager(), nullptr);
    auto next = kite::make<NumTween>(TweenOptions{}, manager);
    next->tween(0, 1, 1)->set_active(false);
    lonely->setChain(KtTweenList{next});
    lonely->cancel();
    EXPECT_TRUE(listed(next));
    steps(1, 1);
    EXPECT_DOUBLE_EQ(next->value, 1);
}

TEST_F(KtTweenTest, SelfCancelFromOnUpdateSkipsTheMovedTween) {
    auto a = KtTween::num(0, 1, 1);
    auto b = KtTween::num(0, 1, 1);
    auto c = KtTween::num(0, 1, 1);
    // Cancelling removes the tween in the middle of the pass. The last entry fills the gap, so [a,
    // b, c] becomes [c, b] and the pass goes on with b.
    a->onUpdate = [](KtTween& self) { self.cancel(); };
    manager->update(0.25);
    ASSERT_EQ(manager->_tweens.size(), 2u);
    EXPECT_EQ(manager->_tweens[0], c);
    EXPECT_DOUBLE_EQ(c->scale, 0);  // moved into the slot, not updated in this pass
    EXPECT_DOUBLE_EQ(b->scale, 0.25);
    EXPECT_EQ(a->executions, 1);    // finish() still counted the run
}

TEST_F(KtTweenTest, StateSwitchDestroysEveryTweenWithoutCompleting) {
    TweenOptions persist;
    persist.type = KtTweenType::PERSIST;
    auto a = counted(1);
    auto b = counted(1, persist);
    auto queued = kite::make<NumTween>(TweenOptions{}, manager);
    queued->tween(0, 1, 0.5)->set_active(false);
    a->setChain(KtTweenList{queued});
    manager->update(0.25);
    // Drops the letters of the ordinary update, so that any "c" caused by the switch would stand
    // out.
    calls.clear();
    KtG::signals->preStateSwitch->dispatch();
    EXPECT_TRUE(manager->_tweens.empty());
    EXPECT_FALSE(a->get_active());
    EXPECT_FALSE(b->get_active());
    // The tween waiting in the chain must not be started when the one before it is destroyed.
    EXPECT_FALSE(queued->get_active());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(a->_chainedTweens, nullptr);
}

TEST_F(KtTweenTest, AddTwiceUpdatesTwice) {
    auto tween = KtTween::num(0, 1, 1);
    // num() has already listed the tween, and add() does not look for duplicates. One pass of 0.25
    // s therefore advances it twice, to 0.5.
    manager->add(tween);
    manager->update(0.25);
    EXPECT_DOUBLE_EQ(tween->scale, 0.5);
    EXPECT_EQ(manager->add(std::shared_ptr<KtTween>()), nullptr);
    EXPECT_EQ(manager->remove(std::shared_ptr<KtTween>()), nullptr);
}

TEST_F(KtTweenTest, AddWithStartFlagStarts) {
    auto tween = kite::make<NumTween>(TweenOptions{}, manager);
    // The duration is needed because a start with zero duration would leave the tween inactive.
    tween->duration = 1;
    EXPECT_EQ(manager->add(tween, true), tween);
    EXPECT_TRUE(tween->get_active());
}

TEST_F(KtTweenTest, RemoveWithoutDestroyKeepsTheCallbacks) {
    auto tween = counted(1);
    // Passing false takes the tween off the list and deactivates it, but spares the callbacks that
    // destroying would clear.
    manager->remove(tween, false);
    EXPECT_FALSE(tween->get_active());
    EXPECT_TRUE(tween->onComplete);
    EXPECT_FALSE(listed(tween));
}

TEST_F(KtTweenTest, ManagerDestroyDetachesFromTheSignalAndKeepsTweens) {
    auto tween = counted(1);
    size_t before = KtG::signals->preStateSwitch->handlers().size();
    // Only the signal handler goes. Unlike a state switch, this does not destroy the tweens.
    manager->destroy();
    EXPECT_EQ(KtG::signals->preStateSwitch->handlers().size(), before - 1);
    EXPECT_TRUE(tween->onComplete);
}

TEST_F(KtTweenTest, OptionsOfTheCallerAreNotChanged) {
    TweenOptions options;
    // The missing type is filled in on a copy, so the same options can be used for several tweens.
    KtTween::num(0, 1, 1, options);
    EXPECT_FALSE(options.type.has_value());
    EXPECT_EQ(resolveTweenOptions(options).type, KtTweenType::ONESHOT);
}

TEST_F(KtTweenTest, NaNDurationStartsAndNeverEnds) {
    // Ordered comparisons with NaN are false, so the duration does not count as zero and the
    // elapsed time never reaches it.
    auto tween = counted(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(tween->get_active());
    steps(3, 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "c"), 0);
}

} // namespace
