// The hub played through the harness: the real game, booted as the program
// boots it, offscreen at 1280 x 720, with its saves in a folder of its own.

#include "game/CreditsSubState.h"
#include "game/GameStatics.h"
#include "game/MainState.h"
#include "game/MenuSubState.h"
#include "game/QuorletGame.h"
#include "game/Screens.h"
#include "game/SettingsSubState.h"
#include "game/save/AbstractSave.h"
#include "game/ui/Button.h"
#include "harness/GameHarness.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/addons/effects/chainable/KtEffectSprite.h"
#include "kite/addons/transition/Transition.h"
#include "kite/addons/ui/KtClickArea.h"
#include "kite/sound/KtSound.h"
#include "kite/sound/KtSoundGroup.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/util/KtSave.h"
#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/display/BitmapData.h"
#include "platform/util/FileSystem.h"
#include "support/Artefacts.h"
#include "support/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using game::MainState;
using game::QuorletLocation;
using harness::GameHarness;

// A quorlet file as the game writes it.
std::vector<uint8_t> hubQuorletFile(int seed, int size = 64) {
    // An opaque grey whose shade follows the seed: 1 gives 0xFF101010. From 16 on the product
    // reaches the alpha bits, but the OR keeps alpha at 0xFF.
    auto bitmap = platform::BitmapData::create(size, size, true, 0xFF000000u | uint32_t(seed * 0x101010));
    auto q = std::make_shared<game::QuorletRecord>();
    // A placeholder: a loaded quorlet gets its id from the name of its file, which the caller
    // chooses.
    q->id = "x";
    q->stats = {1, 1, 1};
    q->sprite = kite::make<kite::KtSprite>(0.0, 0.0, bitmap);
    // Encoding with the game's own code keeps these files in step with the format that the load
    // expects.
    save::AbstractSave codec;
    std::vector<uint8_t> bytes;
    codec.writePngData(*q, bytes);
    return bytes;
}

// Creates the parent folders first, because opening a stream does not make them and a name such as
// "kitchen/x.png" needs one. Binary mode keeps newline bytes inside the PNG unchanged on every
// platform.
void writeHubFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Compares the whole text, so "0 / 2 Quorlets" does not count as "0 Quorlets". Used where several
// labels share the same words.
int countTexts(const GameHarness& game, const std::string& text) {
    auto all = game.texts();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const auto& t) { return t.text == text; }));
}

// Each test calls boot once, then usually waits on loaded() before it uses the hub, since the
// quorlets can still be loading when boot returns. The helpers ask the game for its state on each
// call, so they stay right after a switch of state.
class HubPlayTest : public ::testing::Test {
protected:
    std::unique_ptr<GameHarness> game;
    testing_support::TempDir saves;

    // Boots on the test's save folder, with the given files in it first.
    void boot(const std::vector<std::string>& quorlets = {}) {
        // The files are encoded before any harness exists, so the game's statics have to be set up
        // here first. With no files the folder is left as it is, and a test may put its own files
        // there before calling boot.
        if (!quorlets.empty()) {
            game::initStatics();
            // The names are relative to quorlets/, so a leading folder places the quorlet in that
            // area and a bare name leaves it in none.
            for (std::size_t i = 0; i < quorlets.size(); ++i)
                writeHubFile(saves.str() + "/quorlets/" + quorlets[i], hubQuorletFile(int(i) + 1));
        }
        GameHarness::Options options;
        options.storageDir = saves.str();
        game = std::make_unique<GameHarness>(options);
        ASSERT_TRUE(game->runUntilStarted());
    }
    // Members are destroyed in reverse order, which would remove the save folder before the game.
    // Ending the game here lets it close while its folder still exists.
    void TearDown() override { game.reset(); }

    // Null while another state, such as an area, is current. The tests rely on that to wait for a
    // return to the hub.
    std::shared_ptr<MainState> hub() const { return std::dynamic_pointer_cast<MainState>(game->state()); }
    bool loaded() { return game->runUntil([this] { return hub() && hub()->quorletsLoaded; }, 300); }
    // Follows the chain of open substates to its end: with settings open over the menu it gives
    // the settings, and with nothing open it gives null.
    std::shared_ptr<kite::KtSubState> top() const {
        auto open = game->state() ? game->state()->subState : nullptr;
        while (open && open->subState) open = open->subState;
        return open;
    }
    // Clicks a text (a button's caption) on screen; false when it is not there.
    bool clickText(const std::string& text) {
        auto hit = game->findText(text);
        if (!hit) return false;
        game->mouseMove(hit->centerX(), hit->centerY());
        game->click(hit->centerX(), hit->centerY());
        // One step after the click, so that what it opened or relabelled can be found by the next
        // call.
        game->step();
        return true;
    }
    // Adds no separator, because the harness's folder already ends in one. The folder from
    // saves.str() does not, so a slash is written out where that is used.
    std::string path(const std::string& relative) const { return game->storageDir() + relative; }
};

TEST_F(HubPlayTest, AnEmptyFolderShowsZeroCountsAndCreateQuorlet) {
    boot();
    ASSERT_TRUE(loaded());
    game->step();
    // One label for each of the three areas; the total has its own wording and is checked next.
    EXPECT_EQ(countTexts(*game, "0 Quorlets"), 3);
    EXPECT_TRUE(game->findText("0 / 2 Quorlets"));
    EXPECT_TRUE(game->findText("Create Quorlet"));
    EXPECT_TRUE(game->findText("Menu"));
    EXPECT_TRUE(game->findText("Release"));
    EXPECT_FALSE(game->findText(MainState::LOADING_TEXT));
}

TEST_F(HubPlayTest, TwoStoredQuorletsInTwoSlotsHideCreateQuorlet) {
    boot({"kitchen/{AAAAAAAA-0000-4000-8000-000000000001}.png", "{AAAAAAAA-0000-4000-8000-000000000002}.png"});
    ASSERT_TRUE(loaded());
    game->step();
    // One quorlet is in the kitchen and one in no area. Both count towards the 2 slots, but only
    // the first shows in an area's count.
    EXPECT_TRUE(game->findText("2 / 2 Quorlets"));
    EXPECT_TRUE(game->findText("1 Quorlets"));
    EXPECT_EQ(countTexts(*game, "0 Quorlets"), 2);
    EXPECT_FALSE(game->findText("Create Quorlet"));
}

TEST_F(HubPlayTest, WhileLoadingOnlyMenuActs) {
    // Enough files that the load spans frames: each frame takes at most the
    // files read ahead (16) at its start, so 400 need 25 frames or more.
    std::vector<std::string> many;
    // Numbers from 1000 to 1399 keep the names unique and equally long.
    for (int i = 0; i < 400; ++i) many.push_back("{LOAD-" + std::to_string(1000 + i) + "}.png");
    boot(many);
    auto h = hub();
    ASSERT_TRUE(h);
    // The clicks below mean something only while the load is running, so a load that is already
    // over skips the test instead of failing it.
    if (h->quorletsLoaded) GTEST_SKIP() << "the load finished within the first frame";
    EXPECT_TRUE(game->findText(MainState::LOADING_TEXT));
    EXPECT_FALSE(game->findText("Create Quorlet"));
    auto kitchen = h->areaSpriteLink[1].area;
    game->click(kitchen->get_x() + kitchen->get_width() / 2, kitchen->get_y() + 100);
    game->click(20 + 100, 1080 - 20 - 38);  // "Release"
    game->step();
    // Checked again after the clicks: had the load ended between them, the checks below would no
    // longer be about a loading hub.
    ASSERT_FALSE(h->quorletsLoaded) << "the load ended during the clicks";
    EXPECT_EQ(game->state(), h);
    EXPECT_FALSE(h->leaving());
    ASSERT_TRUE(clickText("Menu"));
    EXPECT_TRUE(std::dynamic_pointer_cast<game::MenuSubState>(h->subState));
    // The menu is still open here, so the load has to finish beneath it.
    ASSERT_TRUE(loaded());
}

TEST_F(HubPlayTest, ParallaxOutlineAndAClickThatFadesToTheArea) {
    boot();
    ASSERT_TRUE(loaded());
    auto h = hub();
    // The distance a layer travels as the mouse crosses the full width. The two layers move in
    // opposite directions and meet at -d / 2 when the mouse is in the middle.
    const double d = h->backDiff;
    ASSERT_GT(d, 0);
    // The window is 1280 wide: its last pixel is game x 1918.5, read as 1918.
    struct Case {
        double x, far, front;
    } cases[] = {{0, -d, 0}, {960, -d / 2, -d / 2}, {1920, 0, -d}};
    for (const Case& c : cases) {
        game->mouseMove(c.x, 200);
        game->step();
        // A layer moves d / 1920 for each game pixel of the mouse, so the tolerance is worth two
        // pixels. That covers the right edge, where 1920 is read as 1918; the 1e-9 is for
        // rounding.
        EXPECT_NEAR(h->backFar->get_x(), c.far, d * 2 / 1920 + 1e-9) << c.x;
        EXPECT_NEAR(h->backFor->get_x(), c.front, d * 2 / 1920 + 1e-9) << c.x;
    }

    auto& mine = h->areaSpriteLink[2];
    const double mx = mine.area->get_x() + mine.area->get_width() / 2, my = mine.area->get_y() + 200;
    game->mouseMove(mx, my);
    // No step stands between the move and this check, so the outline must be on by the time
    // mouseMove returns.
    EXPECT_TRUE(mine.sprite->effectsEnabled);
    game->mouseMove(mx, 150);
    EXPECT_FALSE(mine.sprite->effectsEnabled) << "gone in the update after the mouse left";

    game->click(mx, my);
    EXPECT_TRUE(h->leaving());
    game->step();
    EXPECT_TRUE(std::dynamic_pointer_cast<kite::Transition>(h->subState)) << "fading out";
    // Leaving takes three stages: the flag is set by the click, the fade is open one step later,
    // and the state changes when the fade is done. Holding h keeps the old hub alive, so a new
    // state cannot take its address and pass for it.
    ASSERT_TRUE(game->runUntil([&] { return game->state() != h; }, 30));
    EXPECT_STREQ(game->state()->className(), "area.MineAreaState");
}

TEST_F(HubPlayTest, ReturningSavesAtOnceAndTheMusicKeepsPlaying) {
    boot({"{OLD00000-0000-4000-8000-000000000001}.png"});
    auto& sound = kite::KtG::sound;
    ASSERT_TRUE(sound->music);
    // A second reference to the playing sound, kept so that the end of the test can tell the same
    // object from a new one.
    auto music = sound->music;
    // Fading in over one second.
    EXPECT_LT(music->get_volume(), 0.1);
    game->step(30);
    // 30 frames are half of the one-second fade at 60 frames a second. The tolerance of 0.08
    // allows for almost 5 frames already run during boot.
    EXPECT_NEAR(music->get_volume(), 0.5, 0.08);
    game->step(35);
    // 65 frames in all, past the end of the fade, so the volume must be exactly full.
    EXPECT_DOUBLE_EQ(music->get_volume(), 1.0);
    ASSERT_TRUE(loaded());
    EXPECT_FALSE(std::filesystem::exists(path("game.json"))) << "a first visit saves nothing";

    auto first = hub();
    // The areas leave the hub's music playing (the creator plays its own).
    ASSERT_TRUE(clickText("Release"));
    ASSERT_TRUE(game->runUntil([&] { return game->state() != first; }, 30));
    // A new quorlet as the creator's "Finish" makes it, back to the hub with a fade in.
    auto made = std::make_shared<game::QuorletRecord>();
    made->id = game::QuorletGame::newQuorletId();
    made->sprite = kite::make<kite::KtSprite>(0.0, 0.0, platform::BitmapData::create(50, 40, true, 0xFF336699));
    game::QuorletGame::quorletList.push_back(made);
    // The stored quorlet is at the front because the new one was pushed to the back. Only its
    // location in memory changes here; moving its file is left to the hub's save.
    game::QuorletGame::quorletList.front()->location = QuorletLocation::OFFICE;
    kite::KtG::switchState(game::newMainState(true));
    // The switch is only requested above and happens in a later step. Until then the area is
    // current and hub() is null.
    ASSERT_TRUE(game->runUntil([&] { return hub() != nullptr; }, 30));
    auto back = hub();
    // Saved within the step that made the hub: the fade in still covers it.
    EXPECT_TRUE(std::dynamic_pointer_cast<kite::Transition>(back->subState));
    EXPECT_TRUE(std::filesystem::exists(path("quorlets/" + made->id + ".png")));
    // The file has to follow the location set in memory, while the new quorlet, given no location,
    // is written directly under quorlets/.
    EXPECT_TRUE(std::filesystem::exists(path("quorlets/office/{OLD00000-0000-4000-8000-000000000001}.png")));
    EXPECT_TRUE(std::filesystem::exists(path("game.json")));
    game->step();
    EXPECT_TRUE(game->findText("2 / 2 Quorlets"));
    EXPECT_TRUE(game->findText("1 Quorlets"));
    // The same music, not started again.
    EXPECT_EQ(sound->music, music);
    EXPECT_TRUE(music->get_playing());
    // Still at full volume: a second fade in would have started near 0.
    EXPECT_DOUBLE_EQ(music->get_volume(), 1.0);
}

TEST_F(HubPlayTest, ARoundTripThroughTheKitchenMovesTheFileAsTheHubIsEntered) {
    const std::string id = "{CAFE0000-0000-4000-8000-000000000001}";
    boot({id + ".png"});
    ASSERT_TRUE(loaded());
    auto h = hub();
    auto kitchen = h->areaSpriteLink[1].area;
    game->click(kitchen->get_x() + kitchen->get_width() / 2, kitchen->get_y() + 150);
    ASSERT_TRUE(game->runUntil([&] { return game->state() != h; }, 30));
    ASSERT_STREQ(game->state()->className(), "area.KitchenAreaState");
    game->step(15);
    ASSERT_TRUE(clickText("Place"));
    // Time for a save to happen if the area made one, so that the check below would catch it.
    game->step(40);
    // Nothing is written in the area.
    EXPECT_TRUE(std::filesystem::exists(path("quorlets/" + id + ".png")));
    ASSERT_TRUE(clickText("Back"));
    ASSERT_TRUE(game->runUntil([&] { return hub() != nullptr; }, 40));
    // The open fade shows that the hub has only just been entered, so the file checks that follow
    // prove a save on entry and not some later one.
    EXPECT_TRUE(std::dynamic_pointer_cast<kite::Transition>(hub()->subState)) << "still fading in";
    EXPECT_TRUE(std::filesystem::exists(path("quorlets/kitchen/" + id + ".png")));
    // The file must be moved and not copied, or the next load would find the same quorlet twice.
    EXPECT_FALSE(std::filesystem::exists(path("quorlets/" + id + ".png")));
    game->step();
    EXPECT_TRUE(game->findText("1 Quorlets"));
    EXPECT_TRUE(game->findText("1 / 2 Quorlets"));
}

TEST_F(HubPlayTest, AGameJsonThatCanNotBeReadIsStillThereAfterTheHubSavesOverIt) {
    // Valid JSON up to the stray x at its end, so a reader that stopped at the closing brace would
    // accept 15, 10 and 8.
    const std::string broken = R"({"maxStats":{"working":15,"cooking":10,"mining":8},"version":1}x)";
    std::filesystem::create_directories(saves.str());
    std::ofstream(saves.str() + "/game.json", std::ios::binary) << broken;
    boot({"{BEEF0000-0000-4000-8000-000000000001}.png"});
    ASSERT_TRUE(loaded());
    // Nothing is taken from the part before the x: the best stats stay at zero.
    EXPECT_EQ(game::QuorletGame::bestStats, (game::QuorletStats{0, 0, 0}));
    // The hub saves at its next entry.
    auto first = hub();
    kite::KtG::switchState(game::newMainState(true));
    // The old hub is a MainState as well, so a check for null alone would pass at once, before the
    // switch and its save.
    ASSERT_TRUE(game->runUntil([&] { return hub() != nullptr && hub() != first; }, 60));
    EXPECT_TRUE(save::GameData::problemIn(platform::FileSystem::readText(path("game.json"))).empty());
    // The broken text has to survive byte for byte under the second name, while game.json itself
    // now holds readable data.
    EXPECT_EQ(platform::FileSystem::readText(path("game.json.unreadable")), broken);
    const auto& log = game->logLines();
    // Exactly one line names the kept file, although the hub was entered twice.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("game.json.unreadable") != std::string::npos; }),
              1);
}

TEST_F(HubPlayTest, MenuTogglesTheWindowModeAndTakesTheInput) {
    boot();
    ASSERT_TRUE(loaded());
    auto h = hub();
    ASSERT_TRUE(clickText("Menu"));
    auto menu = std::dynamic_pointer_cast<game::MenuSubState>(h->subState);
    ASSERT_TRUE(menu);
    EXPECT_FALSE(game->window().isFullscreen());
    // The caption names the mode that a click leads to, so it must change with the window each
    // time.
    ASSERT_TRUE(clickText("Fullscreen"));
    EXPECT_TRUE(game->window().isFullscreen());
    EXPECT_TRUE(game->findText("Windowed"));
    ASSERT_TRUE(clickText("Windowed"));
    EXPECT_FALSE(game->window().isFullscreen());
    EXPECT_TRUE(game->findText("Fullscreen"));

    // The hub beneath takes nothing: its office stays dark, and nothing leaves.
    auto& office = h->areaSpriteLink[0];
    const double ox = office.area->get_x() + office.area->get_width() / 2, oy = office.area->get_y() + 100;
    game->mouseMove(ox, oy);
    game->click(ox, oy);
    game->step(2);
    // The pointer is right over the office, where a hub without a menu would light the outline and
    // leave on the click.
    EXPECT_FALSE(office.sprite->effectsEnabled);
    EXPECT_FALSE(h->leaving());
    // Settings over the menu: the menu's "Credits" is dead beneath it.
    ASSERT_TRUE(clickText("Settings"));
    ASSERT_TRUE(std::dynamic_pointer_cast<game::SettingsSubState>(menu->subState));
    game->click(960, 810);
    game->step(2);
    // Had the click reached the menu, the credits would have taken the place of the settings.
    EXPECT_TRUE(std::dynamic_pointer_cast<game::SettingsSubState>(menu->subState));
    ASSERT_TRUE(clickText("Close"));
    EXPECT_EQ(menu->subState, nullptr);
    ASSERT_TRUE(clickText("Credits"));
    auto credits = std::dynamic_pointer_cast<game::CreditsSubState>(menu->subState);
    ASSERT_TRUE(credits);
    for (const std::string& entry : game::CreditsSubState::entries()) EXPECT_TRUE(game->findText(entry)) << entry;
    auto first = game->findText(game::CreditsSubState::entries()[0]);
    EXPECT_DOUBLE_EQ(first->y, 162);
    ASSERT_TRUE(clickText("Close"));
    // Each "Close" takes away one level: first the credits, leaving the menu on top, then the
    // menu, leaving the bare hub.
    EXPECT_EQ(top(), menu);
    ASSERT_TRUE(clickText("Close"));
    EXPECT_EQ(h->subState, nullptr);
}

TEST_F(HubPlayTest, EndGameExitsWithCodeZeroAndTheEngineSaveIsWritten) {
    boot();
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(clickText("Menu"));
    auto end = game->findText("End Game");
    ASSERT_TRUE(end);
    // Kept in memory only until the game ends.
    kite::KtG::save->record()->set("hubProbe", 7);
    game->mouseMove(end->centerX(), end->centerY());
    game->mouseDown(end->centerX(), end->centerY());
    // Press and release are sent separately because the exit leaves the release as an exception. A
    // press that already ended the game would throw outside this check and fail the test.
    EXPECT_THROW(game->mouseUp(end->centerX(), end->centerY()), std::exception);
    EXPECT_TRUE(game->app().exited());
    EXPECT_EQ(game->app().exitCode(), 0);
    const std::string sol = game->engineSavePath();
    ASSERT_TRUE(std::filesystem::exists(sol)) << sol;
    const std::string bytes = testing_support::fileText(sol);
    // Looks for the key's name only, which the file holds as plain text; the value is not
    // compared.
    EXPECT_NE(bytes.find("hubProbe"), std::string::npos);
}

TEST_F(HubPlayTest, SettingsChangeTheVolumesLiveAndKeepThemAcrossARestart) {
    boot();
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(clickText("Menu"));
    ASSERT_TRUE(clickText("Settings"));
    // Sound to the left end, music to the right end; the track runs from x 107
    // over 1720. In a 1280-wide window the leftmost pixel on it is game x 108.
    const double soundY = 270 + 18 + 25, musicY = 540 + 18 + 25;
    game->mouseMove(900, soundY);
    game->mouseDown(900, soundY);
    game->mouseMove(500, soundY);
    // The handle's travel is 1670, which is 50 less than the track. At x 500 this gives 393 /
    // 1670, about 0.235. The button is still down, so the volume must follow the drag and not wait
    // for the release.
    EXPECT_NEAR(kite::KtG::sound->get_volume(), (500 - 107) / 1670.0, 0.002) << "live while dragging";
    game->mouseMove(108, soundY);
    game->mouseUp(108, soundY);
    const double soundVolume = kite::KtG::sound->get_volume();
    // The leftmost reachable pixel, 108, is one past the start of the track: 1 / 1670 is about
    // 0.0006, not quite zero.
    EXPECT_NEAR(soundVolume, 0, 0.001);
    // From 107 to 1826 is 1719, more than the travel of 1670, so the volume has to stop at exactly
    // 1.
    game->drag(900, musicY, 1826, musicY, 6);
    game->step();
    EXPECT_DOUBLE_EQ(kite::KtG::sound->defaultMusicGroup->get_volume(), 1);
    ASSERT_TRUE(clickText("Close"));
    EXPECT_TRUE(std::dynamic_pointer_cast<game::MenuSubState>(top()));

    // A second run on the same folder starts with those volumes.
    game->restart();
    ASSERT_TRUE(game->runUntilStarted());
    // Compared with the value read before the restart and not with 0, because the drag could not
    // reach the very end.
    EXPECT_DOUBLE_EQ(kite::KtG::sound->get_volume(), soundVolume);
    EXPECT_DOUBLE_EQ(kite::KtG::sound->defaultMusicGroup->get_volume(), 1);
}

TEST_F(HubPlayTest, FramesOfTheHubMenuAndSettings) {
    boot({"kitchen/{AAAAAAAA-0000-4000-8000-000000000001}.png"});
    ASSERT_TRUE(loaded());
    auto h = hub();
    auto& kitchen = *h->areaSpriteLink[1].area;
    game->mouseMove(kitchen.get_x() + kitchen.get_width() / 2, kitchen.get_y() + 80);
    game->step(70);  // past the music's fade in and the outline's first draw
    auto hubFrame = game->frame();
    ASSERT_TRUE(hubFrame);
    EXPECT_EQ(hubFrame->width(), 1280);
    EXPECT_EQ(hubFrame->height(), 720);
    ASSERT_TRUE(game->saveFrame(testing_support::artefactPath("hub-play.png").string()));
    // "Create Quorlet" green at the top right (window pixels: 2/3 of the game's).
    auto px = [](const platform::BitmapDataPtr& f, double gx, double gy) {
        // The frame has window pixels and the layout game pixels: the point (600, 313) is read at
        // (400, 208), with fractions dropped.
        return f->getPixel32(int(gx * 2 / 3), int(gy * 2 / 3));
    };
    // Tests green and red only; blue may have any value.
    auto greenish = [](uint32_t p) { return ((p >> 8) & 0xFF) > 150 && ((p >> 16) & 0xFF) < 80; };
    EXPECT_TRUE(greenish(px(hubFrame, h->createButton->get_x() + 40, h->createButton->get_y() + 40)));

    ASSERT_TRUE(clickText("Menu"));
    game->step();
    ASSERT_TRUE(game->saveFrame(testing_support::artefactPath("hub-play-menu.png").string()));
    ASSERT_TRUE(clickText("Settings"));
    game->step();
    auto settingsFrame = game->frame();
    ASSERT_TRUE(game->saveFrame(testing_support::artefactPath("hub-play-settings.png").string()));
    // The settings' white track.
    uint32_t track = px(settingsFrame, 600, 270 + 18 + 25);
    // Blue and red are both high only on the white track. The green of a handle would fail, so the
    // point must lie clear of it.
    EXPECT_GT(track & 0xFF, 230u);
    EXPECT_GT((track >> 16) & 0xFF, 230u);

    // Closing the settings uncovers the menu, whose "Credits" takes no clicks while they are open.
    // The credits' frame is only saved for viewing; its colours are not checked.
    ASSERT_TRUE(clickText("Close"));
    ASSERT_TRUE(clickText("Credits"));
    game->step();
    ASSERT_TRUE(game->saveFrame(testing_support::artefactPath("hub-play-credits.png").string()));
}

} // namespace
