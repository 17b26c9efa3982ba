/*
 * Checks how walkers fall, land, jump and respawn in the areas, and how a card lays out and draws
 * its parts. Walkers come from quorlets placed in the started area and are reached through their
 * card; the tests then set position, velocity and jumpTimer by hand and let the engine run. Jumps
 * are random in angle and delay, so a large jumpTimer holds them off wherever a test needs a
 * predictable path. Cards are either taken from the area or made alone, without a state.
 */
#include "AreaTestSupport.h"

#include "kite/KtObject.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtPoint.h"
#include "kite/text/KtText.h"

#include <cmath>
#include <string>

namespace area_test {
namespace {

using game::QuorletLocation;
using area::InteractiveQuorlet;
using area::QuorletOption;

class WalkerTest : public AreaTest {
protected:
    // A walker of a 100 x 100 picture (30 x 30 on screen) placed by the area.
    std::shared_ptr<InteractiveQuorlet> walker(std::size_t card = 0) {
        // Null for a card that isn't placed, so the quorlet has to be given the area's own
        // location.
        return areaState()->options[card]->interactiveQuorlet;
    }
    // The collision's touching flags, as the walker's own update left them.
    static bool landed(const InteractiveQuorlet& w) { return (w.spr->wasTouching & kite::KtObject::DOWN) != 0; }
};

// An area each: each boots a game of its own, and ctest runs them side by side.
struct FloorCase {
    // Becomes the suffix of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::shared_ptr<kite::KtState> (*factory)();
    // The y of the floor's upper edge; a walker 30 high stands at floor - 30.
    double floor;
};

class WalkerFloorTest : public WalkerTest, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(WalkerFloorTest, LandsOnEachAreasFloorAndStands) {
    const FloorCase& c = GetParam();
    // The same three quorlets serve every area, and only the one that works there gets a walker.
    ASSERT_TRUE(start(c.factory, {{QuorletLocation::KITCHEN, {}, 100, 100}, {QuorletLocation::MINE, {}, 100, 100},
                                  {QuorletLocation::OFFICE, {}, 100, 100}}));
    auto area = areaState();
    ASSERT_EQ(area->floorPosition, c.floor);
    auto w = area->options[0]->placed ? walker(0) : area->options[1]->placed ? walker(1) : walker(2);
    ASSERT_TRUE(w);
    auto spr = w->spr;
    EXPECT_DOUBLE_EQ(spr->get_width(), 30);
    EXPECT_NEAR(spr->get_y(), c.floor - 30, 0.5) << "stands on the floor from the start";
    // The starting x varies, but stays 200 away from both sides of the screen.
    EXPECT_GE(spr->get_x(), 200);
    EXPECT_LE(spr->get_x(), 1920 - 30 - 200);
    // The bound lies a little under 1 because the frames since the walker was made have already
    // run its timer down.
    EXPECT_GE(w->jumpTimer, 0.9);
    EXPECT_LE(w->jumpTimer, 5);
    // Hold off the jump and drop it from above its floor.
    w->jumpTimer = 100;
    spr->set_y(c.floor - 200);
    // The sideways speed shows the drag at work: it falls 170 in about half a second, then has the
    // rest of the two seconds to slide to a stop.
    spr->velocity->set(300, 0);
    step(120);
    EXPECT_NEAR(spr->get_y(), c.floor - 30, 1.5) << c.floor;
    EXPECT_TRUE(landed(*w));
    EXPECT_DOUBLE_EQ(spr->drag->get_x(), InteractiveQuorlet::GROUND_DRAG);
    EXPECT_DOUBLE_EQ(spr->velocity->get_x(), 0) << "slid to a stop";
}

INSTANTIATE_TEST_SUITE_P(Areas, WalkerFloorTest,
                         ::testing::Values(FloorCase{"kitchen", &game::newKitchenAreaState, 890},
                                           FloorCase{"mine", &game::newMineAreaState, 760},
                                           FloorCase{"office", &game::newOfficeAreaState, 830}),
                         [](const ::testing::TestParamInfo<FloorCase>& info) { return std::string(info.param.name); });

TEST_F(WalkerTest, TheKitchensBlocksCarryAndStopWalkers) {
    ASSERT_TRUE(start(&game::newKitchenAreaState, {{QuorletLocation::KITCHEN, {}, 100, 100}}));
    settle();
    auto w = walker();
    auto spr = w->spr;
    w->jumpTimer = 100;
    // Above the counter (1358..1518, top 622).
    spr->setPosition(1420, 400);
    // At x = 1420 the whole walker, 30 wide, is over the counter, so it must come to rest at 622 -
    // 30 instead of falling to the floor at 890.
    spr->velocity->set(0, 0);
    step(60);
    EXPECT_NEAR(spr->get_y(), 622 - 30, 1.5);
    EXPECT_TRUE(landed(*w));
    // On the floor left of the counter, running right into it.
    spr->setPosition(1200, 890 - 30);
    // Its right side starts at 1230, so 128 are left to the counter's edge at 1358, about 13
    // frames at this speed without drag.
    spr->velocity->set(600, 0);
    spr->drag->set(0, 0);
    w->jumpTimer = 100;
    step(40);
    EXPECT_LE(spr->get_x() + spr->get_width(), 1358 + 1.5);
    EXPECT_NEAR(spr->get_y(), 890 - 30, 1.5);
}

TEST_F(WalkerTest, JumpsOnlyFromTheGroundWithinItsAngles) {
    ASSERT_TRUE(start(&game::newOfficeAreaState, {{QuorletLocation::OFFICE, {}, 100, 100}}));
    settle();
    auto w = walker();
    auto spr = w->spr;
    // Angle and delay are random, so the jump is repeated to try the bounds with many values.
    for (int i = 0; i < 20; ++i) {
        w->jumpTimer = 100;
        spr->setPosition(900, 830 - 30);
        spr->velocity->set(0, 0);
        // Three frames on the floor refresh the touching flags, without which the walker would not
        // count as landed and would not jump.
        step(3);
        ASSERT_TRUE(landed(*w));
        // A collision runs before the update that jumps.
        w->jumpTimer = 0.001;
        step();
        // The jump draws a new delay of 1 to 5 seconds; one frame may already be taken off it.
        EXPECT_GE(w->jumpTimer, 1 - 1.0 / 60);
        EXPECT_LE(w->jumpTimer, 5);
        // The launch speed is 1050 at up to 45 degrees from straight up, so each part is bounded
        // by 1050 * 0.707 = 742.5. One frame of gravity adds 25, which makes -717.5 the slowest
        // rise allowed.
        const double vx = spr->velocity->get_x(), vy = spr->velocity->get_y();
        // One step of gravity (and no drag in the air) after the launch.
        EXPECT_LE(vy, -1050 * std::sin(M_PI / 4) + 1500.0 / 60 + 1e-6);
        EXPECT_GE(vy, -1050 - 1e-6);
        EXPECT_LE(std::abs(vx), 1050 * std::cos(M_PI / 4) + 1e-6);
        EXPECT_LT(spr->get_y(), 830 - 30) << "off the ground";
    }
    // In the air the timer is spent without a jump.
    spr->setPosition(900, 300);
    spr->velocity->set(0, 0);
    w->jumpTimer = 0.001;
    step();
    EXPECT_GT(spr->velocity->get_y(), 0) << "falls, no jump";
    EXPECT_DOUBLE_EQ(spr->velocity->get_x(), 0);
    // Ground drag is taken off in the air, so a jump keeps its sideways speed until it lands.
    EXPECT_DOUBLE_EQ(spr->drag->get_x(), 0);
}

TEST_F(WalkerTest, RespawnsAboveTheTopOrTheMiddle) {
    ASSERT_TRUE(start(&game::newMineAreaState, {{QuorletLocation::MINE, {}, 100, 100}}));
    settle();
    auto w = walker();
    auto spr = w->spr;
    w->jumpTimer = 100;
    // Fallen out below: back above the top at the same x.
    spr->setPosition(700, 1081);
    // The last position is moved along, so the frame doesn't begin with a long travel from the old
    // place to the new one.
    spr->last->set(700, 1081);
    spr->velocity->set(0, 0);
    step();
    EXPECT_DOUBLE_EQ(spr->get_x(), 700);
    // It comes back at minus its own height, just out of sight; the tolerance covers the first bit
    // of falling, 1500 / 3600 for each frame squared.
    EXPECT_NEAR(spr->get_y(), -30, 1500.0 / 3600 * 2 + 1e-9);
    // Out at a side: above the middle.
    for (double x : {-40.0, 1925.0}) {
        // At -40 the walker ends at -10 and at 1925 it begins past 1920, so it is wholly outside
        // either way. The height of 500 keeps the rule for falling out below from applying.
        spr->setPosition(x, 500);
        spr->last->set(x, 500);
        spr->velocity->set(0, 0);
        step();
        EXPECT_DOUBLE_EQ(spr->get_x(), 960 - 15) << x;
        EXPECT_NEAR(spr->get_y(), -30, 1) << x;
    }
    // The mine's ceiling lets it drop in from above and lands it on the floor.
    step(120);
    // The fall of 760 takes about one second, half of the time given.
    EXPECT_NEAR(spr->get_y(), 760 - 30, 1.5);
}

TEST_F(WalkerTest, StandsStillWhileTheUnlockOverlayIsOpen) {
    ASSERT_TRUE(start(&game::newMineAreaState, {{QuorletLocation::MINE, {}, 100, 100}}));
    settle();
    auto area = areaState();
    auto spr = walker()->spr;
    spr->setPosition(800, 200);
    area->showUnlock(1);
    step();
    ASSERT_TRUE(unlock());
    // Read after the overlay has opened, since the walker may still move in the frames before
    // that.
    const double y = spr->get_y(), far = area->backFar->get_x();
    moveTo(1800, 300);
    step(20);
    EXPECT_EQ(spr->get_y(), y);
    EXPECT_EQ(area->backFar->get_x(), far);
    unlock()->close();
    step(3);
    // Both go on from where they stood: the walker falls again, and the far layer catches up with
    // the mouse moved in the meantime.
    EXPECT_GT(spr->get_y(), y);
    EXPECT_NE(area->backFar->get_x(), far);
}

class CardTest : public AreaTest {};

TEST_F(CardTest, PictureStatsAndButtonsAtTheirPlaces) {
    // The picture is fitted into 207 x 135 with its proportions kept, so the scale is the smaller
    // of 207 / w and 135 / h. For 207 x 300 that is min(1, 0.45) = 0.45; small pictures are
    // enlarged, as 69 x 45 is by 3.
    struct Case {
        int w, h;
        double scale;
    } cases[] = {{414, 207, 0.5}, {69, 45, 3}, {207, 300, 0.45}};
    ASSERT_TRUE(start(&game::newMineAreaState));
    for (const Case& c : cases) {
        auto q = std::make_shared<game::QuorletRecord>();
        q->stats = {7, 12345, 0};
        q->sprite = kite::make<kite::KtSprite>(0.0, 0.0, platform::BitmapData::create(c.w, c.h, true, 0xFF00FF00));
        // The card is 230 wide, so its middle is at 100 + 115 = 215, and the picture's middle lies
        // 75 below its top, at 275.
        auto card = kite::make<QuorletOption>(100.0, 200.0, q, false, nullptr);
        const auto& pic = *card->picture;
        EXPECT_DOUBLE_EQ(pic.scale->get_x(), c.scale) << c.w;
        EXPECT_DOUBLE_EQ(pic.get_width(), c.w * c.scale);
        EXPECT_DOUBLE_EQ(pic.get_x(), 215 - c.w * c.scale / 2);
        EXPECT_DOUBLE_EQ(pic.get_y(), 275 - c.h * c.scale / 2);
        // Card, picture, 3 x (box, icon, number), the two buttons.
        ASSERT_EQ(card->length, 13);
        // Group i starts at member 2 + 3 * i, so the second number is member 7, the one measured
        // after the loop.
        for (int i = 0; i < 3; ++i) {
            auto box = card->members[2 + 3 * i];
            auto icon = card->members[3 + 3 * i];
            auto number = std::dynamic_pointer_cast<kite::KtText>(card->members[4 + 3 * i]);
            // Each box is 69 wide in a third of the card, 230 / 3 = 76.67, which leaves 3.83 on
            // both sides.
            EXPECT_NEAR(box->get_x(), 100 + 3.833333333333334 + i * 76.66666666666667, 1e-9);
            EXPECT_EQ(box->get_y(), 310);
            EXPECT_EQ(box->get_width(), 69);
            EXPECT_EQ(box->get_height(), 40);
            EXPECT_EQ(icon->get_x(), box->get_x());
            EXPECT_EQ(icon->get_width(), 40);
            EXPECT_EQ(icon->get_height(), 40);
            ASSERT_TRUE(number);
            EXPECT_EQ(number->get_x(), icon->get_x() + 44);
            EXPECT_EQ(number->get_y(), 306);
            EXPECT_EQ(number->get_text(), std::to_string(i == 0 ? 7 : i == 1 ? 12345 : 0));
        }
        // The number starts 44 into the box of 69, which leaves it 25.
        EXPECT_EQ(card->members[4 + 3]->get_width() > 25, true) << "a long number runs past its box";
        EXPECT_DOUBLE_EQ(card->placeButton->get_x(), 215 - card->placeButton->get_width() / 2);
        EXPECT_EQ(card->placeButton->get_y(), 350);
        EXPECT_EQ(card->removeButton->get_x(), card->placeButton->get_x());
        EXPECT_EQ(card->removeButton->get_y(), 350);
        EXPECT_TRUE(card->placeButton->get_visible());
        EXPECT_FALSE(card->removeButton->get_visible());
        card->set_placed(true);
        // Repeated on purpose: the call sets the state and doesn't toggle it, so the buttons must
        // not swap back.
        card->set_placed(true);
        EXPECT_FALSE(card->placeButton->get_visible());
        EXPECT_TRUE(card->removeButton->get_visible());
        card->destroy();
    }
}

TEST_F(CardTest, TheCardsAreDrawnWithPictureBoxesAndButtons) {
    ASSERT_TRUE(start(&game::newOfficeAreaState, {{QuorletLocation::NONE, {1, 2, 3}, 100, 50, 0xFF0000FF},
                                                  {QuorletLocation::OFFICE, {4, 5, 6}, 100, 50, 0xFFFF0000}}));
    settle();
    auto frame = game->frame();
    ASSERT_TRUE(frame);
    // Frames are drawn at the game's size.
    EXPECT_EQ(frame->getPixel32(30 + 3, 820 + 3), QuorletOption::CARD_COLOR);
    // A 100 x 50 picture is scaled by 2.07 and covers y from about 843 to 947, so the point at 860
    // lies within its plain colour.
    EXPECT_EQ(frame->getPixel32(30 + 115, 820 + 40), 0xFF0000FFu) << "the first picture";
    EXPECT_EQ(frame->getPixel32(290 + 115, 820 + 40), 0xFFFF0000u) << "the second picture";
    EXPECT_EQ(frame->getPixel32(290 + 3, 820 + 3), QuorletOption::CARD_COLOR);
}

TEST_F(CardTest, KillingTheCardHidesEverythingOnIt) {
    ASSERT_TRUE(start(&game::newKitchenAreaState, {{QuorletLocation::NONE, {1, 1, 1}}}));
    settle();
    auto card = areaState()->options[0];
    int called = 0;
    // Replaces the area's own callback, so a click that got through would be counted here and not
    // place the quorlet.
    card->callback = [&](QuorletOption&) { ++called; };
    card->kill();
    // The killed card keeps its coordinates, so the click lands exactly where the button was.
    clickCentre(*card->placeButton);
    step(2);
    EXPECT_EQ(called, 0);
    auto frame = game->frame();
    EXPECT_NE(frame->getPixel32(33, 823), QuorletOption::CARD_COLOR);
}

} // namespace
} // namespace area_test
