/*
 * Tests the game harness itself by running the whole game in it and comparing what the harness
 * reports with what the engine saw. The input tests swap the hub for a state that records mouse
 * and key events, then send events through the harness and compare the record. The text and button
 * tests look captions up by their words and click where they were found. The last two tests change
 * the music volume, restart the game, and check both the value read back and where the files
 * landed. Engine globals are read only while a harness is alive and started.
 */
#include "game/ApplicationMain.h"
#include "game/ui/Button.h"
#include "harness/GameHarness.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtState.h"
#include "kite/input/KtInputStatus.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/sound/KtSoundGroup.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/text/KtText.h"
#include "kite/util/KtSave.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Records what the engine's input saw in each step.
class InputState : public kite::KtState {
public:
    // Entries in the order seen, such as "press 960,540"; a test compares the whole list, so a
    // stray or repeated event fails it too.
    std::vector<std::string> seen;
    // Both stay at -1, outside the canvas, until the first update.
    int mouseX = -1, mouseY = -1;

    // The text's position and wording are what the text search test expects to find.
    void create() override {
        KtState::create();
        add(kite::make<kite::KtText>(100.0, 200.0, 0.0, std::string("Hello harness"), 40));
    }

    // The just-pressed and just-released statuses are polled once per update. Should a press and a
    // release fall into the same update, the press is recorded first.
    void update(double elapsed) override {
        KtState::update(elapsed);
        const auto& mouse = kite::KtG::get_mouse();
        mouseX = mouse->x;
        mouseY = mouse->y;
        const std::string at = std::to_string(mouse->x) + "," + std::to_string(mouse->y);
        if (mouse->get_justPressed()) seen.push_back("press " + at);
        if (mouse->get_justReleased()) seen.push_back("release " + at);
        if (kite::KtG::keys->checkStatus(kite::KtKey::A, kite::KtInputStatus::JUST_PRESSED)) seen.push_back("key A");
    }
};

// Gives up after 60 steps without reporting it, so a caller that relies on the switch has to check
// the state itself. The extra step at the end runs the game once more with the new state in place.
std::shared_ptr<InputState> switchToInputState(harness::GameHarness& game) {
    auto state = kite::make<InputState>();
    kite::KtG::switchState(state);
    // The hub fades out first.
    game.runUntil([&] { return game.state() == state; }, 60);
    game.step();
    return state;
}

TEST(GameHarnessTest, InputArrivesInGameCoordinates) {
    harness::GameHarness game;
    ASSERT_TRUE(game.runUntilStarted());
    auto state = switchToInputState(game);
    ASSERT_EQ(game.state(), state);

    // The window is 1280 wide and the canvas 1920, so one window pixel is 1.5 game units. The
    // coordinates in this test are multiples of 3 and fall on whole window pixels, for example
    // 1917 / 1.5 = 1278, which keeps rounding out of the exact comparison.
    game.mouseMove(300, 150);
    EXPECT_EQ(state->mouseX, 300);
    EXPECT_EQ(state->mouseY, 150);
    game.click(960, 540);
    game.drag(0, 0, 1917, 1077, 4);
    game.key(SDLK_a);
    const std::vector<std::string> expected{"press 960,540", "release 960,540", "press 0,0", "release 1917,1077",
                                            "key A"};
    // Equality also shows that the plain move and the drag's steps in between add no press or
    // release.
    EXPECT_EQ(state->seen, expected);
}

TEST(GameHarnessTest, FindsTextsByTheirTextWithGamePositions) {
    harness::GameHarness game;
    game.step();
    // The preloader's caption is a text too, in game coordinates.
    auto loading = game.findText("Loading...");
    ASSERT_TRUE(loading);
    // 1.5 is 1920 / 1280, so 36 in window units becomes 54 in game units.
    EXPECT_NEAR(loading->y, 36 * 1.5, 2);
    EXPECT_NEAR(loading->width, 1920, 2);

    ASSERT_TRUE(game.runUntilStarted());
    EXPECT_FALSE(game.findText("Loading..."));
    switchToInputState(game);
    auto hello = game.findText("Hello harness");
    ASSERT_TRUE(hello);
    EXPECT_DOUBLE_EQ(hello->x, 100);
    EXPECT_DOUBLE_EQ(hello->y, 200);
    EXPECT_GT(hello->width, 100);
    EXPECT_TRUE(game.findText("harness", true));
    // Without the second argument the whole text must match, and "harness" is only a part of it.
    EXPECT_FALSE(game.findText("harness"));
}

// A game button found by its caption and clicked where it shows.
TEST(GameHarnessTest, ClicksAButtonFoundByItsCaption) {
    harness::GameHarness game;
    ASSERT_TRUE(game.runUntilStarted());
    auto state = kite::make<kite::KtState>();
    int clicks = 0;
    auto button = kite::make<ui::Button>("Press me", ui::ButtonType::LARGE, [&] { ++clicks; });
    button->setPosition(1300, 800);
    state->add(button);
    kite::KtG::switchState(state);
    // The hub fades out before it lets the state go.
    ASSERT_TRUE(game.runUntil([&] { return game.state() == state; }, 60));
    game.step();
    auto caption = game.findText("Press me");
    ASSERT_TRUE(caption);
    // The caption lies inside the button, so it can't start left of or above the button's corner.
    EXPECT_GE(caption->x, 1300);
    EXPECT_GE(caption->y, 800);
    game.click(caption->centerX(), caption->centerY());
    EXPECT_EQ(clicks, 1);
    // A point outside the button must leave the count alone.
    game.click(200, 200);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(game.clickText("Press"));
    EXPECT_EQ(clicks, 1) << "no text is just \"Press\"";
    EXPECT_TRUE(game.clickText("Press", true));
    EXPECT_EQ(clicks, 2);
    // A limit of 0 still succeeds, since the text already shows and no step is needed to find it.
    EXPECT_TRUE(game.runUntilText("Press me", 0));
    const int before = game.frames();
    EXPECT_FALSE(game.runUntilText("Nowhere", 3));
    // A text that never comes costs exactly the limit, here 3 frames.
    EXPECT_EQ(game.frames() - before, 3);
}

TEST(GameHarnessTest, SavesStayInItsOwnFolderAndSurviveARestart) {
    // Declared outside the block, so that the path can still be checked after the harness is gone.
    std::string storage;
    {
        harness::GameHarness game;
        storage = game.storageDir();
        ASSERT_TRUE(game.runUntilStarted());
        // Nothing saved yet: the music plays at a quarter.
        EXPECT_DOUBLE_EQ(kite::KtG::sound->defaultMusicGroup->get_volume(), 0.25);
        ASSERT_EQ(kite::KtG::save->status.index(), kite::KtSaveStatus::BOUND);
        // As the Music slider sets it; the end keeps it.
        kite::KtG::sound->defaultMusicGroup->set_volume(0.0);

        game.restart();
        ASSERT_TRUE(game.runUntilStarted());
        EXPECT_EQ(game.storageDir(), storage);
        // Written at exit and read back: a saved 0 stays 0.
        EXPECT_DOUBLE_EQ(kite::KtG::sound->defaultMusicGroup->get_volume(), 0);
        const std::string sol = game.engineSavePath();
        EXPECT_TRUE(std::filesystem::exists(sol)) << sol;
        // Inside the harness's temporary folder, beside the saves.
        EXPECT_EQ(sol.rfind(storage, 0), 0u) << sol << " outside " << storage;
    }
    EXPECT_FALSE(std::filesystem::exists(storage));
    harness::GameHarness next;
    EXPECT_NE(next.storageDir(), storage);
}

TEST(GameHarnessTest, AGivenFolderHoldsEverythingItsRunsWrite) {
    testing_support::TempDir outer;
    // Three levels deep, so that a file written one or two folders too high still lands in the
    // outer folder, where the walk at the end finds it. The closing slash lets file names be
    // appended directly.
    const std::string given = outer.str() + "/one/two/three/";
    std::filesystem::create_directories(given);
    {
        harness::GameHarness::Options options;
        options.storageDir = given;
        harness::GameHarness game(options);
        ASSERT_TRUE(game.runUntilStarted());
        kite::KtG::sound->defaultMusicGroup->set_volume(0.5);
        // Here the value is set in the record and flushed by hand, while the test before leaves
        // the writing to the exit.
        kite::KtG::save->record()->set("musicVolume", 0.5);
        EXPECT_TRUE(kite::KtG::save->flush());
        game.restart();
        ASSERT_TRUE(game.runUntilStarted());
        EXPECT_DOUBLE_EQ(kite::KtG::sound->defaultMusicGroup->get_volume(), 0.5);
        EXPECT_EQ(game.engineSavePath(), given + "Velmora/QuorletBrindory.sol");
    }
    // The harness has ended by now, and a folder it was given must outlive it, unlike one it made
    // itself.
    EXPECT_TRUE(std::filesystem::exists(given + "Velmora/QuorletBrindory.sol"));
    EXPECT_TRUE(std::filesystem::exists(given + "quorlets"));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(outer.path())) {
        std::string relative = std::filesystem::relative(entry.path(), outer.path()).string();
        // These are the given path's own folders, made above; whatever else turns up must lie
        // below them.
        if (relative == "one" || relative == "one/two" || relative == "one/two/three") continue;
        EXPECT_EQ(relative.rfind("one/two/three/", 0), 0u) << relative << " is outside the given folder";
    }
}

} // namespace
