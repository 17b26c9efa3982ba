/*
 * Checks the plugin list: the three managers it starts with, how it tells plugins apart, which of
 * them a pass reaches, and what a state switch clears. Building the front end puts the managers in
 * their statics and connects them to the preStateSwitch signal, so the fixture resets the statics
 * first. Probes write each pass into one shared log, whose order the tests then compare. The
 * signal front end is tested here too, since the clearing depends on it.
 */
#include "kite/system/frontEnds/PluginFrontEnd.h"

#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtStatics.h"
#include "kite/input/mouse/KtMouseEventManager.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/tweens/KtTween.h"
#include "kite/tweens/KtTweenManager.h"
#include "kite/tweens/misc/NumTween.h"
#include "kite/util/KtTimer.h"
#include "kite/util/KtTimerManager.h"
#include "support/Statics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kite;

namespace {

// Records its passes into a shared log.
class PluginProbe : public KtBasic {
public:
    // Not owned. It has to be set before the first pass, as update and draw use it without a
    // check.
    std::vector<std::string>* log = nullptr;
    std::string name;
    // Optional; runs after the update has been logged, so whatever it triggers appears later in
    // the log.
    std::function<void()> onUpdate;
    void update(double) override {
        log->push_back(name + ".update");
        if (onUpdate) onUpdate();
    }
    void draw() override { log->push_back(name + ".draw"); }
    const char* className() const override { return nameOverride ? nameOverride : "game.Probe"; }
    const char* nameOverride = nullptr;
};

class PluginFrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetStatics();
        // Comes after the reset, so that the managers and their signal handlers belong to the
        // fresh statics.
        plugins = std::make_shared<PluginFrontEnd>();
        KtG::plugins = plugins;
    }
    void TearDown() override {
        testing_support::resetStatics();
    }
    // Makes a probe that writes into the fixture's log. Without a class name it reports
    // game.Probe, so two such probes would count as the same plugin; tests that add several give
    // each a name.
    std::shared_ptr<PluginProbe> probe(const std::string& name, const char* className = nullptr) {
        auto p = kite::make<PluginProbe>();
        p->log = &log;
        p->name = name;
        p->nameOverride = className;
        return p;
    }

    std::shared_ptr<PluginFrontEnd> plugins;
    std::vector<std::string> log;
};

TEST_F(PluginFrontEndTest, InstallsTheThreeManagersInOrder) {
    ASSERT_EQ(plugins->list.size(), 3u);
    EXPECT_EQ(plugins->list[0], KtTimer::globalManager);
    EXPECT_EQ(plugins->list[1], KtTween::globalManager);
    EXPECT_EQ(plugins->list[2], KtMouseEventManager::globalManager);
    EXPECT_FALSE(KtTimer::globalManager->get_visible());
    EXPECT_FALSE(KtTween::globalManager->get_visible());
    EXPECT_TRUE(KtMouseEventManager::globalManager->get_visible());
}

TEST_F(PluginFrontEndTest, ASecondPluginOfTheSameSimpleNameIsNotAdded) {
    // A second tween manager has the class name of the one already installed. It is handed back to
    // the caller, but the list stays at three.
    auto extra = kite::make<KtTweenManager>();
    EXPECT_EQ(plugins->add(extra), extra);
    EXPECT_EQ(plugins->list.size(), 3u);
    auto a = probe("a", "game.Cursor");
    // The packages differ but both names end in Cursor, so b is refused and a keeps its place.
    auto b = probe("b", "other.pack.Cursor");
    plugins->add(a);
    plugins->add(b);
    ASSERT_EQ(plugins->list.size(), 4u);
    EXPECT_EQ(plugins->list[3], a);
    plugins->add(std::shared_ptr<PluginProbe>());
    EXPECT_EQ(plugins->list.size(), 4u);
}

TEST_F(PluginFrontEndTest, PassesFollowTheFlags) {
    auto a = probe("a", "A"), b = probe("b", "B"), c = probe("c", "C");
    plugins->add(a);
    plugins->add(b);
    plugins->add(c);
    // An inactive plugin misses the update but is still drawn. A killed one misses both passes,
    // which is why c never appears in the log.
    b->set_active(false);
    c->kill();
    plugins->update(0.1);
    plugins->draw();
    EXPECT_EQ(log, (std::vector<std::string>{"a.update", "a.draw", "b.draw"}));
}

TEST_F(PluginFrontEndTest, PluginAddedDuringTheUpdateRunsInTheSameStep) {
    auto a = probe("a", "A"), late = probe("late", "Late");
    // The list grows while update is walking through it. The loop has to read the size afresh each
    // time round: a sits at index 3, and late, appended at index 4, is reached in the same pass.
    a->onUpdate = [&] { plugins->add(late); };
    plugins->add(a);
    plugins->update(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.update", "late.update"}));
}

TEST_F(PluginFrontEndTest, PluginUpdateRunsTimersAndTweens) {
    int fired = 0;
    kite::make<KtTimer>()->start(0.5, [&](KtTimer&) { ++fired; });
    auto tween = KtTween::num(0, 1, 1);
    // The timer of 0.5 s is due exactly at the end of this step and fires. The tween from 0 to 1
    // takes 1 s, so it is half way, at 0.5.
    plugins->update(0.5);
    EXPECT_EQ(fired, 1);
    EXPECT_DOUBLE_EQ(tween->value, 0.5);
}

TEST_F(PluginFrontEndTest, StateSwitchClearsTimersThenTweensThenMouseEvents) {
    const auto& handlers = KtG::signals->preStateSwitch->handlers();
    ASSERT_EQ(handlers.size(), 3u);
    // Listeners compare by object and method, so each line pins down both which manager is
    // connected at that position and what is called on it.
    EXPECT_TRUE(handlers[0]->listener == Listener<void()>(KtTimer::globalManager, &KtTimerManager::clear));
    EXPECT_TRUE(handlers[1]->listener == Listener<void()>(KtTween::globalManager, &KtTweenManager::clear));
    EXPECT_TRUE(handlers[2]->listener ==
                Listener<void()>(KtMouseEventManager::globalManager, &KtMouseEventManager::removeAll));

    // What each one sees of the others when it runs.
    std::vector<std::string> seen;
    auto timer = kite::make<KtTimer>()->start(5);
    auto tween = KtTween::num(0, 1, 5);
    // Added after the three managers' handlers, so it runs last and sees what they have left
    // behind.
    KtG::signals->preStateSwitch->addOnce([&] {
        seen.push_back("after: timers " + std::to_string(KtTimer::globalManager->_timers.size()) + ", tweens " +
                       std::to_string(KtTween::globalManager->_tweens.size()) + ", mouse " +
                       std::to_string(KtMouseEventManager::globalManager->removeAllCount()));
    });
    KtG::signals->preStateSwitch->dispatch();
    // The timer and the tween started above are gone from their managers, and removeAll has run
    // once.
    EXPECT_EQ(seen, (std::vector<std::string>{"after: timers 0, tweens 0, mouse 1"}));
    EXPECT_FALSE(tween->get_active());
    EXPECT_FALSE(timer->inManager());
}

TEST_F(PluginFrontEndTest, TimerStartedAgainAfterASwitchRuns) {
    int fired = 0;
    auto timer = kite::make<KtTimer>()->start(1, [&](KtTimer&) { ++fired; });
    KtG::signals->preStateSwitch->dispatch();
    // The switch took the timer out of its manager, so start has to enter it again. The count of 1
    // below also shows that the first start's callback no longer fires.
    timer->start(1, [&](KtTimer&) { ++fired; });
    plugins->update(1);
    EXPECT_EQ(fired, 1);
}

TEST(SignalFrontEnd, FourteenDistinctSignals) {
    SignalFrontEnd signals;
    // The signals have different types, as gameResized carries two numbers. Plain addresses let
    // them all go into one list and be compared in pairs.
    std::vector<const void*> all{signals.preStateSwitch.get(), signals.postStateSwitch.get(),
                                 signals.preStateCreate.get(), signals.gameResized.get(),
                                 signals.preGameReset.get(),  signals.postGameReset.get(),
                                 signals.preGameStart.get(),  signals.postGameStart.get(),
                                 signals.preUpdate.get(),     signals.postUpdate.get(),
                                 signals.preDraw.get(),       signals.postDraw.get(),
                                 signals.focusGained.get(),   signals.focusLost.get()};
    for (size_t i = 0; i < all.size(); ++i) {
        ASSERT_NE(all[i], nullptr);
        for (size_t j = 0; j < i; ++j) EXPECT_NE(all[i], all[j]);
    }
    int32_t width = 0, height = 0;
    signals.gameResized->add([&](int32_t w, int32_t h) {
        width = w;
        height = h;
    });
    signals.gameResized->dispatch(640, 480);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
}

TEST(SignalFrontEnd, MadeWithTheStaticDefaults) {
    initStatics();
    ASSERT_NE(KtG::signals, nullptr);
    // The signal starts without handlers; the managers' three are connected when a plugin front
    // end is built.
    EXPECT_TRUE(KtG::signals->preStateSwitch->handlers().empty());
}

} // namespace
