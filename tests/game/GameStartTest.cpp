#include "game/ApplicationMain.h"
#include "game/DocumentClass.h"
#include "game/Preloader.h"
#include "harness/GameHarness.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/display/Stage.h"
#include "platform/events/FullScreenEvent.h"
#include "support/Artefacts.h"
#include "support/OffscreenGame.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

namespace {

// The game as the program starts it: its window, the preloader for at least
// one second, then the hub.
TEST(GameStartTest, ShowsThePreloaderForASecondThenTheHub) {
    harness::GameHarness game;
    platform::Window& window = game.window();
    EXPECT_STREQ(SDL_GetWindowTitle(window.sdlWindow()), "Quorlet Brindory");
    EXPECT_EQ(window.stage()->stageWidth(), 1280);
    EXPECT_EQ(window.stage()->stageHeight(), 720);
    EXPECT_EQ(game.app().meta().get("name"), "Quorlet Brindory");
    const Uint32 flags = SDL_GetWindowFlags(window.sdlWindow());
    EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
    EXPECT_FALSE(flags & SDL_WINDOW_FULLSCREEN);
    EXPECT_FALSE(flags & SDL_WINDOW_HIDDEN);
    EXPECT_FALSE(flags & SDL_WINDOW_BORDERLESS);
    EXPECT_EQ(window.stage()->color(), 0xFFFFFFu);
    EXPECT_EQ(window.stage()->frameRate(), 60);

    game.step();
    EXPECT_TRUE(game.preloaderShowing());
    EXPECT_FALSE(game.started());
    game.advance(500);
    EXPECT_TRUE(game.preloaderShowing());
    EXPECT_TRUE(game.findText("Loading..."));
    ASSERT_TRUE(game.saveFrame(testing_support::artefactPath("gamestart-preloader.png").string()));

    ASSERT_TRUE(game.runUntilStarted());
    EXPECT_GE(game.elapsedMs(), 1000);
    EXPECT_FALSE(game.preloaderShowing());
    ASSERT_TRUE(kite::KtG::game);
    EXPECT_EQ(kite::KtG::width, 1920);
    EXPECT_EQ(kite::KtG::height, 1080);
    EXPECT_FALSE(kite::KtG::autoPause);
    game.step(10);
    // The hub, with its background drawn.
    EXPECT_TRUE(game.findText("Create Quorlet"));
    platform::BitmapDataPtr frame = game.frame();
    ASSERT_TRUE(frame);
    const std::uint32_t sky = frame->getPixel32(640, 20) & 0xFFFFFF;
    EXPECT_GT(sky & 0xFF, (sky >> 16) & 0xFF) << std::hex << sky;  // blue above
    ASSERT_TRUE(game.saveFrame(testing_support::artefactPath("gamestart-hub.png").string()));
}

// Right after the document is made, one "resize" lays the engine out before
// its first frame; "fullScreen" follows only for a full-screen window.
TEST(GameStartTest, OneResizeFollowsTheDocumentAndNoFullScreenEvent) {
    harness::GameHarness game;
    platform::Stage& stage = *game.window().stage();
    int resizes = 0, fullScreens = 0;
    bool documentFirst = false;
    stage.addEventListener(platform::Event::RESIZE, [&](platform::Event&) {
        ++resizes;
        documentFirst = game::ApplicationMain::document() != nullptr;
    });
    stage.addEventListener(platform::FullScreenEvent::FULL_SCREEN, [&](platform::Event&) { ++fullScreens; });
    ASSERT_TRUE(game.runUntilStarted());
    game.step(5);
    EXPECT_EQ(resizes, 1);
    EXPECT_TRUE(documentFirst);
    EXPECT_EQ(fullScreens, 0);
    // The document is the first container's child and holds the engine.
    auto document = game::ApplicationMain::document();
    ASSERT_TRUE(document);
    EXPECT_EQ(document->parent(), stage.getChildAt(0).get());
    EXPECT_EQ(document->game, kite::KtG::game);
    EXPECT_EQ(kite::KtG::game->parent(), document.get());
}

// Main starts the engine windowed (its start-full-screen argument is false),
// so a window opened full screen leaves it as the engine starts, before the
// document would report it.
TEST(GameStartTest, AFullScreenWindowIsMadeWindowedByTheEngine) {
    harness::GameHarness::Options options;
    options.config["fullscreen"] = true;
    harness::GameHarness game(options);
    if (!game.window().isFullscreen()) GTEST_SKIP() << "this video driver opens no full-screen window";
    std::vector<bool> events;
    game.window().stage()->addEventListener(platform::FullScreenEvent::FULL_SCREEN, [&](platform::Event& e) {
        events.push_back(static_cast<platform::FullScreenEvent&>(e).fullScreen);
    });
    ASSERT_TRUE(game.runUntilStarted());
    EXPECT_FALSE(game.window().isFullscreen());
    EXPECT_EQ(events, std::vector<bool>{false});
}

// The frame in which the preloader leaves already shows the game, never a
// blank window between the two.
TEST(GameStartTest, NoBlankFrameBetweenThePreloaderAndTheHub) {
    harness::GameHarness game;
    ASSERT_TRUE(game.runUntil([&] { return !game.preloaderShowing(); }, 120));
    platform::BitmapDataPtr frame = game.frame();
    ASSERT_TRUE(frame);
    testing_support::saveFrame(*frame, testing_support::artefactPath("gamestart-handover.png").string());
    int white = 0;
    for (int y = 0; y < frame->height(); y += 40)
        for (int x = 0; x < frame->width(); x += 40) white += (frame->getPixel32(x, y) & 0xFFFFFF) == 0xFFFFFF;
    EXPECT_LT(white, 100);
}

} // namespace
