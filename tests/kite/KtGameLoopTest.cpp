/*
 * Drives a whole KtGame through ENTER_FRAME events on a fake clock and checks what happens in
 * which order. States, signals, an input manager and a camera write their calls into one shared
 * journal, which the tests compare with an expected list. The fixture resets the engine's statics,
 * hooks up the signals and makes a stage; makeGame then starts the game, and frame moves the clock
 * and sends one event. Further tests cover resizing, focus, filters, refused states, repeatable
 * results and the release of listeners.
 */
#include "kite/KtGame.h"

#include "kite/KtCamera.h"
#include "kite/KtError.h"
#include "kite/KtG.h"
#include "kite/input/IKtInputManager.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/system/frontEnds/InputFrontEnd.h"
#include "kite/KtMake.h"
#include "kite/KtObject.h"
#include "kite/KtState.h"
#include "kite/math/KtPoint.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/system/scaleModes/BaseScaleMode.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/system/frontEnds/VCRFrontEnd.h"
#include "kite/util/_KtSave/KtSharedObject.h"
#include "platform/app/Assets.h"
#include "platform/display/BitmapFilter.h"
#include "platform/display/SharedObject.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "support/EngineSaveSandbox.h"
#include "support/Statics.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using kite::KtG;
using kite::KtGame;
using kite::KtObject;
using kite::KtState;

namespace {

// Points at the running fixture's log, and is null outside a test, where note() drops its text.
// This lets calls made during the final cleanup go unrecorded.
std::vector<std::string>* journal = nullptr;
void note(const std::string& s) {
    if (journal) journal->push_back(s);
}

// The second screen: does nothing but report.
class LoopSecondState : public KtState {
public:
    void create() override { note("second.create"); }
    void update(double elapsed) override {
        note("second.update");
        KtState::update(elapsed);
    }
    void draw() override {
        note("second.draw");
        KtState::draw();
    }
};

// Two invisible boxes moving towards each other; they collide, and after
// `switchAfter` updates the state asks for the second screen.
class BoxesState : public KtState {
public:
    std::shared_ptr<KtObject> a, b;
    int updates = 0;
    // Far more updates than these tests run, so by default no switch is requested.
    int switchAfter = 1000000;
    int collisions = 0;
    std::function<void(int step, KtObject&)> script; // scripted input per step

    void create() override {
        note("first.create");
        a = kite::make<KtObject>(100.0, 100.0, 20.0, 20.0);
        b = kite::make<KtObject>(300.0, 100.0, 20.0, 20.0);
        a->velocity->set_x(120);
        b->velocity->set_x(-120);
        add(a);
        add(b);
    }
    // The script runs before the base update so that a velocity it sets already counts in the same
    // step. Overlaps are tested after the movement, when both boxes have their new positions.
    void update(double elapsed) override {
        note("first.update");
        if (script) script(updates, *a);
        KtState::update(elapsed);
        // No groups are named, yet the state's two boxes are still tested against each other, as
        // BoxesMoveAndCollide relies on. The callback pushes them apart and passes on whether it
        // did.
        if (KtG::overlap(nullptr, nullptr, nullptr, [](KtObject& x, KtObject& y) { return KtObject::separate(x, y); }))
            ++collisions;
        // Counted before the comparison, so switchAfter = 2 requests the switch during the second
        // update.
        if (++updates == switchAfter) KtG::switchState(kite::make<LoopSecondState>());
    }
    void draw() override {
        note("first.draw");
        KtState::draw();
    }
    void destroy() override {
        note("first.destroy");
        KtState::destroy();
    }
};

// An input manager and a camera that report every call of the loop.
class ReportingInput : public kite::IKtInputManager {
public:
    void reset() override { note("input.reset"); }
    void update() override { note("input.update"); }
    void onFocus() override { note("input.onFocus"); }
    void onFocusLost() override { note("input.onFocusLost"); }
    void destroy() override {}
    const char* className() const override { return "test.ReportingInput"; }
};

// Only update and destroy go on to KtCamera. The drawing calls are recorded and do nothing else,
// so this camera leaves no picture.
class ReportingCamera : public kite::KtCamera {
public:
    void update(double elapsed) override {
        note("camera.update");
        KtCamera::update(elapsed);
    }
    void checkResize() override { note("camera.checkResize"); }
    void clearDrawStack() override { note("camera.clearDrawStack"); }
    void fill(uint32_t, bool, double) override { note("camera.fill"); }
    void render() override { note("camera.render"); }
    void drawFX() override { note("camera.drawFX"); }
    void destroy() override {
        note("camera.destroy");
        KtCamera::destroy();
    }
};

class KtGameLoopTest : public ::testing::Test {
protected:
    testing_support::EngineSaveSandbox save;
    std::vector<std::string> log;
    int64_t now = 0;
    std::shared_ptr<platform::Stage> stage;

    // The statics are reset first, since the handlers below have to be added to the signals of the
    // fresh engine. They are in place before any game exists and therefore also catch the
    // start-up.
    void SetUp() override {
        testing_support::resetStatics();
        journal = &log;
        auto& s = *KtG::signals;
        s.preStateSwitch->add([] { note("preStateSwitch"); });
        s.postStateSwitch->add([] { note("postStateSwitch"); });
        s.preStateCreate->add([](std::shared_ptr<KtState>) { note("preStateCreate"); });
        s.preGameStart->add([] { note("preGameStart"); });
        s.postGameStart->add([] { note("postGameStart"); });
        s.preUpdate->add([] { note("preUpdate"); });
        s.postUpdate->add([] { note("postUpdate"); });
        s.preDraw->add([] { note("preDraw"); });
        s.postDraw->add([] { note("postDraw"); });
        s.gameResized->add([](int32_t w, int32_t h) { note("gameResized " + std::to_string(w) + "x" + std::to_string(h)); });
        stage = platform::Stage::create(1280, 720);
    }
    void TearDown() override {
        // Cut off before the reset, so that whatever is destroyed there adds nothing to the log.
        journal = nullptr;
        testing_support::resetStatics();
    }

    // Returns a game that has already started: addChild runs the start-up, including the factory
    // and the first state's create. The clock is therefore replaced before that call.
    std::shared_ptr<KtGame> makeGame(std::function<std::shared_ptr<KtState>()> first) {
        auto game = KtGame::create(1920, 1080, 60, 60, true, false, std::move(first));
        game->getTimer = [this] { return now; };
        stage->addChild(game);
        return game;
    }
    void frame(int64_t ms) {
        // The clock has to move before the event is sent, because the game works out the elapsed
        // time while handling it.
        now += ms;
        platform::Event e(platform::Event::ENTER_FRAME);
        stage->dispatchEvent(e);
    }
};

} // namespace

TEST_F(KtGameLoopTest, StartupStepsAndTheOrderOfAStateSwitch) {
    std::shared_ptr<BoxesState> first;
    auto game = makeGame([&] {
        first = kite::make<BoxesState>();
        first->switchAfter = 2;
        return first;
    });
    // The factory ran inside makeGame, so first is already filled here.
    ASSERT_TRUE(first);
    EXPECT_EQ(game->_state, first);
    const std::vector<std::string> startup = {"preStateSwitch", "preGameStart", "preStateCreate", "first.create",
                                              "postGameStart", "postStateSwitch", "gameResized 1280x720"};
    EXPECT_EQ(log, startup);
    EXPECT_EQ(game->x(), 0); // 1280x720 shows the whole canvas at 2/3

    // Drops the start-up entries so that the list below covers just the three frames.
    log.clear();
    frame(17); // first update; the accumulator starts at one step, 17 ms more still make one
    frame(17); // second update requests the switch
    frame(17); // the switch happens at the start of this step
    const std::vector<std::string> expected = {
        "preUpdate", "first.update", "postUpdate", "preDraw", "first.draw", "postDraw",
        "preUpdate", "first.update", "postUpdate", "preDraw", "first.draw", "postDraw",
        "preStateSwitch", "first.destroy", "preStateCreate", "second.create", "postStateSwitch",
        "preUpdate", "second.update", "postUpdate", "preDraw", "second.draw", "postDraw",
    };
    EXPECT_EQ(log, expected);
}

// The gap is 300 - 120 = 180 pixels and the boxes close it at 240 per second, so they meet after
// about 0.75 s. The 120 frames of 17 ms last about two seconds, which leaves plenty of room.
TEST_F(KtGameLoopTest, BoxesMoveAndCollide) {
    std::shared_ptr<BoxesState> first;
    makeGame([&] { return first = kite::make<BoxesState>(); });
    for (int i = 0; i < 120; ++i) frame(17);
    EXPECT_GT(first->collisions, 0);
    // Separated: never overlapping after a step.
    EXPECT_LE(first->a->get_x() + 20, first->b->get_x() + 1e-9);
}

// Not even the preUpdate and postUpdate signals are sent while the state is inactive; the draw
// part of the frame remains.
TEST_F(KtGameLoopTest, InactiveStateStopsTheStepButKeepsDrawing) {
    std::shared_ptr<BoxesState> first;
    makeGame([&] { return first = kite::make<BoxesState>(); });
    frame(17);
    first->set_active(false);
    log.clear();
    frame(17);
    EXPECT_EQ(log, (std::vector<std::string>{"preDraw", "first.draw", "postDraw"}));
}

TEST_F(KtGameLoopTest, ResizeReachesTheScaleMode) {
    auto game = makeGame([] { return kite::make<BoxesState>(); });
    stage->setStageSize(1000, 1000);
    log.clear();
    platform::Event e(platform::Event::RESIZE);
    stage->dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"gameResized 1000x1000"}));
    // At 1000 wide the 16:9 picture is 562.5 high. Half of the remaining 437.5 is 218.75, which
    // becomes 219 whole pixels.
    EXPECT_EQ(game->y(), 219);
    EXPECT_EQ(KtG::scaleMode->offset->get_y(), 219);
}

TEST_F(KtGameLoopTest, StageFocusEventsPauseTheLoop) {
    auto game = makeGame([] { return kite::make<BoxesState>(); });
    frame(17);
    platform::Event lost(platform::Event::DEACTIVATE);
    stage->dispatchEvent(lost);
    // Losing focus also lowers the stage's frame rate, and regaining it brings back the 60 the
    // game was created with.
    EXPECT_EQ(stage->frameRate(), 10);
    log.clear();
    frame(17);
    EXPECT_TRUE(log.empty());
    platform::Event back(platform::Event::ACTIVATE);
    stage->dispatchEvent(back);
    EXPECT_EQ(stage->frameRate(), 60);
    frame(17);
    EXPECT_FALSE(log.empty());
}

// A paused replay still carries out a switch that is pending: the paused
// tick runs whole (switch, step, draw), and the one after it is paused again.
TEST_F(KtGameLoopTest, APausedReplayStillTicksWhileASwitchIsPending) {
    makeGame([] { return kite::make<BoxesState>(); });
    frame(17);
    KtG::vcr->paused = true;
    log.clear();
    frame(17);
    EXPECT_TRUE(log.empty());

    // Requested from outside an update, since the paused game runs none that could ask for it.
    KtG::switchState(kite::make<LoopSecondState>());
    frame(17);
    const std::vector<std::string> switched = {
        "preStateSwitch", "first.destroy", "preStateCreate", "second.create", "postStateSwitch",
        "preUpdate", "second.update", "postUpdate", "preDraw", "second.draw", "postDraw",
    };
    EXPECT_EQ(log, switched);
    // Carrying out the switch must not leave a single-step request behind, or the next frame would
    // run as well.
    EXPECT_FALSE(KtG::vcr->stepRequested);

    log.clear();
    frame(17);
    EXPECT_TRUE(log.empty());
}

namespace {

// Plays 600 or more scripted updates and returns the final positions and velocities. The fixture's
// frame and makeGame are protected, so the test passes them in as callables.
std::vector<double> replay(KtGameLoopTest* self, const std::function<void(int64_t)>& frame,
                           const std::function<std::shared_ptr<KtGame>(std::function<std::shared_ptr<KtState>()>)>& mk) {
    (void)self;
    std::shared_ptr<BoxesState> first;
    mk([&] {
        first = kite::make<BoxesState>();
        // Scripted input: a steering pattern over the steps.
        first->script = [](int step, KtObject& o) {
            // The vertical speed changes every 37 steps in the cycle -55.5, 0, 55.5: steps 0 to 36
            // give -55.5, steps 37 to 73 give 0.
            o.velocity->set_y(((step / 37) % 3 - 1) * 55.5);
            // Step 0 matches too, so box a starts by turning round: 120 becomes -120 * 0.75 + 3.3
            // = -86.7.
            if (step % 91 == 0) o.velocity->set_x(-o.velocity->get_x() * 0.75 + 3.3);
        };
        return first;
    });
    // Uneven frame times, 150 ms for each round of seven, including one of 0. The number of steps
    // therefore varies from frame to frame, and the result has to repeat all the same.
    int64_t pattern[] = {17, 16, 17, 33, 0, 17, 50};
    int i = 0;
    while (first->updates < 600) frame(pattern[i++ % 7]);
    return {first->a->get_x(), first->a->get_y(), first->b->get_x(), first->b->get_y(),
            first->a->velocity->get_x(), first->b->velocity->get_x()};
}

} // namespace

TEST_F(KtGameLoopTest, SameScriptedInputGivesTheSamePositionsBitForBit) {
    auto frameFn = [this](int64_t ms) { frame(ms); };
    auto mk = [this](std::function<std::shared_ptr<KtState>()> f) { return makeGame(std::move(f)); };
    std::vector<double> one = replay(this, frameFn, mk);
    // The second run needs fresh statics, signals and a new stage, so the fixture is taken down
    // and set up by hand. The clock is not set back; the results must depend on elapsed time and
    // not on the clock's value.
    TearDown();
    SetUp();
    std::vector<double> two = replay(this, frameFn, mk);
    ASSERT_EQ(one.size(), two.size());
    // Compares the bytes and not the values, so even a difference in the last bit, or between 0.0
    // and -0.0, makes the test fail.
    EXPECT_EQ(std::memcmp(one.data(), two.data(), one.size() * sizeof(double)), 0);
    EXPECT_NE(one[0], 100.0); // it did move
}

TEST_F(KtGameLoopTest, InputsSoundAndCamerasTakeTheirPlacesInTheStepAndTheSwitch) {
    std::shared_ptr<BoxesState> first;
    auto game = makeGame([&] {
        first = kite::make<BoxesState>();
        first->switchAfter = 1;
        return first;
    });
    // The start-up switch left one default camera of the game's size.
    ASSERT_EQ(KtG::cameras->list->size(), 1u);
    EXPECT_EQ(KtG::camera, KtG::cameras->list->front());
    EXPECT_EQ(KtG::camera->width, 1920);
    EXPECT_EQ(KtG::camera->height, 1080);
    ASSERT_TRUE(KtG::gamepads);
    // The inputs are updated in list order, so their places matter as well as their presence.
    ASSERT_EQ(KtG::inputs->list.size(), 3u);
    EXPECT_EQ(KtG::inputs->list[0], KtG::keys);
    EXPECT_EQ(KtG::inputs->list[1], KtG::get_mouse());
    EXPECT_EQ(KtG::inputs->list[2], KtG::gamepads);

    // Added after the start-up, so these two take part in ordinary steps but show up in none of
    // the start-up calls.
    KtG::inputs->add(std::make_shared<ReportingInput>());
    KtG::cameras->add(kite::make<ReportingCamera>());
    // Put into the graphic cache only to show later that the switch clears it.
    KtG::bitmap->create(4, 4, 0xFFFF0000, false, std::string("doomed"));
    ASSERT_TRUE(KtG::bitmap->checkCache("doomed"));
    ASSERT_TRUE(KtG::renderBlit); // the test stage has no GL context

    log.clear();
    frame(17); // the update that requests the switch
    // With renderBlit on, the camera's clearDrawStack and render are not expected. The buffer is
    // prepared before the state draws, and the effects go on top afterwards.
    const std::vector<std::string> step = {
        "preUpdate", "input.update", "first.update", "camera.update", "postUpdate",
        "preDraw", "camera.checkResize", "camera.fill", "first.draw", "camera.drawFX", "postDraw",
    };
    EXPECT_EQ(log, step);

    log.clear();
    frame(17); // the switch: cameras first, then the inputs, then the state
    // The reporting camera is destroyed by the switch and so is missing from the step that
    // follows, while the reporting input is only reset and goes on being updated.
    const std::vector<std::string> switched = {
        "camera.destroy", "input.reset", "preStateSwitch", "first.destroy", "preStateCreate",
        "second.create", "postStateSwitch", "preUpdate", "input.update", "second.update", "postUpdate",
        "preDraw", "second.draw", "postDraw",
    };
    EXPECT_EQ(log, switched);
    EXPECT_FALSE(KtG::bitmap->checkCache("doomed"));
    ASSERT_EQ(KtG::cameras->list->size(), 1u);
    EXPECT_EQ(KtG::camera->ID, 0);
    // The switch replaces the camera list, so the shared default list must point at the new one
    // and not at the one that went away.
    EXPECT_EQ(kite::KtCamera::_defaultCameras, KtG::cameras->defaults);
    (void)game;
}

TEST_F(KtGameLoopTest, InputsHearOfFocusOnlyWithAutoPause) {
    makeGame([] { return kite::make<BoxesState>(); });
    KtG::inputs->add(std::make_shared<ReportingInput>());
    platform::Event lost(platform::Event::DEACTIVATE);
    platform::Event back(platform::Event::ACTIVATE);
    log.clear();
    stage->dispatchEvent(lost);
    stage->dispatchEvent(back);
    // From here on the same two events must add nothing, so the log holds just the pair from the
    // first round.
    KtG::autoPause = false;
    stage->dispatchEvent(lost);
    stage->dispatchEvent(back);
    EXPECT_EQ(log, (std::vector<std::string>{"input.onFocusLost", "input.onFocus"}));
}

// An update ends by putting the game's own filters on it, or none while they
// are turned off; a step that does not run leaves the filters as they are.
TEST_F(KtGameLoopTest, AnUpdateSetsTheGameFiltersWhileTheyAreEnabled) {
    using Filters = std::optional<std::vector<platform::BitmapFilterPtr>>;
    // Filters are compared by pointer, so one and stale count as different although both hold a
    // plain filter.
    const std::vector<platform::BitmapFilterPtr> one{std::make_shared<platform::BitmapFilter>()};
    const Filters stale = std::vector<platform::BitmapFilterPtr>{std::make_shared<platform::BitmapFilter>()};
    struct Case {
        const char* name;
        bool enabled;
        Filters filters;
        Filters expected;
    };
    // No filters and an empty list are separate cases, since the optional keeps them apart and the
    // update must pass on each as it is.
    const Case cases[] = {
        {"enabled, no filters", true, std::nullopt, std::nullopt},
        {"enabled, one filter", true, one, one},
        {"enabled, an empty list", true, std::vector<platform::BitmapFilterPtr>{}, std::vector<platform::BitmapFilterPtr>{}},
        {"disabled, one filter", false, one, std::nullopt},
    };
    std::shared_ptr<BoxesState> first;
    auto game = makeGame([&] { return first = kite::make<BoxesState>(); });
    EXPECT_FALSE(game->_filters.has_value());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the stale filter; if the update did nothing, that filter would
        // still be there and the comparison would fail.
        game->setFilters(stale);
        game->filtersEnabled = c.enabled;
        game->_filters = c.filters;
        frame(17);
        EXPECT_EQ(game->filters(), c.expected);
    }

    // With the state inactive no update runs, so turning the filters off has no effect yet.
    first->set_active(false);
    game->setFilters(stale);
    game->filtersEnabled = false;
    frame(17);
    EXPECT_EQ(game->filters(), stale);
}

TEST_F(KtGameLoopTest, StartWarnsOnlyWhenUpdatesAreSlowerThanDraws) {
    std::vector<std::string> warnings;
    KtG::log->setSink([&](const std::string& text, const kite::LogStyle&) { warnings.push_back(text); });
    // Counts over everything logged so far, so the second check expects 1 in total, caused by the
    // game with 30 updates and 60 draws.
    auto mentionsRate = [&] {
        return std::count_if(warnings.begin(), warnings.end(), [](const std::string& w) {
            return w.find("The update framerate shouldn't be smaller than the draw framerate") != std::string::npos;
        });
    };
    makeGame([] { return kite::make<BoxesState>(); });
    EXPECT_EQ(mentionsRate(), 0);

    auto slow = KtGame::create(1920, 1080, 30, 60, true, false, [] { return kite::make<BoxesState>(); });
    slow->getTimer = [this] { return now; };
    // The game starts inside addChild, so the warning has been logged by the end of this
    // statement. It gets a stage of its own and stays apart from the first game.
    platform::Stage::create(1280, 720)->addChild(slow);
    EXPECT_EQ(mentionsRate(), 1);
}

TEST_F(KtGameLoopTest, TheGameHearsAssetChangesUntilItGoes) {
    auto& assets = platform::Assets::dispatcher();
    // The dispatcher is shared by the whole process and may already have a listener, so the end is
    // compared with this value and not simply with false.
    bool before = assets.hasEventListener(platform::Event::CHANGE);
    {
        auto game = makeGame([] { return kite::make<BoxesState>(); });
        EXPECT_TRUE(assets.hasEventListener(platform::Event::CHANGE));
        platform::Event change(platform::Event::CHANGE);
        assets.dispatchEvent(change); // reaches the graphic cache without harm
        // The stage and KtG::game each keep a reference; both are dropped here, and the local
        // pointer goes at the end of the block.
        stage->removeChild(game);
        KtG::game = nullptr;
    }
    EXPECT_EQ(assets.hasEventListener(platform::Event::CHANGE), before);
}

namespace {

// The error lines about states that KtG::log receives while it lives (the
// test's game also reports its missing save name and cursor image).
struct ErrorLog {
    std::vector<std::string> lines;
    ErrorLog() {
        KtG::log->setSink([this](const std::string& text, const kite::LogStyle& style) {
            // The style is recognised by its address, so the line must have been logged with the
            // shared ERROR style itself.
            if (&style == kite::LogStyle::ERROR.get() && text.find(" state") != std::string::npos)
                lines.push_back(text);
        });
    }
    // The sink holds this object's address, so it has to be removed before the object is gone.
    ~ErrorLog() { KtG::log->setSink(nullptr); }
};

} // namespace

TEST_F(KtGameLoopTest, ASwitchToNoStateIsRefusedAndTheCurrentStateStays) {
    ErrorLog errors;
    std::shared_ptr<BoxesState> first;
    auto game = makeGame([&] { return first = kite::make<BoxesState>(); });
    frame(17);
    // Refused at the call: the error is logged and the request that was there stays in place.
    KtG::switchState(nullptr);
    frame(17);
    EXPECT_EQ(game->_state, first);
    EXPECT_EQ(game->_requestedState, first);
    EXPECT_EQ(errors.lines, (std::vector<std::string>{
                                "[ERROR] KtG.switchState: no next state was given, so the current state stays."}));

    // Written past KtG::switchState, the request is refused at the switch.
    errors.lines.clear();
    // Goes round the check in KtG::switchState, so the game finds the empty request itself. It
    // must also put the current state back as the request, or every later frame would report the
    // same error.
    game->_requestedState = nullptr;
    frame(17);
    EXPECT_EQ(game->_state, first);
    EXPECT_EQ(game->_requestedState, first);
    EXPECT_EQ(errors.lines, (std::vector<std::string>{
                                "[ERROR] KtGame.switchState: no state was requested, so the current state stays."}));
    const int updates = first->updates;
    // One more frame gives exactly one more update, so the refusal did not stop the loop.
    frame(17);
    EXPECT_EQ(first->updates, updates + 1);
}

TEST_F(KtGameLoopTest, AFirstStateFactoryThatGivesNothing) {
    ErrorLog errors;
    // The factory holds this flag by reference, so the test can change what it gives after the
    // game has been made.
    bool giveNothing = true;
    std::shared_ptr<BoxesState> first;
    auto factory = [&]() -> std::shared_ptr<KtState> {
        if (giveNothing) return nullptr;
        return first = kite::make<BoxesState>();
    };
    const std::string refused = "KtGame: the initial state's factory gave no state, so the game cannot start.";
    // At the very start there is no earlier state to keep, so the refusal has to be an exception;
    // the same text also goes to the error log.
    try {
        makeGame(factory);
        ADD_FAILURE() << "the game started without a state";
    } catch (const kite::KtError& e) {
        EXPECT_EQ(std::string(e.what()), refused);
    }
    EXPECT_EQ(errors.lines, (std::vector<std::string>{"[ERROR] " + refused}));
    // The exception came out of addChild, so the stage and KtG::game may still hold the game that
    // didn't start. Both are cleared before the next one is made.
    stage->removeChildren();
    KtG::game = nullptr;

    // A game reset whose factory gives nothing keeps the state it has.
    giveNothing = false;
    auto game = makeGame(factory);
    ASSERT_TRUE(first);
    // A separate copy, because the factory would overwrite first if it were to give a new state.
    auto kept = first;
    errors.lines.clear();
    giveNothing = true;
    game->_resetGame = true;
    frame(17);
    frame(17);
    EXPECT_EQ(game->_state, kept);
    EXPECT_GT(kept->updates, 0);
    EXPECT_EQ(errors.lines, (std::vector<std::string>{
                                "[ERROR] KtGame: the initial state's factory gave no state, so the current state stays."}));
}

TEST_F(KtGameLoopTest, AGameFreedWhileItsStageLivesLeavesNoListenerOnTheStage) {
    const char* types[] = {platform::Event::ENTER_FRAME, platform::Event::RESIZE, platform::Event::ACTIVATE,
                           platform::Event::DEACTIVATE};
    // A weak pointer doesn't keep the game alive and shows whether the last owner has let go.
    std::weak_ptr<KtGame> freed;
    {
        auto game = makeGame([] { return kite::make<BoxesState>(); });
        freed = game;
        for (const char* type : types) EXPECT_TRUE(stage->hasEventListener(type)) << type;
        stage->removeChild(game);
        KtG::game = nullptr;
    }
    // Without this check the missing listeners would prove little, since a game that is still
    // alive could have removed them when it left the stage.
    ASSERT_TRUE(freed.expired());
    for (const char* type : types) {
        EXPECT_FALSE(stage->hasEventListener(type)) << type;
        platform::Event e(type);
        stage->dispatchEvent(e); // calls nothing of the freed game
    }
}
