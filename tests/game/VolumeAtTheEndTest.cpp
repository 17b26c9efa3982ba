// A volume or mute change made with the keys, and the game ended at once,
// before the sound tray has slid away and saved it: the end keeps it. So it
// does for the Settings' sliders, their overlay still open.

#include "harness/GameHarness.h"
#include "kite/KtG.h"
#include "kite/sound/KtSoundGroup.h"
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

std::string caseName(const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; }

// Frames until the game has ended; false when it never did.
bool stepUntilEnded(harness::GameHarness& game, int frames = 10) {
    try {
        game.step(frames);
    } catch (const std::exception&) {
        return true;  // "The game has exited"
    }
    return false;
}

void closeTheWindow(harness::GameHarness& game) {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(game.window().sdlWindow());
    SDL_PushEvent(&close);
    EXPECT_TRUE(stepUntilEnded(game)) << "the close did not end the game";
}

// "End Game" in the menu, which must be open.
void endGame(harness::GameHarness& game) {
    ASSERT_TRUE(game.runUntilText("End Game", 60));
    try {
        game.clickText("End Game");
    } catch (const std::exception&) {
    }
    stepUntilEnded(game);
    EXPECT_TRUE(game.app().exited()) << "End Game did not end the game";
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
                      EndCase{"WindowClosed", closeTheWindow},
                      EndCase{"EndGame",
                              [](harness::GameHarness& game) {
                                  ASSERT_TRUE(game.clickText("Menu"));
                                  endGame(game);
                              }}),
    caseName);

// The Settings' sliders moved, and the game ended with the Settings open or
// after their "Close": the next start has what the sliders showed.
class SlidersAtTheEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(SlidersAtTheEndTest, WhatTheSlidersShowIsWhatTheNextStartHas) {
    harness::GameHarness game;
    ASSERT_TRUE(game.runUntilStarted());
    ASSERT_TRUE(game.runUntilText("Menu"));
    game.step(30);
    ASSERT_TRUE(game.clickText("Menu"));
    ASSERT_TRUE(game.runUntilText("Settings", 60));
    ASSERT_TRUE(game.clickText("Settings"));
    ASSERT_TRUE(game.runUntilText("Music", 60));
    ASSERT_DOUBLE_EQ(kite::KtG::sound->defaultMusicGroup->get_volume(), 0.25);
    // The Sound's track runs from x 107 over 1670 (its handle's width off):
    // a half; the Music's right end: the full volume.
    const double soundY = 270 + 18 + 25, musicY = 540 + 18 + 25;
    game.click(107 + 1670 * 0.5, soundY);
    game.click(1826, musicY);
    game.step();
    const double sound = kite::KtG::sound->get_volume(), music = kite::KtG::sound->defaultMusicGroup->get_volume();
    ASSERT_DOUBLE_EQ(sound, 0.5);
    ASSERT_DOUBLE_EQ(music, 1);

    GetParam().end(game);
    game.restart();
    ASSERT_TRUE(game.runUntilStarted());
    EXPECT_DOUBLE_EQ(kite::KtG::sound->get_volume(), sound);
    EXPECT_DOUBLE_EQ(kite::KtG::sound->defaultMusicGroup->get_volume(), music);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SlidersAtTheEndTest,
    ::testing::Values(EndCase{"TakenDownWithSettingsOpen", [](harness::GameHarness&) {}},
                      EndCase{"WindowClosedWithSettingsOpen", closeTheWindow},
                      EndCase{"EndGameAfterClose",
                              [](harness::GameHarness& game) {
                                  ASSERT_TRUE(game.clickText("Close"));
                                  endGame(game);
                              }}),
    caseName);

} // namespace
