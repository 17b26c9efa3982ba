/*
 * Opens the hub's overlays by clicking their buttons and checks their layout, their effects and
 * which of them gets the input. Overlays form a chain: the menu is the hub's sub-state, and the
 * settings or the credits are the menu's. The fixture starts from a settled hub; openMenu() adds
 * the first link and press() acts on the last one, so a test has to open the overlays in that
 * order. Full screen, the volumes and the bound save are global engine state that the tests set
 * and read directly.
 */
#include "HubFixture.h"

#include "game/CreditsSubState.h"
#include "game/MenuSubState.h"
#include "game/SettingsSubState.h"
#include "game/ui/Button.h"
#include "kite/addons/effects/chainable/KtEffectSprite.h"
#include "kite/addons/ui/KtClickArea.h"
#include "kite/sound/KtSoundGroup.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/text/KtText.h"
#include "kite/util/KtSave.h"

namespace game_test {

namespace {

// Keeps the order of the members, which the tests use as an index. A derived class counts too: a
// Button is also a KtText, so asking for texts returns the buttons as well.
template <class T>
std::vector<std::shared_ptr<T>> membersOf(kite::KtState& state) {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& member : state.members)
        if (auto typed = std::dynamic_pointer_cast<T>(member)) found.push_back(typed);
    return found;
}

// Finds the first button whose label matches in full, or null. A button that was relabelled is
// found by its new label only.
std::shared_ptr<ui::Button> overlayButton(kite::KtState& state, const std::string& label) {
    for (const auto& b : membersOf<ui::Button>(state))
        if (b->get_text() == label) return b;
    return nullptr;
}

// The position is the top left corner, so half the size is added: x 20 and width 360 give a centre
// of 200.
double centreX(const kite::KtObject& o) { return o.get_x() + o.get_width() / 2; }
double centreY(const kite::KtObject& o) { return o.get_y() + o.get_height() / 2; }

} // namespace

// The base fixture is set up first, as start() builds on it. A failed assertion in SetUp keeps the
// test body from running, so the tests can take a loaded hub for granted.
class OverlayTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        start();
        ASSERT_TRUE(settle());
    }
    // The click is applied in the next step, and only then is the menu the hub's sub-state. If
    // something else or nothing is there, the cast gives null, which the tests check.
    std::shared_ptr<game::MenuSubState> openMenu() {
        clickCentre(*overlayButton(*hub(), "Menu"));
        step();
        return std::dynamic_pointer_cast<game::MenuSubState>(hub()->subState);
    }
    // Clicks a button of the top overlay by label and runs the step that applies it.
    void press(const std::string& label) {
        // Searches the top overlay alone, so a label that an overlay below also has, such as
        // "Close", is not mixed up. A failed assertion here ends press() but not the test that
        // called it.
        auto b = overlayButton(*top(), label);
        ASSERT_TRUE(b) << label;
        clickCentre(*b);
        step();
    }
};

TEST_F(OverlayTest, MenuHasItsFiveButtonsInPlace) {
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->get_bgColor(), 0x90000000u);
    // The buttons come in the order in which the menu added them; the labels and the indexes below
    // depend on it.
    auto buttons = membersOf<ui::Button>(*menu);
    ASSERT_EQ(buttons.size(), 5u);
    const char* labels[] = {"Fullscreen", "Settings", "Credits", "Close", "End Game"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(buttons[i]->get_text(), labels[i]);
        EXPECT_EQ(buttons[i]->type, ui::ButtonType::LARGE);
    }
    EXPECT_EQ(menu->fullScreenButton, buttons[0]);
    // The centres lie at a quarter, a half and three quarters of the height: 270, 540 and 810.
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(centreX(*buttons[i]), 960);
        EXPECT_DOUBLE_EQ(centreY(*buttons[i]), 1080 * (0.25 + 0.25 * i));
    }
    EXPECT_EQ(buttons[3]->get_x(), 20);
    EXPECT_EQ(buttons[3]->get_y(), 1080 - buttons[3]->get_height() - 20);
    EXPECT_EQ(buttons[4]->get_x(), 1920 - buttons[4]->get_width() - 20);
    EXPECT_EQ(buttons[4]->get_y(), 1080 - buttons[4]->get_height() - 20);
    // Only "End Game" is red.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(buttons[i]->get_color() & 0xFFFFFF, 0x00FF00u) << labels[i];
    EXPECT_EQ(buttons[4]->get_color() & 0xFFFFFF, 0xFF0000u);
}

TEST_F(OverlayTest, FullScreenToggleRelabelsAndSwitchesTheMode) {
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    ASSERT_FALSE(kite::KtG::get_fullscreen());
    press("Fullscreen");
    EXPECT_TRUE(kite::KtG::get_fullscreen());
    EXPECT_EQ(menu->fullScreenButton->get_text(), "Windowed");
    // Finding the button under this name already needs the new label; the click then has to lead
    // back to the window.
    press("Windowed");
    EXPECT_FALSE(kite::KtG::get_fullscreen());
    EXPECT_EQ(menu->fullScreenButton->get_text(), "Fullscreen");

    // Opened in full screen, it offers the window.
    kite::KtG::set_fullscreen(true);
    // The mode was changed without the button, so the menu is closed and opened anew: the fresh
    // one has to take its label from the mode it finds.
    press("Close");
    auto again = openMenu();
    ASSERT_TRUE(again);
    EXPECT_NE(again, menu);
    EXPECT_EQ(again->fullScreenButton->get_text(), "Windowed");
    // The mode belongs to the engine and not to the menu, so it is put back by hand.
    kite::KtG::set_fullscreen(false);
}

TEST_F(OverlayTest, CloseGivesInputBackToTheHub) {
    ASSERT_TRUE(openMenu());
    press("Close");
    EXPECT_EQ(hub()->subState, nullptr);
    // The hub's "Menu" button can be clicked again only if the hub gets input, so a second opening
    // is the proof.
    ASSERT_TRUE(openMenu());
}

TEST_F(OverlayTest, InputGoesOnlyToTheTopOverlay) {
    auto h = hub();
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    // The office picture lies beside the menu's buttons: nothing lights up, nothing leaves.
    auto& office = h->areaSpriteLink[0];
    // A point inside the office picture, which would start a departure if the click came through
    // to the hub.
    click(centreX(*office.area), office.area->get_y() + 100);
    step(3);
    EXPECT_FALSE(office.sprite->effectsEnabled);
    EXPECT_EQ(office.area->status, kite::KtClickArea::NORMAL);
    EXPECT_FALSE(h->leaving());
    EXPECT_EQ(h->subState, menu);

    // With the settings over the menu, the menu's "Credits" is dead.
    press("Settings");
    // The settings hang on the menu and not on the hub, whose sub-state remains the menu.
    auto settings = std::dynamic_pointer_cast<game::SettingsSubState>(menu->subState);
    ASSERT_TRUE(settings);
    auto credits = overlayButton(*menu, "Credits");
    // Clicked by its position, since press() would look for the label in the settings on top.
    clickCentre(*credits);
    step(2);
    // Had the click come through, the credits would now be in this place; the button's status
    // shows that not even a hover was noticed.
    EXPECT_EQ(menu->subState, settings);
    EXPECT_EQ(credits->get_status(), 0);

    // Closing the settings gives the menu its input back.
    press("Close");
    EXPECT_EQ(menu->subState, nullptr);
    EXPECT_EQ(h->subState, menu);
    // The same button that was dead under the settings works now, so the block ended with them.
    press("Credits");
    EXPECT_TRUE(std::dynamic_pointer_cast<game::CreditsSubState>(menu->subState));
}

TEST_F(OverlayTest, SettingsCloseWithoutABoundSaveStoresNothing) {
    // The precondition of this test: the settings can write only to a bound save.
    ASSERT_NE(kite::KtG::save->status.index(), kite::KtSaveStatus::BOUND);
    ASSERT_TRUE(openMenu());
    press("Settings");
    kite::KtG::sound->set_volume(0.3);
    press("Close");
    EXPECT_TRUE(std::dynamic_pointer_cast<game::MenuSubState>(top()));
    auto record = kite::KtG::save->record();
    // Both outcomes mean that nothing was stored: no record at all, or one without a volume.
    EXPECT_TRUE(!record || record->get("volume").isNull());
}

TEST_F(OverlayTest, SettingsCloseStoresBothVolumes) {
    // Has to come before the settings close, as closing is what stores the volumes.
    ASSERT_TRUE(kite::KtG::save->bind("QuorletBrindory"));
    ASSERT_TRUE(openMenu());
    press("Settings");
    auto settings = std::dynamic_pointer_cast<game::SettingsSubState>(top());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->get_bgColor(), 0x90000000u);
    auto close = overlayButton(*settings, "Close");
    ASSERT_TRUE(close);
    EXPECT_EQ(close->get_x(), 20);
    EXPECT_EQ(close->get_y(), 1080 - close->get_height() - 20);
    auto labels = membersOf<kite::KtText>(*settings);
    std::vector<std::string> captions;
    // Buttons are texts too and would put "Close" among the captions.
    for (const auto& l : labels)
        if (!std::dynamic_pointer_cast<ui::Button>(l)) captions.push_back(l->get_text());
    EXPECT_EQ(captions, (std::vector<std::string>{"Sound", "Music"}));

    kite::KtG::sound->set_volume(0.3);
    // The music group has a volume of its own beside the overall one; two different values show
    // that they are not swapped or stored twice.
    kite::KtG::sound->defaultMusicGroup->set_volume(0.8);
    press("Close");
    // The top overlay being the hub's own sub-state means that one layer is left, the menu.
    EXPECT_EQ(top(), hub()->subState) << "the settings are closed";
    auto record = kite::KtG::save->record();
    ASSERT_TRUE(record);
    EXPECT_DOUBLE_EQ(record->get("volume").asNumber(), 0.3);
    EXPECT_DOUBLE_EQ(record->get("musicVolume").asNumber(), 0.8);
    // Written at once: another save bound to the same name reads them.
    kite::KtSave reread;
    // A fresh object has nothing in memory, so what it reads must have come from storage.
    ASSERT_TRUE(reread.bind("QuorletBrindory"));
    EXPECT_DOUBLE_EQ(reread.record()->get("volume").asNumber(), 0.3);
    EXPECT_DOUBLE_EQ(reread.record()->get("musicVolume").asNumber(), 0.8);
}

TEST_F(OverlayTest, CreditsStackTheirEntries) {
    ASSERT_TRUE(openMenu());
    press("Credits");
    auto credits = std::dynamic_pointer_cast<game::CreditsSubState>(top());
    ASSERT_TRUE(credits);
    EXPECT_EQ(credits->get_bgColor(), 0x90000000u);
    std::vector<std::shared_ptr<kite::KtText>> entries;
    for (const auto& t : membersOf<kite::KtText>(*credits))
        if (!std::dynamic_pointer_cast<ui::Button>(t)) entries.push_back(t);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]->get_y(), 162);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i]->get_text(), game::CreditsSubState::entries()[i]);
        EXPECT_EQ(entries[i]->get_x(), 100);
        // The screen's width less 100 on either side: 1920 - 200.
        EXPECT_EQ(entries[i]->get_fieldWidth(), 1720);
        if (i > 0) {
            // An entry starts 70 below the end of the one before: with the first at 162 and 40
            // high, the second would start at 272.
            EXPECT_DOUBLE_EQ(entries[i]->get_y(), entries[i - 1]->get_y() + entries[i - 1]->get_height() + 70);
        }
    }
    // The notice is one text of two lines.
    EXPECT_NE(entries[2]->get_text().find('\n'), std::string::npos);
    // Heights are compared with the one-line first entry, so the check holds for other font sizes:
    // between 1.5 and 2.5 times its height means two lines.
    EXPECT_GT(entries[2]->get_height(), entries[0]->get_height() * 1.5);
    // Each entry fits its lines in the field: one, one and two.
    EXPECT_LT(entries[1]->get_height(), entries[0]->get_height() * 1.2);
    EXPECT_LT(entries[2]->get_height(), entries[0]->get_height() * 2.5);
    // The running height has moved on past the last entry, to where a further one would start.
    EXPECT_DOUBLE_EQ(credits->lineAcc, entries[2]->get_y() + entries[2]->get_height() + 70);
    press("Close");
    EXPECT_TRUE(std::dynamic_pointer_cast<game::MenuSubState>(top()));
}

} // namespace game_test
