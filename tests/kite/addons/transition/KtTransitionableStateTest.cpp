#include "kite/addons/transition/KtTransitionableState.h"

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtMake.h"
#include "kite/KtStatics.h"
#include "kite/KtSubState.h"
#include "kite/addons/AddonTestSupport.h"
#include "kite/addons/transition/Transition.h"
#include "kite/addons/transition/TransitionFade.h"
#include "kite/addons/transition/TransitionTiles.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "support/OffscreenGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using kite::KtG;
using kite::KtTransitionableState;
using kite::Transition;
using kite::TransitionData;
using kite::TransitionDataPtr;
using kite::TransitionFade;
using kite::TransitionStatus;
using testing_support::OffscreenGame;

namespace {

constexpr int kWidth = 192;
constexpr int kHeight = 108;

// What happened, each with the engine step it happened in.
struct Journal {
    std::vector<std::string> events;
    int step = 0;
    void note(const std::string& what) { events.push_back(what + "@" + std::to_string(step)); }
    bool has(const std::string& what) const { return std::find(events.begin(), events.end(), what) != events.end(); }
};
Journal* transitionJournal = nullptr;

void noteTransition(const std::string& what) {
    if (transitionJournal) transitionJournal->note(what);
}

// The game's screen fade: opaque black over 0.2 s, without direction.
TransitionDataPtr blackFade(double duration = 0.2) {
    return kite::make<TransitionData>("fade", 0xFF000000u, duration, nullptr, std::nullopt,
                                      kite::KtRect::get(0, 0, kWidth, kHeight));
}

class Screen : public KtTransitionableState {
public:
    std::string name = "screen";

    void create() override {
        noteTransition(name + ".create");
        KtTransitionableState::create();
    }
    void finishTransOut() override {
        noteTransition(name + ".finishTransOut");
        KtTransitionableState::finishTransOut();
    }
    void destroy() override {
        noteTransition(name + ".destroy");
        KtTransitionableState::destroy();
    }
};

std::shared_ptr<Screen> screen(const std::string& name, TransitionDataPtr in, TransitionDataPtr out) {
    auto state = kite::make<Screen>(in, out);
    state->name = name;
    return state;
}

class KtTransitionableStateTest : public ::testing::Test {
protected:
    Journal log;
    std::unique_ptr<OffscreenGame> run;

    void SetUp() override { transitionJournal = &log; }
    void TearDown() override {
        run.reset();
        transitionJournal = nullptr;
    }

    void start(std::function<std::shared_ptr<kite::KtState>()> first, std::function<void()> beforeStart = nullptr) {
        run = std::make_unique<OffscreenGame>(kWidth, kHeight, "software", std::move(first), beforeStart);
    }
    // One engine step, with the journal's step set to it while it runs.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            log.step = run->steps() + 1;
            run->step();
        }
    }
    std::shared_ptr<kite::KtState> current() { return run->game()._state; }
    template <class T>
    std::shared_ptr<T> currentAs() {
        return std::dynamic_pointer_cast<T>(current());
    }
    static std::shared_ptr<Transition> openTransition(kite::KtState& state) {
        return std::dynamic_pointer_cast<Transition>(state.subState);
    }
    static std::shared_ptr<TransitionFade> fadeOf(const std::shared_ptr<Transition>& transition) {
        return transition ? std::dynamic_pointer_cast<TransitionFade>(transition->_effect) : nullptr;
    }
    // Steps until the fade's sprite shows the value, at most limit steps;
    // the step in which it got there.
    int stepUntilAlpha(TransitionFade& fade, double alpha, int limit = 60) {
        for (int i = 0; i < limit; ++i) {
            step();
            if (fade.back->get_alpha() == alpha) return run->steps();
        }
        return -1;
    }
};

} // namespace

// The transition in is made and started inside create, before the first
// step: its picture first, then the substate request, the finish callback
// and the start; the engine opens the substate in the first step.
TEST_F(KtTransitionableStateTest, TransitionInStartsInCreateAndOpensInTheFirstStep) {
    start([] { return screen("first", blackFade(), nullptr); });
    auto state = currentAs<Screen>();
    ASSERT_TRUE(state);
    EXPECT_TRUE(log.has("first.create@0"));
    EXPECT_EQ(state->subState, nullptr);
    auto requested = std::dynamic_pointer_cast<Transition>(state->_requestedSubState);
    ASSERT_TRUE(requested);
    ASSERT_TRUE(requested->_effect);
    EXPECT_TRUE(requested->_effect->_started);
    EXPECT_EQ(requested->_effect->_endStatus, TransitionStatus::EMPTY);
    EXPECT_TRUE(requested->get_finishCallback());
    // Revealing starts from the opaque picture.
    EXPECT_EQ(fadeOf(requested)->back->get_alpha(), 1.0);

    step();
    EXPECT_EQ(openTransition(*state), requested);
    EXPECT_TRUE(requested->_created);
}

// The fade of 0.2 s ends in the step where its alpha reaches 0; the finish
// runs from the timer in the next step and closes the substate.
TEST_F(KtTransitionableStateTest, TransitionInClosesTheStepAfterTheFadeEnds) {
    start([] { return screen("first", blackFade(), nullptr); });
    auto state = currentAs<Screen>();
    step();
    auto transition = openTransition(*state);
    ASSERT_TRUE(transition);
    auto fade = fadeOf(transition);
    double previous = fade->back->get_alpha();
    int end = -1;
    for (int i = 0; i < 30 && end < 0; ++i) {
        step();
        double alpha = fade->back->get_alpha();
        EXPECT_LT(alpha, previous);
        previous = alpha;
        if (alpha == 0) end = run->steps();
    }
    // 0.2 s at 60 steps per second; the sum of twelve 1/60 s steps falls a
    // rounding error short of 0.2, so the thirteenth ends it.
    EXPECT_EQ(end, 13);
    EXPECT_EQ(openTransition(*state), transition);
    EXPECT_FALSE(fade->finished);
    step();
    EXPECT_TRUE(fade->finished);
    EXPECT_EQ(state->subState, nullptr);
    EXPECT_EQ(transition->_effect, nullptr) << "closed substates are destroyed";
}

// Leaving: the fade hides the screen, finishTransOut runs the step after it
// ends and records the switch, which happens at the start of the step after.
TEST_F(KtTransitionableStateTest, TransitionOutFinishesAStepAfterTheFadeAndSwitchesTheStepAfterThat) {
    start([] { return screen("first", nullptr, blackFade()); });
    auto first = currentAs<Screen>();
    step(2);
    KtG::switchState(screen("second", nullptr, nullptr));
    EXPECT_TRUE(first->_exiting);
    EXPECT_FALSE(first->transOutFinished);
    auto fade = fadeOf(std::dynamic_pointer_cast<Transition>(first->_requestedSubState));
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->back->get_alpha(), 0.0);
    const int end = stepUntilAlpha(*fade, 1.0);
    ASSERT_EQ(end, 2 + 13);
    EXPECT_FALSE(log.has("first.finishTransOut@" + std::to_string(end)));
    step();
    EXPECT_TRUE(log.has("first.finishTransOut@" + std::to_string(end + 1)));
    EXPECT_TRUE(first->transOutFinished);
    // The screen stays hidden until the switch.
    EXPECT_TRUE(openTransition(*first));
    EXPECT_EQ(current(), first);
    step();
    EXPECT_TRUE(log.has("first.destroy@" + std::to_string(end + 2)));
    EXPECT_TRUE(log.has("second.create@" + std::to_string(end + 2)));
    EXPECT_EQ(currentAs<Screen>()->name, "second");
}

// A second switch request while the transition out plays is dropped: the
// state asked for first is entered, after one transition.
TEST_F(KtTransitionableStateTest, ASecondRequestWhileExitingIsDropped) {
    start([] { return screen("first", nullptr, blackFade()); });
    auto first = currentAs<Screen>();
    step();
    KtG::switchState(screen("second", nullptr, nullptr));
    auto transition = first->_requestedSubState;
    step(3);
    KtG::switchState(screen("third", nullptr, nullptr));
    EXPECT_EQ(first->subState, transition) << "no second transition is opened";
    EXPECT_EQ(first->_requestedSubState, nullptr);
    step(20);
    EXPECT_TRUE(log.has("second.create@" + std::to_string(1 + 13 + 2)));
    for (const std::string& e : log.events) EXPECT_EQ(e.find("third"), std::string::npos) << e;

    // startOutro itself: one transition, only the first callback, once.
    auto state = screen("direct", nullptr, blackFade());
    int firstCalls = 0, secondCalls = 0;
    state->startOutro([&] { ++firstCalls; });
    auto opened = state->_requestedSubState;
    state->startOutro([&] { ++secondCalls; });
    EXPECT_EQ(state->_requestedSubState, opened);
    step(20);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
}

TEST_F(KtTransitionableStateTest, SkipFlagsAreUsedOnlyByAStateWithThatTransition) {
    // Set before the first state, which has no transition in: the flag waits.
    start([] { return screen("plain", nullptr, nullptr); }, [] { KtTransitionableState::skipNextTransIn = true; });
    EXPECT_TRUE(KtTransitionableState::skipNextTransIn);
    auto plain = currentAs<Screen>();
    int called = 0;
    KtTransitionableState::skipNextTransOut = true;
    plain->startOutro([&] { ++called; });
    plain->startOutro([&] { ++called; });
    EXPECT_EQ(called, 2) << "without a transition out the callback runs at once, every time";
    EXPECT_TRUE(KtTransitionableState::skipNextTransOut);

    KtG::switchState(screen("skipping", blackFade(), blackFade()));
    step();
    auto skipping = currentAs<Screen>();
    ASSERT_EQ(skipping->name, "skipping");
    EXPECT_FALSE(KtTransitionableState::skipNextTransIn);
    EXPECT_EQ(skipping->subState, nullptr);
    EXPECT_EQ(skipping->_requestedSubState, nullptr) << "a skipped transition in opens nothing";

    // The transition out opens and finishes at once: the engine's callback
    // runs inside startOutro and the switch comes at the next step.
    KtG::switchState(screen("next", nullptr, nullptr));
    EXPECT_FALSE(KtTransitionableState::skipNextTransOut);
    EXPECT_TRUE(skipping->transOutFinished);
    EXPECT_TRUE(std::dynamic_pointer_cast<Transition>(skipping->_requestedSubState));
    EXPECT_TRUE(run->game()._requestedState);
    const int now = run->steps();
    step();
    EXPECT_TRUE(log.has("next.create@" + std::to_string(now + 1)));
}

TEST_F(KtTransitionableStateTest, DefaultsFillMissingTransitionsAndExplicitOnesWin) {
    start(addon_test::emptyState);
    auto defaultIn = blackFade(), defaultOut = blackFade(), mine = blackFade();
    auto none = kite::make<Screen>();
    EXPECT_EQ(none->transIn, nullptr);
    EXPECT_FALSE(none->get_hasTransIn());
    EXPECT_FALSE(none->get_hasTransOut());

    KtTransitionableState::defaultTransIn = defaultIn;
    KtTransitionableState::defaultTransOut = defaultOut;
    auto plain = kite::make<Screen>();
    EXPECT_EQ(plain->transIn, defaultIn);
    EXPECT_EQ(plain->transOut, defaultOut);
    auto outOnly = kite::make<Screen>(nullptr, mine);
    EXPECT_EQ(outOnly->transIn, defaultIn);
    EXPECT_EQ(outOnly->transOut, mine);
    auto both = kite::make<Screen>(mine, mine);
    EXPECT_EQ(both->transIn, mine);
    EXPECT_EQ(both->transOut, mine);
    EXPECT_FALSE(both->transOutFinished);
    EXPECT_FALSE(both->_exiting);

    // "none" counts as no transition either way; a null type counts as one.
    auto noneData = kite::make<TransitionData>("none");
    auto off = kite::make<Screen>(noneData, noneData);
    EXPECT_FALSE(off->get_hasTransIn());
    EXPECT_FALSE(off->get_hasTransOut());
    both->destroy();
    EXPECT_EQ(both->transIn, nullptr);
    EXPECT_EQ(both->transOut, nullptr);
    EXPECT_NE(mine->region, nullptr) << "the state never destroys the data it holds";
}

TEST(KtTransitionableStateStaticsTest, TheEngineStaticsPutTheDefaultsBack) {
    KtTransitionableState::defaultTransIn = kite::make<TransitionData>();
    KtTransitionableState::defaultTransOut = kite::make<TransitionData>();
    KtTransitionableState::skipNextTransIn = true;
    KtTransitionableState::skipNextTransOut = true;
    kite::resetStatics();
    EXPECT_EQ(KtTransitionableState::defaultTransIn, nullptr);
    EXPECT_EQ(KtTransitionableState::defaultTransOut, nullptr);
    EXPECT_FALSE(KtTransitionableState::skipNextTransIn);
    EXPECT_FALSE(KtTransitionableState::skipNextTransOut);
}

// A type the engine does not know plays as "none", with a warning: the
// state starts without a transition and is still left at once.
TEST_F(KtTransitionableStateTest, AnUnknownTypeWarnsAndPlaysAsNone) {
    addon_test::LogLines warnings;
    auto wipe = kite::make<TransitionData>("wipe");
    start([wipe] { return screen("first", wipe, wipe); },
          [&warnings] {
              warnings.listen();
              KtTransitionableState::skipNextTransIn = true;
          });
    auto first = currentAs<Screen>();
    EXPECT_EQ(first->_requestedSubState, nullptr);
    EXPECT_EQ(warnings.count("Unknown transition type \"wipe\""), 1);
    EXPECT_TRUE(KtTransitionableState::skipNextTransIn) << "as with none, the skip flag is kept";
    EXPECT_EQ(first->createTransition(wipe), nullptr);

    KtG::switchState(screen("second", nullptr, nullptr));
    EXPECT_EQ(warnings.count("Unknown transition type \"wipe\""), 2);
    EXPECT_TRUE(run->game()._requestedState) << "a transition out that cannot run still switches";
    step();
    EXPECT_EQ(currentAs<Screen>()->name, "second");

    // Called directly, the exit callback also runs at once.
    auto other = screen("other", wipe, wipe);
    bool exited = false;
    other->transitionOut([&] { exited = true; });
    EXPECT_TRUE(exited);
}

// Played directly by game code (not leaving), the transition out closes
// its substate when it finishes and then calls back.
TEST_F(KtTransitionableStateTest, TransitionOutCalledDirectlyClosesItsSubstate) {
    start([] { return screen("first", nullptr, blackFade()); });
    auto first = currentAs<Screen>();
    bool exited = false;
    first->transitionOut([&] {
        exited = true;
        noteTransition("exit");
    });
    step(13);
    EXPECT_FALSE(exited);
    ASSERT_TRUE(openTransition(*first));
    step();
    EXPECT_TRUE(exited);
    EXPECT_TRUE(first->transOutFinished);
    EXPECT_FALSE(first->_exiting);
    EXPECT_EQ(first->subState, nullptr);
    EXPECT_EQ(current(), first);

    auto plain = screen("plain", nullptr, nullptr);
    int calls = 0;
    plain->transitionOut([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    plain->transitionOut();
}

// A second transition in while the first plays replaces it at the end of
// the next update pass; the first is destroyed and closes nothing.
TEST_F(KtTransitionableStateTest, ASecondTransitionInReplacesTheFirst) {
    start([] { return screen("first", blackFade(), nullptr); });
    auto state = currentAs<Screen>();
    step(3);
    auto firstTransition = openTransition(*state);
    state->transIn = blackFade(0.5);
    state->transitionIn();
    step();
    auto second = openTransition(*state);
    ASSERT_NE(second, firstTransition);
    EXPECT_EQ(firstTransition->_effect, nullptr);
    step(20);
    EXPECT_EQ(state->subState, second) << "the first fade's end closes nothing";
    step(15);
    EXPECT_EQ(state->subState, nullptr);
}

// Two requests in one step (before the first is opened): the first one,
// never shown, is destroyed instead of ending the second with its finish.
TEST_F(KtTransitionableStateTest, ATransitionReplacedBeforeItOpensIsDestroyed) {
    start([] { return screen("first", blackFade(0.2), nullptr); });
    auto state = currentAs<Screen>();
    auto never = std::dynamic_pointer_cast<Transition>(state->_requestedSubState);
    ASSERT_TRUE(never);
    state->transIn = blackFade(0.5);
    state->transitionIn();
    EXPECT_EQ(never->_effect, nullptr);
    step();
    auto shown = openTransition(*state);
    ASSERT_NE(shown, never);
    step(20);
    EXPECT_EQ(state->subState, shown);
    step(15);
    EXPECT_EQ(state->subState, nullptr);
}

// Leaving while the transition in still plays: the transition out takes its
// place, and the engine's switch destroys everything; nothing calls back.
TEST_F(KtTransitionableStateTest, LeavingDuringTheTransitionInReplacesIt) {
    start([] { return screen("first", blackFade(), blackFade()); });
    auto first = currentAs<Screen>();
    step(4);
    auto in = openTransition(*first);
    KtG::switchState(screen("second", blackFade(), nullptr));
    step();
    EXPECT_NE(openTransition(*first), in);
    EXPECT_EQ(in->_effect, nullptr);
    step(30);
    EXPECT_EQ(currentAs<Screen>()->name, "second");
    EXPECT_EQ(std::count_if(log.events.begin(), log.events.end(),
                            [](const std::string& e) { return e.rfind("first.finishTransOut", 0) == 0; }),
              1);
    EXPECT_TRUE(log.has("first.finishTransOut@" + std::to_string(4 + 13 + 1)));
}

// A tile transition in over the game's 1920 x 1080 canvas, on the real
// frame loop: 60 x 34 tiles sweep from the top-left corner; the substate
// closes the step after the last tile (row 33, column 59) shows its empty
// frame, which it does 23 steps after its delay of 92 / 60 s has passed.
TEST(KtTransitionableStateTilesTest, ATileTransitionInSweepsTheCanvasAndCloses) {
    TransitionDataPtr tiles;
    OffscreenGame run(1920, 1080, "software", [&] {
        tiles = kite::make<TransitionData>("tiles", 0xFF000000u, 1.0, kite::KtPoint::get(1, 1));
        return kite::make<Screen>(tiles, nullptr);
    });
    auto state = std::dynamic_pointer_cast<Screen>(run.game()._state);
    run.step();
    auto transition = std::dynamic_pointer_cast<Transition>(state->subState);
    ASSERT_TRUE(transition);
    auto effect = std::dynamic_pointer_cast<kite::TransitionTiles>(transition->_effect);
    ASSERT_TRUE(effect);
    const auto& grid = *effect->_grpSprites->_sprites;
    ASSERT_EQ(grid.size(), 60u * 34u);
    const auto& last = grid.back();
    EXPECT_NEAR(last->_delay, 92.0 / 60, 1e-9);
    EXPECT_EQ(grid.front()->status, TransitionStatus::OUT) << "no delay: animating from the first step";
    int lastStarted = -1, lastEnded = -1;
    for (int i = 0; i < 200 && state->subState; ++i) {
        run.step();
        if (lastStarted < 0 && last->status == TransitionStatus::OUT) lastStarted = run.steps();
        if (lastEnded < 0 && last->status == TransitionStatus::EMPTY) lastEnded = run.steps();
        if (state->subState) {
            EXPECT_EQ(state->subState, transition);
        }
    }
    EXPECT_NEAR(lastStarted, 92, 1);
    EXPECT_EQ(lastEnded, lastStarted + 23);
    EXPECT_EQ(state->subState, nullptr);
    EXPECT_EQ(run.steps(), lastEnded + 1) << "closed the step after the last tile ended";
    EXPECT_TRUE(tiles->tileData) << "the shared record keeps the default tile data";
}
