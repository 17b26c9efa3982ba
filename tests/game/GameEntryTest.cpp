#include "game/ApplicationMain.h"
#include "game/DocumentClass.h"
#include "game/GameStatics.h"
#include "harness/GameHarness.h"
#include "platform/app/Application.h"
#include "platform/app/FatalError.h"
#include "platform/app/MainThread.h"
#include "platform/app/System.h"
#include "platform/app/Window.h"
#include "platform/display/Stage.h"
#include "platform/events/UncaughtErrorEvent.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A document whose construction throws: it is refused as it joins the stage,
// inside DocumentClass's constructor.
void refuseTheDocument(platform::Stage& stage) {
    stage.addEventListener("added", [](platform::Event& e) {
        if (dynamic_cast<game::DocumentClass*>(e.target())) throw std::runtime_error("document refused");
    });
}

struct ErrorListener {
    std::vector<std::string> seen;
    bool cancel = false;
    void listen(platform::Stage& stage) {
        stage.uncaughtErrorEvents().addEventListener(platform::UncaughtErrorEvent::UNCAUGHT_ERROR,
                                                     [this](platform::Event& e) {
                                                         seen.push_back(static_cast<platform::UncaughtErrorEvent&>(e).text());
                                                         if (cancel) e.preventDefault();
                                                     });
    }
};

bool throwsDocumentRefused(harness::GameHarness& game) {
    try {
        game.runUntil([&] { return !game.preloaderShowing(); }, 200);
    } catch (const std::runtime_error& e) {
        return std::string(e.what()) == "document refused";
    }
    return false;
}

// With the stage's uncaught-error events on, a listener that cancels the
// event has dealt with the error: the loop goes on.
TEST(GameStartErrorTest, ACancelledErrorEventLetsTheProgramGoOn) {
    harness::GameHarness game;
    platform::Stage& stage = *game.window().stage();
    refuseTheDocument(stage);
    stage.setUncaughtErrorEventsEnabled(true);
    ErrorListener listener;
    listener.cancel = true;
    listener.listen(stage);
    ASSERT_TRUE(game.runUntil([&] { return !game.preloaderShowing(); }, 200));
    EXPECT_EQ(listener.seen, std::vector<std::string>{"document refused"});
    game.step(30);
    EXPECT_FALSE(game.app().exited());
    EXPECT_EQ(game::ApplicationMain::document(), nullptr);
}

// Not cancelled, the error goes on out of the loop, as it does with the
// events off (then without any event).
TEST(GameStartErrorTest, AnUnhandledErrorEventGoesOnToTheProcessEntry) {
    harness::GameHarness game;
    platform::Stage& stage = *game.window().stage();
    refuseTheDocument(stage);
    stage.setUncaughtErrorEventsEnabled(true);
    ErrorListener listener;
    listener.listen(stage);
    EXPECT_TRUE(throwsDocumentRefused(game));
    EXPECT_EQ(listener.seen, std::vector<std::string>{"document refused"});
}

TEST(GameStartErrorTest, WithTheEventsOffTheErrorGoesOnWithoutOne) {
    harness::GameHarness game;
    platform::Stage& stage = *game.window().stage();
    refuseTheDocument(stage);
    ErrorListener listener;
    listener.cancel = true;
    listener.listen(stage);
    EXPECT_TRUE(throwsDocumentRefused(game));
    EXPECT_TRUE(listener.seen.empty());
}

// The process as main() runs it, with a document that is refused: the
// window and the engine go (the exit listeners run), then the error is
// printed and the process ends with 255. Both ways of the switch end alike
// when no listener cancels.
void runTheProgramWithARefusedDocument(bool errorEvents) {
    platform::MainThread::post([errorEvents] {
        platform::Application* app = game::ApplicationMain::application();
        if (!app || !app->window()) return;
        platform::Stage& stage = *app->window()->stage();
        refuseTheDocument(stage);
        stage.setUncaughtErrorEventsEnabled(errorEvents);
        stage.uncaughtErrorEvents().addEventListener(platform::UncaughtErrorEvent::UNCAUGHT_ERROR,
                                                     [](platform::Event&) { std::fprintf(stderr, "error event\n"); });
        app->onExit.add([](int) { std::fprintf(stderr, "exit listeners\n"); });
    });
    platform::System::exit(platform::runGuarded([]() -> int {
        game::initStatics();
        game::ApplicationMain::main();
    }));
}

TEST(GameStartErrorTest, TheFatalPathEndsTheProcessWith255AfterTheGameIsDown) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runTheProgramWithARefusedDocument(true), ::testing::ExitedWithCode(255),
                "error event\nexit listeners\nError: document refused\n");
    EXPECT_EXIT(runTheProgramWithARefusedDocument(false), ::testing::ExitedWithCode(255),
                "exit listeners\nError: document refused\n");
}

// main() registers its entry point before create reads the command line,
// which here ends the process before any window.
TEST(GameEntryTest, MainRegistersTheEntryPointThenCreates) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Made first, the registry outlives the handler at the exit.
            (void)platform::System::entryPoint("QuorletBrindory");
            std::atexit([] {
                std::fprintf(stderr, "%s\n", platform::System::entryPoint("QuorletBrindory") ? "registered" : "none");
            });
            platform::System::setArguments({"QuorletBrindory", "--bogus-flag"});
            game::initStatics();
            game::ApplicationMain::main();
        },
        ::testing::ExitedWithCode(2),
        "^QuorletBrindory: unrecognized option '--bogus-flag'\nTry 'QuorletBrindory --help'.\nregistered\n$");
}

} // namespace
