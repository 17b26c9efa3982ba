/*
 * Boots the whole game in a harness and checks the state that start-up leaves: loaded data, a
 * single cursor plugin, the pointer picture and the music volume read from the engine save. Each
 * test builds its own GameHarness and runs it until started before reading the engine's static
 * state. Cursor tests compare pictures by pixel and reloads by object identity, while the volume
 * test boots one game per table row.
 */
#include "game/AssetKeys.h"
#include "game/CursorPlugin.h"
#include "game/Data.h"
#include "game/Main.h"
#include "game/QuorletGame.h"
#include "harness/GameHarness.h"
#include "kite/KtG.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/system/frontEnds/PluginFrontEnd.h"
#include "kite/util/KtSave.h"
#include "platform/app/Assets.h"
#include "platform/display/Bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Matches by dynamic type, so the plugin's place in the list doesn't matter; the result is null
// when none is registered.
std::shared_ptr<game::CursorPlugin> cursorPlugin() {
    for (const auto& plugin : kite::KtG::plugins->list)
        if (auto cursor = std::dynamic_pointer_cast<game::CursorPlugin>(plugin)) return cursor;
    return nullptr;
}

// The cursor's picture has the pixels of the image asset.
bool shows(const char* key) {
    const auto& cursor = kite::KtG::get_mouse()->cursor();
    const platform::BitmapDataPtr image = platform::Assets::getBitmapData(key);
    // A missing cursor, bitmap or asset counts as not shown, which also keeps the dereferences
    // below valid.
    if (!cursor || !cursor->bitmapData() || !image) return false;
    const platform::BitmapData& shown = *cursor->bitmapData();
    // Sizes must agree first, so the loops can read both bitmaps with the same coordinates.
    if (shown.width() != image->width() || shown.height() != image->height()) return false;
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x)
            if (shown.getPixel32(x, y) != image->getPixel32(x, y)) return false;
    return true;
}

TEST(MainTest, BootsTheEngineWithTheDatabaseAndTheCursorPlugin) {
    harness::GameHarness game;
    ASSERT_TRUE(game.runUntilStarted());
    EXPECT_TRUE(game::Data::gem);
    EXPECT_TRUE(game::Data::component);
    EXPECT_FALSE(kite::KtG::autoPause);
    EXPECT_TRUE(game::Main::canPlayMusic->canPlay);
    ASSERT_TRUE(cursorPlugin());
    // cursorPlugin() stops at the first match, so only a count reveals a plugin registered twice.
    EXPECT_EQ(std::count_if(kite::KtG::plugins->list.begin(), kite::KtG::plugins->list.end(),
                            [](const auto& p) { return std::dynamic_pointer_cast<game::CursorPlugin>(p) != nullptr; }),
              1);
    EXPECT_TRUE(shows(game::AssetKeys::CURSOR_POINTER));
}

TEST(MainTest, TheCursorIsReloadedOnlyWhenTheFlagChanged) {
    harness::GameHarness game;
    ASSERT_TRUE(game.runUntilStarted());
    const auto& mouse = kite::KtG::get_mouse();
    const platform::BitmapPtr first = mouse->cursor();

    // On and off again within one step: nothing to do.
    game::QuorletGame::cursorGrab = true;
    game::QuorletGame::cursorGrab = false;
    game.step();
    EXPECT_EQ(mouse->cursor(), first);

    game::QuorletGame::cursorGrab = true;
    game.step();
    const platform::BitmapPtr grab = mouse->cursor();
    EXPECT_NE(grab, first);
    EXPECT_TRUE(shows(game::AssetKeys::CURSOR_GRAB));
    EXPECT_TRUE(cursorPlugin()->lastCursor);
    // With the flag unchanged, the same object must remain; a reload on every step could look
    // identical yet fail this.
    game.step(3);
    EXPECT_EQ(mouse->cursor(), grab);

    game::QuorletGame::cursorGrab = false;
    game.step();
    EXPECT_TRUE(shows(game::AssetKeys::CURSOR_POINTER));
}

struct VolumeCase {
    const char* name;
    kite::KtDynamic saved;  // a null value is written as a null field
    // False leaves the field absent, which separates the Missing row from Null, as both carry
    // nullptr.
    bool write;
    double volume;
};

class MusicVolumeTest : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(MusicVolumeTest, ReadFromTheEngineSave) {
    harness::GameHarness game;
    ASSERT_TRUE(game.runUntilStarted());
    ASSERT_EQ(kite::KtG::save->status.index(), kite::KtSaveStatus::BOUND);
    // Written after the boot, so the value must be read from the record at call time.
    if (GetParam().write) kite::KtG::save->record()->set("musicVolume", GetParam().saved);
    EXPECT_DOUBLE_EQ(game::Main::savedMusicVolume(), GetParam().volume);
}

// Finite numbers pass through, so a saved 0 stays 0, and booleans become 1 or 0; absent, null,
// text and non-finite values give 0.25.
INSTANTIATE_TEST_SUITE_P(Saves, MusicVolumeTest,
                         ::testing::Values(VolumeCase{"Missing", nullptr, false, 0.25},
                                           VolumeCase{"Null", nullptr, true, 0.25},
                                           VolumeCase{"Zero", 0, true, 0},
                                           VolumeCase{"Half", 0.5, true, 0.5},
                                           VolumeCase{"One", 1, true, 1},
                                           VolumeCase{"True", true, true, 1},
                                           VolumeCase{"False", false, true, 0},
                                           VolumeCase{"Text", std::string("loud"), true, 0.25},
                                           VolumeCase{"NotANumber", std::nan(""), true, 0.25},
                                           VolumeCase{"Infinite", HUGE_VAL, true, 0.25}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
