/*
 * Builds the part and gem menus on a running offscreen game and checks their layout, locking,
 * tinting and mouse handling. The fixture starts the game, makes a menu with recording callbacks
 * and adds it to the state, so that a step updates it. Tests then read its items and members
 * directly, by position, or move and press the mouse through the stage and look at what the
 * callbacks recorded. The best stats and the cursor flag are statics of the game, so a test sets
 * them before the menu or the step that reads them.
 */
#include "game/creator/ComponentMenu.h"

#include "CreatorTestSupport.h"
#include "game/AssetKeys.h"
#include "game/creator/ComponentMenuItem.h"
#include "game/creator/GemMenu.h"
#include "game/creator/OtherMenu.h"
#include "game/creator/RowFields.h"
#include "game/ui/Button.h"
#include "kite/text/KtText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using creator::ComponentMenu;
using creator::ComponentMenuItem;
using creator::GemMenu;
using creator::OtherMenu;
using game::ComponentType;

namespace {

// The panel ends at the right edge of the 1920-wide stage: 1344 + 576 = 1920. The item positions
// expected below derive from these two numbers.
constexpr double kPanelX = 1344, kPanelW = 576;

// One call of a menu's add callback: the picture named in the row, and the mouse position at the
// press in stage pixels, not the item's corner.
struct Added {
    std::string sprite;
    double x, y;
};

class ComponentMenuTest : public creator_test::CreatorGameTest {
protected:
    std::vector<Added> added;
    int backs = 0, forwards = 0;

    // A skip in SetUp keeps the test body from running, so the tests can use the state without
    // checking that the game started. TearDown still runs.
    void SetUp() override {
        if (!start()) GTEST_SKIP() << game->why();
    }
    // The callback holds a plain pointer to the fixture. That holds up because TearDown destroys
    // the game, and the menus in its state, before the fixture's own members go.
    ComponentMenu::AddCallback recorder() {
        return [this](const platform::Json::Value& row, double x, double y) {
            added.push_back({creator::rowText(row, "sprite"), x, y});
        };
    }
    ComponentMenu::Action back() {
        return [this] { ++backs; };
    }
    ComponentMenu::Action forward() {
        return [this] { ++forwards; };
    }
    // Leaving out a callback passes a null one, which makes the menu omit that paging button.
    // Earlier menus stay in the state when another is added.
    std::shared_ptr<OtherMenu> partMenu(ComponentType type, bool withBack = true, bool withForward = true) {
        auto menu = kite::make<OtherMenu>(type, withBack ? back() : nullptr, withForward ? forward() : nullptr,
                                          recorder(), kPanelX, kPanelW);
        state().add(menu);
        return menu;
    }
    std::shared_ptr<GemMenu> gemMenu() {
        auto menu = kite::make<GemMenu>(nullptr, forward(), recorder(), kPanelX, kPanelW);
        state().add(menu);
        return menu;
    }
    // Keeps member order, so the comparisons also check that "<" comes before ">".
    static std::vector<std::string> buttonLabels(ComponentMenu& menu) {
        std::vector<std::string> labels;
        for (const auto& m : menu.members)
            if (auto b = std::dynamic_pointer_cast<ui::Button>(m)) labels.push_back(b->get_label()->get_text());
        return labels;
    }
    // Relies on the title being the menu's first member; an empty menu would throw here.
    static std::string title(ComponentMenu& menu) {
        auto text = std::dynamic_pointer_cast<kite::KtText>(menu.members.at(0));
        return text ? text->get_text() : "(none)";
    }
};

TEST_F(ComponentMenuTest, PartMenusLayOutSixItemsInTwoRowsOfThree) {
    auto menu = partMenu(ComponentType::EYE);
    EXPECT_EQ(title(*menu), "Eyes");
    ASSERT_EQ(menu->items.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        // Three columns share the panel: 576 / 3 = 192 each, and a 128 square centred in one
        // starts 32 in, so 1344 + 32 = 1376. Item 4 is in column 1, row 1: x 1568, y 342.
        EXPECT_DOUBLE_EQ(menu->items[i]->get_x(), 1376 + 192 * (i % 3)) << i;
        EXPECT_DOUBLE_EQ(menu->items[i]->get_y(), 150 + 192 * (i / 3)) << i;
    }
    // The picture is centred in the item's square and moved with it.
    const auto& img = menu->items[0]->img;
    EXPECT_DOUBLE_EQ(img->get_width(), 128);
    EXPECT_DOUBLE_EQ(img->get_x(), 1376);
    EXPECT_DOUBLE_EQ(img->get_y() + img->get_height() / 2, 150 + 64);
}

TEST_F(ComponentMenuTest, TheGemMenuHasTwoColumnsOfLargerItemsWithTheirPoints) {
    auto menu = gemMenu();
    EXPECT_EQ(title(*menu), "Gem");
    EXPECT_EQ(menu->columns, 2);
    ASSERT_EQ(menu->items.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        // Two columns of 288. The start matches centring a 128 square, 1344 + (288 - 128) / 2 =
        // 1424, although the gem items are 170 wide.
        EXPECT_DOUBLE_EQ(menu->items[i]->get_x(), 1424 + 288 * (i % 2)) << i;
        EXPECT_DOUBLE_EQ(menu->items[i]->get_y(), 150 + 288 * (i / 2)) << i;
    }
    // The first gem costs nothing: image, then three boxes of box, icon, number.
    const auto& first = menu->items[0];
    EXPECT_FALSE(first->locked);
    ASSERT_EQ(first->members.size(), 10u);
    // A third of 170 is 56.67, and a box of 51 centred in it leaves 2.83 on each side; the next
    // boxes follow 56.67 apart. The top, 141.67, is five sixths of 170.
    const double offsets[] = {2.8333333333, 59.5, 116.1666666667};
    for (int i = 0; i < 3; ++i) {
        const auto& box = first->members[1 + 3 * i];
        EXPECT_NEAR(box->get_x() - 1424, offsets[i], 1e-6);
        EXPECT_NEAR(box->get_y() - 150, 141.6666666667, 1e-6);
        EXPECT_DOUBLE_EQ(box->get_width(), 51);
        EXPECT_DOUBLE_EQ(box->get_height(), 28);
    }
    auto number = std::dynamic_pointer_cast<kite::KtText>(first->members[3]);
    ASSERT_TRUE(number);
    EXPECT_EQ(number->get_text(), "1");
    // Its random light tint: each channel at least half.
    uint32_t c = menu->componentColour;
    EXPECT_EQ(c >> 24, 0xFFu);
    // Half of 255 is 127.5, so a channel cut to a whole number may be 127.
    for (int shift : {16, 8, 0}) EXPECT_GE((c >> shift) & 0xFF, 127u);
}

TEST_F(ComponentMenuTest, PagingButtonsFollowTheCallbacks) {
    EXPECT_EQ(buttonLabels(*gemMenu()), (std::vector<std::string>{">"}));
    EXPECT_EQ(buttonLabels(*partMenu(ComponentType::MOUTH)), (std::vector<std::string>{"<", ">"}));
    auto other = partMenu(ComponentType::OTHER, true, false);
    EXPECT_EQ(title(*other), "Other");
    EXPECT_EQ(buttonLabels(*other), (std::vector<std::string>{"<"}));
    auto back = std::dynamic_pointer_cast<ui::Button>(other->members[1]);
    EXPECT_EQ(back->sound, game::AssetKeys::SOUND_COMPONENT_TYPE_CHANGE);
    auto text = std::dynamic_pointer_cast<kite::KtText>(other->members[0]);
    // One and a half button widths to the left leaves a gap of half a button before the title.
    EXPECT_DOUBLE_EQ(back->get_x(), text->get_x() - back->get_width() * 1.5);
    EXPECT_DOUBLE_EQ(back->get_y(), 40);
}

TEST_F(ComponentMenuTest, ItemsUnlockWhenTheBestTotalReachesTheirCost) {
    // Set before the menus are made, as the locks are read without a step in between. The
    // differing values show that the menus go by different stats: with 4 the gem costing 4 would
    // be open, but with mining at 2 it stays locked. A cost equal to the best counts as reached,
    // as the eye at 4 and the gem at 2 show.
    game::QuorletGame::bestStats.working = 4;
    game::QuorletGame::bestStats.mining = 2;
    auto eyes = partMenu(ComponentType::EYE); // costs 0, 1, 4, 7, 10, 13
    std::vector<bool> locked;
    for (const auto& item : eyes->items) locked.push_back(item->locked);
    EXPECT_EQ(locked, (std::vector<bool>{false, false, false, true, true, true}));
    auto gems = gemMenu(); // costs 0, 1, 2, 4, 6, 8
    locked.clear();
    for (const auto& item : gems->items) locked.push_back(item->locked);
    EXPECT_EQ(locked, (std::vector<bool>{false, false, false, true, true, true}));
    // A locked item: image, lock, the area's icon and the cost; no points.
    const auto& hex = gems->items[3];
    ASSERT_EQ(hex->members.size(), 4u);
    auto cost = std::dynamic_pointer_cast<kite::KtText>(hex->members[3]);
    ASSERT_TRUE(cost);
    EXPECT_EQ(cost->get_text(), "4");
}

TEST_F(ComponentMenuTest, ALockedItemShowsItsAreaIconAndCostUnderThePicture) {
    // Made on its own with the default square of 128 at the origin, so positions are offsets
    // within the item. The icon is a sixth of the square, 21.33, and starts at three quarters of
    // its height, 96.
    auto item = kite::make<ComponentMenuItem>(std::string("assets/images/eye-2.png"), true, 13,
                                              game::QuorletLocation::OFFICE);
    ASSERT_EQ(item->members.size(), 4u);
    EXPECT_NEAR(item->statIconSize, 21.3333333, 1e-6);
    const auto& icon = item->members[2];
    auto cost = std::dynamic_pointer_cast<kite::KtText>(item->members[3]);
    EXPECT_NEAR(icon->get_width(), 21.3333333, 1e-6);
    EXPECT_NEAR(icon->get_y(), 96, 1e-9);
    EXPECT_NEAR(cost->get_y(), 93.8666667, 1e-6);
    EXPECT_EQ(cost->get_size(), 21);
    // Icon and cost form one row centred on 64, the middle of the square. The extra tenth of their
    // joint width is the gap between them, as the cost is aligned to the row's right end.
    double span = 1.1 * (icon->get_width() + cost->get_width());
    EXPECT_NEAR(icon->get_x(), 64 - span / 2, 1e-9);
    EXPECT_NEAR(cost->get_x() + cost->get_width(), icon->get_x() + span, 1e-9);
    // The lock is scaled to the square without a new hitbox.
    const auto& lock = item->members[1];
    EXPECT_DOUBLE_EQ(lock->get_width(), 128);
}

TEST_F(ComponentMenuTest, APressOnAnUnlockedItemHandsOverItsRowAndTheMouse) {
    auto eyes = partMenu(ComponentType::EYE);
    game::QuorletGame::cursorGrab = false;
    // Moving the mouse only sets its position; the item notices the hover, and asks for the grab
    // cursor, in the step that follows.
    moveTo(1376 + 60, 150 + 70);
    step();
    EXPECT_TRUE(game::QuorletGame::cursorGrab);
    EXPECT_TRUE(added.empty());
    press(1376 + 60, 150 + 70);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].sprite, "assets/images/eye-1.png");
    EXPECT_DOUBLE_EQ(added[0].x, 1436);
    EXPECT_DOUBLE_EQ(added[0].y, 220);
    release(1376 + 60, 150 + 70);
    // The part is handed over on the press, so the release must not add a second one.
    EXPECT_EQ(added.size(), 1u);
}

// Hits need 1424 < x < 1552 and 150 < y < 278, both edges excluded. The last case, 150 across and
// 140 down, is inside the 170 item but outside the 128 square, so it misses.
TEST_F(ComponentMenuTest, TheHoverSquareIsStrictAnd128FromTheCorner) {
    auto gems = gemMenu(); // items of 170
    struct Case {
        double x, y;
        bool hit;
    } cases[] = {{1424, 200, false}, {1425, 200, true}, {1424 + 127, 200, true}, {1424 + 128, 200, false},
                 {1430, 150, false}, {1430, 151, true}, {1430, 277, true},       {1430, 278, false},
                 {1424 + 150, 290, false}};
    for (const auto& c : cases) {
        added.clear();
        press(c.x, c.y);
        // Ends the press, so that the next case starts with a fresh one.
        release(c.x, c.y);
        EXPECT_EQ(added.size(), c.hit ? 1u : 0u) << c.x << ", " << c.y;
    }
}

TEST_F(ComponentMenuTest, ALockedItemIgnoresTheMouseButFollowsTheColour) {
    auto eyes = partMenu(ComponentType::EYE); // all but the first locked
    const auto& locked = eyes->items[1];
    ASSERT_TRUE(locked->locked);
    game::QuorletGame::cursorGrab = false;
    press(locked->get_x() + 60, locked->get_y() + 60);
    release(locked->get_x() + 60, locked->get_y() + 60);
    EXPECT_TRUE(added.empty());
    EXPECT_FALSE(game::QuorletGame::cursorGrab);
    eyes->set_componentColour(0xFF00FF00u);
    // The sprite's colour carries no alpha, so the menu's 0xFF00FF00 reads back as 0x00FF00.
    EXPECT_EQ(locked->img->get_color(), 0x00FF00u);
    EXPECT_EQ(eyes->items[0]->img->get_color(), 0x00FF00u);
}

TEST_F(ComponentMenuTest, TheSameColourEveryStepRepaintsNothing) {
    auto eyes = partMenu(ComponentType::EYE);
    eyes->set_componentColour(0xFF80C0FFu);
    // Drawing clears the dirty flag left by the first tint. Without this step the flag would still
    // be set, and the checks below could not tell a repaint from the old one.
    step();
    const auto& img = eyes->items[0]->img;
    ASSERT_FALSE(img->dirty);
    eyes->set_componentColour(0xFF80C0FFu);
    EXPECT_FALSE(img->dirty);
    eyes->set_componentColour(0xFF80C0FEu);
    EXPECT_TRUE(img->dirty);
    EXPECT_EQ(img->get_color(), 0x80C0FEu);
}

TEST_F(ComponentMenuTest, AKilledMenuNeitherReactsNorAsksForTheCursor) {
    auto eyes = partMenu(ComponentType::EYE);
    eyes->kill();
    game::QuorletGame::cursorGrab = false;
    press(1436, 220);
    release(1436, 220);
    EXPECT_TRUE(added.empty());
    EXPECT_FALSE(game::QuorletGame::cursorGrab);
    // The same press works after reviving, which shows that the kill blocked it and not a wrong
    // position.
    eyes->revive();
    press(1436, 220);
    EXPECT_EQ(added.size(), 1u);
}

// With neither callback there are no paging buttons, so the title is the only member. The setter
// must cope with an empty item list and return the colour with its alpha.
TEST_F(ComponentMenuTest, AMenuWithoutItemsOnlyStoresItsColour) {
    auto menu = kite::make<ComponentMenu>(std::string("Empty"), nullptr, nullptr, kPanelX, kPanelW);
    EXPECT_EQ(menu->set_componentColour(0xFF123456u), 0xFF123456u);
    EXPECT_EQ(menu->componentColour, 0xFF123456u);
    EXPECT_EQ(menu->members.size(), 1u);
}

// Needs no game, so it runs even where the fixture's tests are skipped.
TEST(OtherMenuNameTest, NamesEachType) {
    EXPECT_EQ(OtherMenu::getNameForType(ComponentType::EYE), "Eyes");
    EXPECT_EQ(OtherMenu::getNameForType(ComponentType::MOUTH), "Mouth");
    EXPECT_EQ(OtherMenu::getNameForType(ComponentType::OTHER), "Other");
}

} // namespace
