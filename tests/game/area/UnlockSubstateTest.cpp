/*
 * Opens the unlock overlay over an area and checks its layout, its closing and that it holds back
 * the screen beneath. Two tests call showUnlock() directly with a threshold; the last one reaches
 * it through a placement and its count. The overlay is the area's subState, and while it is open
 * the area isn't updated, so its cards and its back button get no clicks.
 */
#include "AreaTestSupport.h"

#include "kite/graphics/KtGraphic.h"
#include "kite/text/KtText.h"

#include <algorithm>
#include <cmath>

namespace area_test {
namespace {

using game::QuorletGame;
using game::QuorletLocation;

class UnlockSubstateTest : public AreaTest {
protected:
    struct Layout {
        std::shared_ptr<kite::KtSprite> panel, heading, icon, ok;
    };
    // Reads the parts by their order: panel, heading, the item if there is one, and the button
    // last. It uses EXPECT because ASSERT needs a function that returns void; on failure it
    // returns empty pointers, so callers assert before they use them.
    Layout layout() {
        auto overlay = unlock();
        EXPECT_TRUE(overlay);
        if (!overlay) return {};
        EXPECT_EQ(overlay->length, overlay->icon ? 4 : 3);
        const auto& m = overlay->members;
        auto sprite = [](const std::shared_ptr<kite::KtBasic>& b) { return std::dynamic_pointer_cast<kite::KtSprite>(b); };
        return {sprite(m[0]), sprite(m[1]), overlay->icon ? sprite(m[2]) : nullptr, sprite(m.back())};
    }
};

TEST_F(UnlockSubstateTest, PanelHeadingItemAndOkCentredAsAStackOfThirds) {
    // A mine or office threshold shows a picture, while the kitchen's shows a text about a new
    // slot in the same place.
    struct Case {
        std::shared_ptr<kite::KtState> (*factory)();
        int32_t threshold;
        bool text;
    } cases[] = {{&game::newMineAreaState, 1, false}, {&game::newOfficeAreaState, 0, false},
                 {&game::newKitchenAreaState, 2, true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(start(c.factory));
        settle();
        areaState()->showUnlock(c.threshold);
        step();
        Layout l = layout();
        ASSERT_TRUE(l.icon);
        auto heading = std::dynamic_pointer_cast<kite::KtText>(l.heading);
        ASSERT_TRUE(heading);
        EXPECT_EQ(heading->get_text(), "Unlocked!");
        auto itemText = std::dynamic_pointer_cast<kite::KtText>(l.icon);
        EXPECT_EQ(itemText != nullptr, c.text);
        if (itemText) {
            EXPECT_EQ(itemText->get_text(), "New Quorlet Slot!");
        }
        const double total = l.heading->get_height() + l.icon->get_height() + l.ok->get_height();
        const double widest = std::max({l.heading->get_width(), l.icon->get_width(), l.ok->get_width()});
        // The panel is the content plus 100, rounded to whole pixels: a widest part of 200.6 gives
        // floor(301.1) = 301.
        EXPECT_EQ(l.panel->get_width(), std::floor(widest + 100.5));
        EXPECT_EQ(l.panel->get_height(), std::floor(total + 100.5));
        EXPECT_DOUBLE_EQ(l.panel->get_x(), 960 - l.panel->get_width() / 2);
        EXPECT_DOUBLE_EQ(l.panel->get_y(), 540 - l.panel->get_height() / 2);
        for (const auto& member : {l.heading, l.icon, l.ok})
            EXPECT_DOUBLE_EQ(member->get_x(), 960 - member->get_width() / 2);
        // Each part starts at a third of the summed heights, whatever its own height: with a total
        // of 150 the tops are at 465, 515 and 565.
        const double top = 540 - total / 2;
        EXPECT_DOUBLE_EQ(l.heading->get_y(), top);
        EXPECT_DOUBLE_EQ(l.icon->get_y(), top + total / 3);
        EXPECT_DOUBLE_EQ(l.ok->get_y(), top + 2 * total / 3);
        // Drawn: the translucent grey panel over the area, inside its margin.
        auto frame = game->frame();
        uint32_t pixel = frame->getPixel32(static_cast<int>(l.panel->get_x()) + 10, static_cast<int>(l.panel->get_y()) + 10);
        EXPECT_EQ(pixel >> 24, 0xFFu);
        // Each case boots a game of its own, so the old one is dropped before start() makes the
        // next.
        game.reset();
    }
}

TEST_F(UnlockSubstateTest, OkClosesItAndTheAreaGoesOn) {
    ASSERT_TRUE(start(&game::newMineAreaState));
    settle();
    areaState()->showUnlock(2);
    step();
    Layout l = layout();
    ASSERT_TRUE(l.icon);
    EXPECT_EQ(l.icon->get_graphic()->assetsKey.value_or(""), "assets/images/gem-3.png");
    clickCentre(*l.ok);
    step(2);
    EXPECT_FALSE(current()->subState);
}

TEST_F(UnlockSubstateTest, TheCardsBeneathTakeNoClicks) {
    ASSERT_TRUE(start(&game::newKitchenAreaState, {{QuorletLocation::NONE, {0, 5, 0}}}));
    settle();
    auto kitchen = areaState();
    auto& card = *kitchen->options[0];
    // Five cooking points pass the thresholds 2 and 4, and the card now shows its remove button,
    // the one clicked below through the overlay.
    clickCard(card);
    step(40);
    ASSERT_TRUE(unlock());
    EXPECT_EQ(QuorletGame::quorletSlots, 4);
    clickCentre(*card.removeButton);
    step(3);
    EXPECT_TRUE(card.placed) << "the area is not updated while the overlay is open";
    EXPECT_TRUE(unlock());
    // "Back" beneath does nothing either.
    click(150, 90);
    step(3);
    EXPECT_FALSE(kitchen->leaving());
}

} // namespace
} // namespace area_test
