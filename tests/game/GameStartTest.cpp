#include "game/ApplicationMain.h"
#include "game/Preloader.h"
#include "harness/GameHarness.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/display/Stage.h"
#include "support/Artefacts.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace {

// The game as the program starts it: its window, the preloader for at least
// one second, then the first state.
TEST(GameStartTest, ShowsThePreloaderForASecondThenTheFirstState) {
    harness::GameHarness game;
    platform::Window& window = game.window();
    EXPECT_STREQ(SDL_GetWindowTitle(window.sdlWindow()), "Quorlet Brindory");
    EXPECT_EQ(window.stage()->stageWidth(), 1280);
    EXPECT_EQ(window.stage()->stageHeight(), 720);
    EXPECT_EQ(game.app().meta().get("name"), "Quorlet Brindory");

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
    ASSERT_TRUE(game.saveFrame(testing_support::artefactPath("gamestart-first-state.png").string()));
}

} // namespace
