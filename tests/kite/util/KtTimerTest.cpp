/*
 * Steps timers by hand through their manager's update() and checks loop counts, callbacks and list
 * membership, without any real time passing. Starting a timer puts it in its manager's list;
 * finishing or cancelling takes it out. An update first counts the elapsed time on the listed
 * timers and only then runs the callbacks of those that completed, so a callback sees the other
 * timers already advanced. Several tests depend on that split, because cancelling or restarting
 * from a callback can no longer change who completed in that step.
 */
#include "kite/util/KtTimer.h"

#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtStatics.h"
#include "kite/system/frontEnds/PluginFrontEnd.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/util/KtTimerManager.h"
#include "support/Statics.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace kite;

namespace {

// Gives each test a fresh global manager and steps it directly. The calls list records the order
// in which callbacks ran.
class KtTimerTest : public ::testing::Test {
protected:
    // The global manager as the engine makes it, with its plugin front end.
    void SetUp() override {
        testing_support::resetStatics();
        // Must come after the reset and before globalManager is read, since creating the front end
        // is what provides the global manager.
        plugins = std::make_shared<PluginFrontEnd>();
        manager = KtTimer::globalManager;
        ASSERT_TRUE(manager);
    }
    void TearDown() override {
        testing_support::resetStatics();
    }

    std::shared_ptr<KtTimer> timer() { return kite::make<KtTimer>(); }
    // Looks for this very timer object in the manager's list, independently of what the timer's
    // own inManager() reports.
    bool listed(const std::shared_ptr<KtTimer>& t) const {
        for (const auto& entry : manager->_timers) {
            if (entry == t) return true;
        }
        return false;
    }

    std::shared_ptr<PluginFrontEnd> plugins;
    std::shared_ptr<KtTimerManager> manager;
    std::vector<std::string> calls;
};

TEST_F(KtTimerTest, ManagerIsInvisibleAndJoinsTimersByDefault) {
    EXPECT_FALSE(manager->get_visible());
    EXPECT_TRUE(manager->get_active());
    EXPECT_EQ(timer()->get_manager(), manager);
    auto other = kite::make<KtTimerManager>();
    EXPECT_EQ(kite::make<KtTimer>(other)->get_manager(), other);
}

TEST_F(KtTimerTest, TimerWithoutManagerNeverRuns) {
    kite::resetStatics(); // no plugin front end: no global manager
    auto t = timer();
    int count = 0;
    t->start(0.1, [&](KtTimer&) { ++count; });
    EXPECT_FALSE(t->inManager());
    // The fixture still holds the earlier manager, so it can be stepped, but the new timer was
    // made without one and never joined it.
    manager->update(1);
    EXPECT_EQ(count, 0);
}

TEST_F(KtTimerTest, StartDefaultsFinishAfterOneSecondAndLeaveTheManager) {
    auto t = timer()->start();
    EXPECT_DOUBLE_EQ(t->time, 1);
    EXPECT_EQ(t->loops, 1);
    EXPECT_FALSE(t->onComplete);
    EXPECT_TRUE(listed(t));
    manager->update(0.5);
    EXPECT_FALSE(t->finished);
    manager->update(0.5);  // exactly reaching the time completes the loop
    EXPECT_TRUE(t->finished);
    EXPECT_FALSE(t->active);
    EXPECT_FALSE(listed(t));
    EXPECT_FALSE(t->inManager());
}

TEST_F(KtTimerTest, NegativeArgumentsCountAsTheirAbsoluteValue) {
    auto t = timer()->start(-2, nullptr, -3);
    EXPECT_DOUBLE_EQ(t->time, 2);
    EXPECT_EQ(t->loops, 3);
    // The smallest int32 has no positive counterpart (2147483648 does not fit), so the loop count
    // is limited to the largest int32.
    t->start(1, nullptr, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(t->loops, std::numeric_limits<int32_t>::max());
}

TEST_F(KtTimerTest, SeveralLoopsInOneStepGiveOneCallback) {
    // A loop count of 0 means endless. The time left over is the step minus the counted loops
    // times their length: 1.0 - 2 * 0.4 = 0.2.
    struct Case {
        double time;
        int32_t loops;
        double step;
        int32_t loopsCounted;
        bool finished;
        double counterLeft;
    };
    const Case cases[] = {
        {0.25, 0, 1.0, 4, false, 0.0},  // endless: all four loops in one step
        {1.0, 3, 5.0, 3, true, 2.0},    // finite: stops at 3, surplus stays
        {0.4, 0, 1.0, 2, false, 0.2},   // remainder carried over
    };
    for (const Case& c : cases) {
        int count = 0;
        auto t = timer()->start(c.time, [&](KtTimer&) { ++count; }, c.loops);
        manager->update(c.step);
        EXPECT_EQ(t->_loopsCounter, c.loopsCounted) << c.time;
        EXPECT_EQ(count, 1) << c.time;
        EXPECT_EQ(t->finished, c.finished) << c.time;
        EXPECT_EQ(listed(t), !c.finished) << c.time;
        EXPECT_NEAR(t->_timeCounter, c.counterLeft, 1e-12) << c.time;
        // An endless timer would stay listed, and the next case's update would call a lambda whose
        // captured count no longer exists.
        t->cancel();
    }
}

TEST_F(KtTimerTest, EndlessTimerOfZeroTimeCountsOneLoopPerStep) {
    int count = 0;
    // With no length to subtract, a loop would never use up the elapsed time. An endless timer
    // therefore counts exactly one loop per update, even for a step of 0.
    auto t = timer()->start(0, [&](KtTimer&) { ++count; }, 0);
    manager->update(0.016);
    EXPECT_EQ(t->_loopsCounter, 1);
    manager->update(0.016);
    manager->update(0);
    EXPECT_EQ(t->_loopsCounter, 3);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(listed(t));
    // Counted directly with a negative length it does not hang either.
    t->time = -1;
    // Called on the timer itself, because the manager passes over timers with a negative time.
    t->update(0.5);
    EXPECT_EQ(t->_loopsCounter, 4);
}

TEST_F(KtTimerTest, FiniteTimerOfZeroTimeRunsAllLoopsAtOnce) {
    int count = 0;
    // A finite count gives the loop an end, so all five run in one step, still with a single
    // callback.
    auto t = timer()->start(0, [&](KtTimer&) { ++count; }, 5);
    manager->update(0.016);
    EXPECT_EQ(t->_loopsCounter, 5);
    EXPECT_TRUE(t->finished);
    EXPECT_EQ(count, 1);
}

TEST_F(KtTimerTest, CallbacksRunAfterEveryTimerWasCounted) {
    std::shared_ptr<KtTimer> a = timer(), b = timer();
    // Each callback notes the other timer's counter. "a:1" proves that b was counted before a's
    // callback ran; calling back while counting would give "a:0".
    a->start(0.5, [&](KtTimer&) { calls.push_back("a:" + std::to_string(b->_loopsCounter)); });
    b->start(0.5, [&](KtTimer&) { calls.push_back("b:" + std::to_string(a->_loopsCounter)); });
    manager->update(0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1"}));
}

TEST_F(KtTimerTest, TimerCancelledByAnotherCallbackStillGetsItsCall) {
    std::shared_ptr<KtTimer> a = timer(), b = timer();
    a->start(0.5, [&](KtTimer&) {
        calls.push_back("a");
        // b completed in the same step and is already due its call, so cancelling only takes it
        // out of later updates.
        b->cancel();
    }, 0);
    b->start(0.5, [&](KtTimer&) { calls.push_back("b"); }, 0);
    manager->update(0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(listed(b));
    manager->update(0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));
}

TEST_F(KtTimerTest, CancelDuringThePassSkipsTheCancelledTimer) {
    std::shared_ptr<KtTimer> a = timer(), b = timer(), c = timer();
    a->start(0.5, [&](KtTimer&) { calls.push_back("a"); }, 0);
    b->start(1.0, [&](KtTimer&) { calls.push_back("b"); }, 0);
    c->start(1.0, [&](KtTimer&) { calls.push_back("c"); }, 0);
    manager->update(0.5);  // a completes and cancels c, which has not completed
    a->onComplete = [&](KtTimer&) {
        calls.push_back("a");
        c->cancel();
    };
    // All three complete in this step, so c still gets its call although a's callback cancels it
    // first.
    manager->update(0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "b", "c"}));
    // The step spans two loops of a but yields one call, and c is no longer in the list.
    manager->update(1.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "b", "c", "a", "b"}));
}

TEST_F(KtTimerTest, StartFromOwnCallbackRunsAgainAtTheEnd) {
    std::shared_ptr<KtTimer> a = timer(), b = timer();
    int runs = 0;
    a->start(1, [&](KtTimer& self) {
        // The finished timer has already left the list when its callback runs, so starting it
        // again appends it behind b.
        if (++runs < 2) self.start(1, self.onComplete);
    });
    b->start(10);
    manager->update(1);
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(manager->_timers.size(), 2u);
    EXPECT_EQ(manager->_timers[0], b);
    EXPECT_EQ(manager->_timers[1], a);
    EXPECT_EQ(a->_loopsCounter, 0);
    manager->update(1);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(listed(a));
}

TEST_F(KtTimerTest, RestartingARunningTimerKeepsItsPlace) {
    std::shared_ptr<KtTimer> a = timer(), b = timer();
    a->start(1, nullptr, 0);
    b->start(1, nullptr, 0);
    manager->update(1.5);
    // A timer that is still listed is not added a second time; only its counters begin again from
    // zero.
    a->start(2, nullptr, 4);
    EXPECT_EQ(a->_loopsCounter, 0);
    EXPECT_DOUBLE_EQ(a->_timeCounter, 0);
    ASSERT_EQ(manager->_timers.size(), 2u);
    EXPECT_EQ(manager->_timers[0], a);
}

TEST_F(KtTimerTest, RemoveSwapsTheLastIntoPlace) {
    std::shared_ptr<KtTimer> a = timer(), b = timer(), c = timer();
    for (auto& t : {a, b, c}) t->start();
    manager->remove(timer());
    EXPECT_EQ(manager->_timers.size(), 3u);
    // The last entry fills the gap, so a, b, c becomes c, b. Removal does not keep the order of
    // the remaining timers.
    manager->remove(a);
    ASSERT_EQ(manager->_timers.size(), 2u);
    EXPECT_EQ(manager->_timers[0], c);
    EXPECT_EQ(manager->_timers[1], b);
}

TEST_F(KtTimerTest, InvalidTimeAfterStartIsSkipped) {
    for (double bad : {-1.0, std::numeric_limits<double>::quiet_NaN()}) {
        int count = 0;
        auto t = timer()->start(0.1, [&](KtTimer&) { ++count; }, 0);
        // start() would turn -1 into 1, so the bad value is written to the field afterwards. The
        // manager must then leave the timer uncounted, as its time counter shows.
        t->time = bad;
        manager->update(1);
        EXPECT_EQ(count, 0);
        EXPECT_DOUBLE_EQ(t->_timeCounter, 0);
        t->cancel();
    }
}

TEST_F(KtTimerTest, StateSwitchEmptiesTheListAndTimersCanStartAgain) {
    int count = 0;
    auto t = timer()->start(1, [&](KtTimer&) { ++count; });
    KtG::signals->preStateSwitch->dispatch();
    EXPECT_TRUE(manager->_timers.empty());
    EXPECT_TRUE(t->active);  // the timer itself is untouched
    EXPECT_FALSE(t->inManager());
    // The timer still reports itself active, so joining the list again has to depend on membership
    // and not on that flag.
    t->start(1, [&](KtTimer&) { ++count; });
    EXPECT_TRUE(listed(t));
    manager->update(1);
    EXPECT_EQ(count, 1);
}

TEST_F(KtTimerTest, ExceptionInACallbackEndsTheCompletionCalls) {
    std::shared_ptr<KtTimer> a = timer(), b = timer();
    a->start(1, [](KtTimer&) { throw std::runtime_error("boom"); });
    b->start(1, [&](KtTimer&) { calls.push_back("b"); });
    // b completed too, but the exception from a's callback leaves update() before b's turn comes.
    EXPECT_THROW(manager->update(1), std::runtime_error);
    EXPECT_TRUE(calls.empty());
}

TEST_F(KtTimerTest, DestroyDropsOnlyTheCallback) {
    int count = 0;
    auto t = timer()->start(1, [&](KtTimer&) { ++count; }, 0);
    // Only the callback is cleared: the timer stays listed and keeps counting. Stopping it takes
    // cancel().
    t->destroy();
    manager->update(1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(t->_loopsCounter, 1);
    EXPECT_TRUE(listed(t));
}

TEST_F(KtTimerTest, ManagerDestroyDetachesFromTheSignal) {
    auto t = timer()->start(1);
    // Compared with the count before, since the signal may have other listeners that must stay
    // attached.
    size_t before = KtG::signals->preStateSwitch->handlers().size();
    manager->destroy();
    EXPECT_EQ(KtG::signals->preStateSwitch->handlers().size(), before - 1);
    EXPECT_TRUE(manager->_timers.empty());
    EXPECT_FALSE(t->inManager());
    EXPECT_FALSE(manager->get_exists());
}

} // namespace
