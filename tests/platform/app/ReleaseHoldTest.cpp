// A press and its release that arrive together reach different engine steps:
// the event loop holds the release back until a step has seen the press. An
// engine of fixed 1/60 s steps on a stepped clock stands in for the real one
// and reports each step as the real one does.

#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/app/ReleaseHold.h"
#include "platform/app/Window.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "support/SdlEvents.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

using Seen = std::vector<std::string>;

class ReleaseHoldTest : public ::testing::Test {
protected:
    static constexpr std::int64_t kStepNanos = 1'000'000'000 / 60;

    Application app;
    Window* window = nullptr;
    SteppedClock clock;
    std::int64_t lastFrame = 0, accumulator = 0;
    Seen sinceStep;           // input that reached the stage since the last step
    std::vector<Seen> steps;  // what each step saw

    void SetUp() override {
        WindowAttributes a;
        a.width = 320;
        a.height = 240;
        window = &app.createWindow(a);
        window->translator().setMouseCapture([](bool) {});
        app.runFrames(2);  // lets the driver's own start-up events pass
        for (const char* t : {"mouseDown", "mouseUp", "mouseMove", "keyDown", "keyUp", "deactivate"})
            window->stage()->addEventListener(t, [this](Event& e) { sinceStep.push_back(describe(e)); });
        window->stage()->addEventListener("enterFrame", [this](Event&) { runSteps(); });
        frame(17);  // the engine's first step: from now on it reports
        steps.clear();
    }

    static std::string describe(Event& e) {
        std::string s = e.type();
        if (auto* m = dynamic_cast<MouseEvent*>(&e))
            s += "@" + std::to_string(static_cast<int>(m->stageX)) + "," + std::to_string(static_cast<int>(m->stageY));
        if (auto* k = dynamic_cast<KeyboardEvent*>(&e); k && k->repeat) s += " repeat";
        return s;
    }

    // The fixed timestep: as many steps as the elapsed time holds.
    void runSteps() {
        accumulator += clock.nowNanos() - lastFrame;
        lastFrame = clock.nowNanos();
        while (accumulator >= kStepNanos) {
            steps.push_back(sinceStep);
            sinceStep.clear();
            app.inputConsumed();
            accumulator -= kStepNanos;
        }
    }
    void frame(int ms) {
        clock.advanceMillis(ms);
        app.step();
    }

    Uint32 windowId() const { return SDL_GetWindowID(window->sdlWindow()); }
    void pushButton(bool down, int x, int y) {
        sdl_events::push(sdl_events::button(windowId(), down, SDL_BUTTON_LEFT, x, y));
    }
    void pushKey(bool down, SDL_Keycode sym = SDLK_a, bool repeat = false) {
        SDL_Event e = sdl_events::key(windowId(), down, sym);
        e.key.repeat = repeat ? 1 : 0;
        sdl_events::push(e);
    }
};

struct TogetherCase {
    const char* name;
    bool keys;
    std::vector<int> framesMs;   // the frames after the pair was pushed
    std::vector<Seen> expected;  // what each of their steps saw
};

std::string caseName(const testing::TestParamInfo<TogetherCase>& info) { return info.param.name; }

class APressAndItsReleaseTogether : public ReleaseHoldTest, public testing::WithParamInterface<TogetherCase> {};

TEST_P(APressAndItsReleaseTogether, ReachTwoSteps) {
    const TogetherCase& c = GetParam();
    if (c.keys) {
        pushKey(true);
        pushKey(false);
    } else {
        pushButton(true, 100, 50);
        pushButton(false, 110, 60);
    }
    for (int ms : c.framesMs) frame(ms);
    EXPECT_EQ(steps, c.expected);
    EXPECT_TRUE(sinceStep.empty());
}

const Seen kNothing{};
const Seen kMouseDown{"mouseDown@100,50"};
const Seen kMouseUp{"mouseUp@110,60"};
const Seen kKeyDown{"keyDown"};
const Seen kKeyUp{"keyUp"};

INSTANTIATE_TEST_SUITE_P(
    , APressAndItsReleaseTogether,
    testing::Values(
        TogetherCase{"MouseOneStepPerFrame", false, {17, 17}, {kMouseDown, kMouseUp}},
        // The press goes in the frame without a step; the release waits
        // through it and through the step that sees the press.
        TogetherCase{"MouseAFrameWithoutAStepDoesNotCount", false, {5, 17, 17}, {kMouseDown, kMouseUp}},
        TogetherCase{"MouseTwoStepsInAFrame", false, {34, 17}, {kMouseDown, kNothing, kMouseUp}},
        TogetherCase{"KeysOneStepPerFrame", true, {17, 17}, {kKeyDown, kKeyUp}},
        TogetherCase{"KeysAFrameWithoutAStepDoesNotCount", true, {5, 17, 17}, {kKeyDown, kKeyUp}},
        TogetherCase{"KeysTwoStepsInAFrame", true, {34, 17}, {kKeyDown, kNothing, kKeyUp}}),
    caseName);

TEST_F(ReleaseHoldTest, WhatComesAfterAHeldReleaseWaitsBehindIt) {
    pushButton(true, 10, 10);
    pushButton(false, 10, 10);
    sdl_events::push(sdl_events::motion(windowId(), 40, 40));
    pushButton(true, 40, 40);
    pushButton(false, 40, 40);
    pushKey(true);
    frame(17);
    // Arrives while the first release still waits: behind all of it.
    sdl_events::push(sdl_events::motion(windowId(), 50, 50));
    frame(17);
    frame(17);
    EXPECT_EQ(steps, (std::vector<Seen>{{"mouseDown@10,10"},
                                        {"mouseUp@10,10", "mouseMove@40,40", "mouseDown@40,40"},
                                        {"mouseUp@40,40", "keyDown", "mouseMove@50,50"}}));
}

TEST_F(ReleaseHoldTest, AReleaseWhosePressAStepHasSeenGoesAtOnce) {
    pushButton(true, 100, 50);
    frame(34);  // two steps
    pushButton(false, 110, 60);
    frame(17);
    pushKey(true);
    frame(17);
    // A repeat is no new press: the release after it does not wait.
    pushKey(true, SDLK_a, true);
    pushKey(false);
    frame(17);
    EXPECT_EQ(steps, (std::vector<Seen>{kMouseDown, kNothing, kMouseUp, kKeyDown, {"keyDown repeat", "keyUp"}}));
}

TEST_F(ReleaseHoldTest, WindowEventsPassAHeldRelease) {
    pushButton(true, 100, 50);
    pushButton(false, 110, 60);
    sdl_events::push(sdl_events::window(windowId(), SDL_WINDOWEVENT_FOCUS_LOST));
    frame(17);
    EXPECT_EQ(steps, (std::vector<Seen>{{"mouseDown@100,50", "deactivate"}}));
}

// An engine that stops stepping (paused, gone) cannot see the press: its
// release goes after a bounded number of turns, and so does what waits behind.
TEST_F(ReleaseHoldTest, AnEngineWithoutStepsGetsTheReleaseAfterABoundedWait) {
    pushButton(true, 100, 50);
    pushButton(false, 110, 60);
    pushKey(true);
    for (int i = 0; i < ReleaseHold::kMaxFramesWithoutStep; ++i) frame(0);
    EXPECT_EQ(sinceStep, kMouseDown);
    frame(0);
    EXPECT_EQ(sinceStep, (Seen{"mouseDown@100,50", "mouseUp@110,60", "keyDown"}));
    EXPECT_TRUE(steps.empty());
    // Held again as soon as a step reports.
    pushButton(true, 100, 50);
    pushButton(false, 110, 60);
    frame(17);
    frame(17);
    EXPECT_EQ(steps, (std::vector<Seen>{{"mouseDown@100,50", "mouseUp@110,60", "keyDown", "mouseDown@100,50"},
                                        kMouseUp}));
}

} // namespace
