/*
 * Checks how a state opens, updates, draws, closes and destroys its substates by comparing the
 * order in which hooks ran with an expected list. The fixture builds one state; it and the
 * substates from sub() write to one shared log before handing on to the real hook. A test makes a
 * request, calls tryUpdate() or draw(), then compares the log, clearing it between steps so that a
 * list covers one phase. Opening and closing are only requested by the calls, and take effect in a
 * pass through tryUpdate().
 */
#include "kite/KtState.h"

#include "kite/KtCamera.h"
#include "kite/KtError.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtSubState.h"
#include "support/Statics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kite;

namespace {

using Log = std::vector<std::string>;

// Records every hook into a shared log under its name.
template <class Base>
class Recording : public Base {
public:
    // Must be set before the first hook runs, because the hooks write through it unchecked; the
    // fixture does this for state and in sub().
    Log* log = nullptr;
    std::string name;
    std::function<void()> duringUpdate;

    void create() override {
        log->push_back(name + ".create");
        Base::create();
    }
    void update(double elapsed) override {
        log->push_back(name + ".update");
        Base::update(elapsed);
        // Runs after the base update, so a test can make a request from inside a step, at a point
        // where the base class has done its work.
        if (duringUpdate) duringUpdate();
    }
    void draw() override {
        log->push_back(name + ".draw");
        Base::draw();
    }
    void destroy() override {
        log->push_back(name + ".destroy");
        Base::destroy();
    }
};

using State = Recording<KtState>;
using SubState = Recording<KtSubState>;

// A member that reports its draw.
class Member : public KtBasic {
public:
    Log* log = nullptr;
    std::string name;
    void draw() override { log->push_back(name); }
};

class KtStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the state is made, so that globals left by a former test do not reach it.
        testing_support::resetStatics();
        state = kite::make<State>();
        state->log = &log;
        state->name = "state";
    }
    void TearDown() override {
        testing_support::resetStatics();
    }

    std::shared_ptr<SubState> sub(const std::string& name) {
        auto s = kite::make<SubState>();
        s->log = &log;
        s->name = name;
        // The name is captured by value because the callbacks outlive this call; the log is
        // reached through the fixture, which must still exist when they run.
        s->openCallback = [this, name] { log.push_back(name + ".open"); };
        s->closeCallback = [this, name] { log.push_back(name + ".close"); };
        return s;
    }
    void listen(const std::shared_ptr<KtState>& parent) {
        // The downcast is unchecked and holds only for substates made by sub(), so a test that
        // listens must not open a plain KtSubState.
        parent->get_subStateOpened()->add(
            [this](std::shared_ptr<KtSubState> s) { log.push_back("opened:" + static_cast<SubState&>(*s).name); });
        parent->get_subStateClosed()->add(
            [this](std::shared_ptr<KtSubState> s) { log.push_back("closed:" + static_cast<SubState&>(*s).name); });
    }
    void addMember(const std::shared_ptr<KtState>& owner, const std::string& name) {
        auto m = kite::make<Member>();
        m->log = &log;
        m->name = name;
        owner->add(m);
    }

    // Declared before state, so it is destructed after it.
    Log log;
    std::shared_ptr<State> state;
};

TEST_F(KtStateTest, Defaults) {
    EXPECT_FALSE(state->persistentUpdate);
    EXPECT_TRUE(state->persistentDraw);
    EXPECT_TRUE(state->destroySubStates);
    EXPECT_EQ(state->kiteType, KtBasic::TYPE_GROUP);
    // The signal is created on demand: the field is null in a new state, while listen() can use
    // what the getter returns straight away.
    EXPECT_EQ(state->_subStateOpened, nullptr);
    EXPECT_TRUE(state->switchTo(nullptr));
    auto s = kite::make<KtSubState>();
    EXPECT_EQ(s->get_bgColor(), 0u);
    EXPECT_EQ(kite::make<KtSubState>(0x80000000u)->get_bgColor(), 0x80000000u);
}

TEST_F(KtStateTest, OpeningRunsInOneTryUpdateInItsOrder) {
    listen(state);
    auto pause = sub("pause");
    state->openSubState(pause);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(state->subState, nullptr);
    state->tryUpdate(0.1);
    // With no substate open the parent updates first, then the request is served, and the newcomer
    // gets its own update in the same step. The substate's own callback comes before the parent's
    // signal.
    EXPECT_EQ(log, (Log{"state.update", "pause.create", "pause.open", "opened:pause", "pause.update"}));
    EXPECT_EQ(pause->get_parentState(), state);
    log.clear();
    state->tryUpdate(0.1);  // the parent is frozen
    EXPECT_EQ(log, (Log{"pause.update"}));
}

// The request is served after the parent's update, not before it, so one made inside that update
// needs no second step. There is no "opened:" entry because nothing listens here.
TEST_F(KtStateTest, RequestDuringTheParentsUpdateOpensInTheSameStep) {
    auto pause = sub("pause");
    state->duringUpdate = [&] {
        state->openSubState(pause);
        state->duringUpdate = nullptr;
    };
    state->tryUpdate(0.1);
    EXPECT_EQ(log, (Log{"state.update", "pause.create", "pause.open", "pause.update"}));
}

TEST_F(KtStateTest, PersistentUpdateRunsTheParentFirst) {
    state->persistentUpdate = true;
    state->openSubState(sub("pause"));
    state->tryUpdate(0.1);
    // The opening step logs the parent's update with or without the flag, so only the next step
    // can show that the parent is not frozen.
    log.clear();
    state->tryUpdate(0.1);
    EXPECT_EQ(log, (Log{"state.update", "pause.update"}));
}

TEST_F(KtStateTest, CloseTakesEffectInTheNextStep) {
    listen(state);
    auto pause = sub("pause");
    state->openSubState(pause);
    state->tryUpdate(0.1);
    pause->duringUpdate = [&] { pause->close(); };
    log.clear();
    state->tryUpdate(0.1);
    EXPECT_EQ(log, (Log{"pause.update"}));
    EXPECT_EQ(state->subState, pause);
    log.clear();
    state->tryUpdate(0.1);
    // The parent's update is missing although the substate goes away, because it was still open
    // when the step began; the parent resumes one step later.
    EXPECT_EQ(log, (Log{"pause.close", "closed:pause", "pause.destroy"}));
    EXPECT_EQ(state->subState, nullptr);
    log.clear();
    state->tryUpdate(0.1);
    EXPECT_EQ(log, (Log{"state.update"}));
}

TEST_F(KtStateTest, CloseOfASubStateThatIsNotOpenDoesNothing) {
    auto stray = sub("stray");
    stray->close();
    state->openSubState(sub("a"));
    state->tryUpdate(0.1);
    // The parent is set by hand while "a" is the open one, so having a parent is not enough to
    // raise the request: the substate must also be the open one. The earlier close() covers a
    // substate with no parent.
    stray->_parentState = state;
    stray->close();
    EXPECT_FALSE(state->_requestSubStateReset);
}

TEST_F(KtStateTest, ReplacementClosesTheOldBeforeCreatingTheNew) {
    listen(state);
    auto a = sub("a"), b = sub("b");
    state->openSubState(a);
    state->tryUpdate(0.1);
    log.clear();
    state->openSubState(b);
    state->tryUpdate(0.1);
    // The old substate is fully gone before the new one is created, all within one step. The
    // parent does not update, since "a" still froze it when the step began.
    EXPECT_EQ(log, (Log{"a.close", "closed:a", "a.destroy", "b.create", "b.open", "opened:b", "b.update"}));
}

TEST_F(KtStateTest, KeptSubStateReopensWithoutASecondCreate) {
    state->destroySubStates = false;
    auto menu = sub("menu");
    addMember(menu, "menu.member");
    state->openSubState(menu);
    state->tryUpdate(0.1);
    state->closeSubState();
    state->tryUpdate(0.1);
    EXPECT_EQ(state->subState, nullptr);
    log.clear();
    state->openSubState(menu);
    state->tryUpdate(0.1);
    // The second opening skips create() because the first one already ran it and the substate was
    // not destroyed in between; its member is still there to be drawn.
    EXPECT_EQ(log, (Log{"state.update", "menu.open", "menu.update"}));
    EXPECT_EQ(menu->length, 1);
    log.clear();
    state->draw();
    EXPECT_EQ(log, (Log{"state.draw", "menu.draw", "menu.member"}));
}

TEST_F(KtStateTest, ReopeningTheOpenSubStateDoesNotDestroyIt) {
    auto menu = sub("menu");
    state->openSubState(menu);
    state->tryUpdate(0.1);
    log.clear();
    state->openSubState(menu);
    state->tryUpdate(0.1);
    EXPECT_EQ(log, (Log{"menu.close", "menu.open", "menu.update"}));
    EXPECT_TRUE(menu->get_exists());
    // destroy() empties the callbacks, as a later test shows, so a callback that is still set
    // confirms that the substate was only closed and opened again.
    EXPECT_TRUE(menu->openCallback);
}

TEST_F(KtStateTest, NestedSubStatesFormAChain) {
    auto a = sub("a"), b = sub("b");
    state->openSubState(a);
    a->duringUpdate = [&] {
        a->openSubState(b);
        a->duringUpdate = nullptr;
    };
    state->tryUpdate(0.1);
    // The step passes down the chain: "a" serves its request for "b" just as the parent served the
    // one for "a", so two levels open in one call.
    EXPECT_EQ(log, (Log{"state.update", "a.create", "a.open", "a.update", "b.create", "b.open", "b.update"}));
    log.clear();
    state->draw();
    EXPECT_EQ(log, (Log{"state.draw", "a.draw", "b.draw"}));
}

TEST_F(KtStateTest, PersistentDrawDecidesWhetherTheParentsMembersShow) {
    addMember(state, "parent.member");
    auto pause = sub("pause");
    addMember(pause, "pause.member");
    state->openSubState(pause);
    state->tryUpdate(0.1);
    log.clear();
    state->draw();
    EXPECT_EQ(log, (Log{"state.draw", "parent.member", "pause.draw", "pause.member"}));
    state->persistentDraw = false;
    log.clear();
    state->draw();
    // The state's own draw hook still runs; only its members are left out.
    EXPECT_EQ(log, (Log{"state.draw", "pause.draw", "pause.member"}));
}

TEST_F(KtStateTest, OpenSubStateIgnoresItsOwnFlags) {
    auto pause = sub("pause");
    state->openSubState(pause);
    state->tryUpdate(0.1);
    pause->set_active(false);
    pause->set_visible(false);
    pause->set_exists(false);
    log.clear();
    state->tryUpdate(0.1);
    state->draw();
    // A substate with all three flags off still gets its turn, so switching them off does not
    // pause or hide an open one.
    EXPECT_EQ(log, (Log{"pause.update", "state.draw", "pause.draw"}));
}

TEST_F(KtStateTest, DestroyDestroysTheOpenSubStateEvenWhenKept) {
    state->destroySubStates = false;
    auto pause = sub("pause"), pending = sub("pending");
    state->openSubState(pause);
    state->tryUpdate(0.1);
    // Requested but not served, since no tryUpdate() follows; destroy() must leave it alone, which
    // the last check confirms.
    state->openSubState(pending);
    auto opened = state->get_subStateOpened();
    log.clear();
    state->destroy();
    EXPECT_EQ(log, (Log{"state.destroy", "pause.destroy"}));
    EXPECT_EQ(state->subState, nullptr);
    EXPECT_TRUE(opened->isDestroyed());
    EXPECT_EQ(state->_subStateOpened, opened);  // the field keeps its value
    EXPECT_FALSE(pause->openCallback);
    EXPECT_EQ(pause->get_parentState(), nullptr);
    EXPECT_TRUE(pending->get_exists());
}

TEST_F(KtStateTest, CloseWithNothingOpenChangesNothing) {
    state->closeSubState();
    state->tryUpdate(0.1);
    EXPECT_EQ(log, (Log{"state.update"}));
    EXPECT_FALSE(state->_requestSubStateReset);
}

TEST_F(KtStateTest, StartOutroCallsBackAtOnce) {
    int calls = 0;
    state->startOutro([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    // An empty callback is refused with an exception instead of being skipped.
    EXPECT_THROW(state->startOutro(nullptr), KtError);
}

TEST_F(KtStateTest, BackgroundColourIsTheCamerasOne) {
    EXPECT_EQ(state->get_bgColor(), 0xFF000000u);
    auto first = kite::make<KtCamera>(), second = kite::make<KtCamera>();
    // The setter reaches both cameras of this list, not just KtG::camera, as the check on second
    // shows.
    KtCamera::_defaultCameras = std::make_shared<KtCameraList>(KtCameraList{first, second});
    KtG::camera = first;
    EXPECT_EQ(state->set_bgColor(0xFF336699u), 0xFF336699u);
    EXPECT_EQ(first->bgColor, 0xFF336699u);
    EXPECT_EQ(second->bgColor, 0xFF336699u);
    EXPECT_EQ(state->get_bgColor(), 0xFF336699u);
    // A substate's colour is its own.
    auto pause = kite::make<KtSubState>(0x80000000u);
    pause->set_bgColor(0x40FFFFFFu);
    EXPECT_EQ(pause->get_bgColor(), 0x40FFFFFFu);
    EXPECT_EQ(first->bgColor, 0xFF336699u);
}

} // namespace
