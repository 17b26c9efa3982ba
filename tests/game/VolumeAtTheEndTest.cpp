// A volume or mute change made with the keys, and the game ended at once,
// before the sound tray has slid away and saved it: the end keeps it.

#include "harness/GameHarness.h"
#include "kite/KtG.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/system/ui/KtSoundTray.h"
#include "kite/KtGame.h"
#include "platform/app/Application.h"
#include "platform/app/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

struct EndCase {
    const char* name;
    // Ends the run; the harness's restart then takes the game down (as the
    // program's own end does) and boots it again on the same saves.
    std::function<void(harness::GameHarness&)> end;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

// Frames until the game has ended; false when it never did.
bool stepUntilEnded(harness::GameHarness& game, int frames = 10) {
    try {
        game.step(frames);
    } catch (const std::exception&) {
        return true;  // "The game has exited"
    }
    return false;
}

class VolumeAtTheEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(VolumeAtTheEndTest, AKeyChangeJustBeforeTheEndIsKept) {
    harness::GameHarness game;
    ASSERT_TRUE(game.runUntilStarted());
    ASSERT_TRUE(game.runUntilText("Menu"));
    game.step(30);
    ASSERT_DOUBLE_EQ(kite::KtG::sound->get_volume(), 1);
    game.key(SDLK_MINUS);
    game.key(SDLK_MINUS);
    game.key(SDLK_0);
    ASSERT_TRUE(kite::KtG::sound->muted);
    const double volume = kite::KtG::sound->get_volume();
    ASSERT_NEAR(volume, 0.8, 1e-9);
    ASSERT_TRUE(kite::KtG::game->soundTray && kite::KtG::game->soundTray->active) << "the tray has gone already";

    GetParam().end(game);
    game.restart();
    ASSERT_TRUE(game.runUntilStarted());
    EXPECT_DOUBLE_EQ(kite::KtG::sound->get_volume(), volume);
    EXPECT_TRUE(kite::KtG::sound->muted);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, VolumeAtTheEndTest,
    ::testing::Values(EndCase{"TakenDown", [](harness::GameHarness&) {}},
                      EndCase{"WindowClosed",
                              [](harness::GameHarness& game) {
                                  SDL_Event close{};
                                  close.type = SDL_WINDOWEVENT;
                                  close.window.event = SDL_WINDOWEVENT_CLOSE;
                                  close.window.windowID = SDL_GetWindowID(game.window().sdlWindow());
                                  SDL_PushEvent(&close);
                                  EXPECT_TRUE(stepUntilEnded(game)) << "the close did not end the game";
                              }},
                      EndCase{"EndGame",
                              [](harness::GameHarness& game) {
                                  ASSERT_TRUE(game.clickText("Menu"));
                                  ASSERT_TRUE(game.runUntilText("End Game", 60));
                                  try {
                                      game.clickText("End Game");
                                  } catch (const std::exception&) {
                                  }
                                  stepUntilEnded(game);
                                  EXPECT_TRUE(game.app().exited()) << "End Game did not end the game";
                              }}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

} // namespace
