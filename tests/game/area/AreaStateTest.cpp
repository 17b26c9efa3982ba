/*
 * Boots the kitchen, mine, office and release screens in an offscreen game and checks their cards,
 * title, point count, parallax and way out. start() fills the quorlet list and the best totals
 * before it makes the state, so the screen is built from that model; areaState() then gives access
 * to it. Tests that click or count call settle() first, which runs 20 frames to let the transition
 * in close. The totals live in QuorletGame's statics and change at once on a placement, while the
 * title follows over later frames, so the tests look at both.
 */
#include "AreaTestSupport.h"

#include "game/area/KitchenAreaState.h"
#include "game/area/MineAreaState.h"
#include "game/area/ReleaseAreaState.h"
#include "kite/addons/transition/Transition.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/text/KtText.h"

#include <cmath>

namespace area_test {
namespace {

using game::QuorletGame;
using game::QuorletLocation;

using AreaStateTest = AreaTest;

TEST_F(AreaStateTest, CardsForIdleAndHereOnlyInListOrderWithWalkersForThePlaced) {
    ASSERT_TRUE(start(&game::newMineAreaState, {{QuorletLocation::NONE, {1, 1, 1}},
                                                {QuorletLocation::KITCHEN, {1, 2, 1}},
                                                {QuorletLocation::MINE, {1, 1, 3}},
                                                {QuorletLocation::NONE, {2, 0, 2}}}));
    auto mine = areaState();
    ASSERT_TRUE(mine);
    // Asserted rather than expected, because the loop below indexes three cards and would run past
    // a shorter list.
    ASSERT_EQ(mine->options.size(), 3u);
    const double xs[] = {30, 290, 550};
    // The kitchen quorlet at index 1 gets no card and leaves no hole: card 1 belongs to
    // quorlets[2]. Cards stand 260 apart, so the x values are 30, 30 + 260 and 30 + 520.
    const game::QuorletPtr records[] = {quorlets[0], quorlets[2], quorlets[3]};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& card = *mine->options[i];
        EXPECT_EQ(card.card->get_x(), xs[i]);
        EXPECT_EQ(card.card->get_y(), 1080 - 260);
        EXPECT_EQ(card.quorlet, records[i]);
        const bool placed = i == 1;
        EXPECT_EQ(card.placed, placed);
        EXPECT_EQ(card.placeButton->get_visible(), !placed);
        EXPECT_EQ(card.removeButton->get_visible(), placed);
        EXPECT_EQ(card.interactiveQuorlet != nullptr, placed);
    }
    EXPECT_EQ(mine->options[1]->removeButton->get_label()->get_text(), "Remove");
    EXPECT_EQ(mine->options[0]->placeButton->get_label()->get_text(), "Place");
    // Only the quorlet working here counts: its 3 mining points make the total, while the points
    // of the idle ones and of the one in the kitchen are left out.
    EXPECT_EQ(mine->getTitleText(3, 4), "Mining points: 3 (next unlock at 4)");
    EXPECT_EQ(mine->title->get_text(), "Mining points: 3 (next unlock at 4)");
    // The title is centred by its own width, so its x has to be worked out again for each text.
    EXPECT_DOUBLE_EQ(mine->title->get_x(), 960 - mine->title->get_width() / 2);
    EXPECT_DOUBLE_EQ(mine->title->get_y(), 108);
}

TEST_F(AreaStateTest, WithNoQuorletsOnlyBackgroundsBackAndTitle) {
    ASSERT_TRUE(start(&game::newKitchenAreaState));
    auto kitchen = areaState();
    // An empty list still gives a full title with a total of 0, and with no walkers the collision
    // group holds just the fixed walls.
    EXPECT_TRUE(kitchen->options.empty());
    EXPECT_EQ(kitchen->title->get_text(), "Cooking points: 0 (next unlock at 2)");
    // The six walls and nothing else collide.
    EXPECT_EQ(kitchen->quorletGroup->length, 6);
    EXPECT_EQ(kitchen->floorPosition, 890);
}

TEST_F(AreaStateTest, TitlesOfTheAreas) {
    ASSERT_TRUE(start(&game::newKitchenAreaState));
    // A next threshold of 0 or below drops the bracketed part, as the cases with -1 and 0 show.
    // The release screen ignores both numbers.
    struct Case {
        std::shared_ptr<kite::KtState> (*factory)();
        int32_t points, next;
        const char* text;
    } cases[] = {
        {&game::newKitchenAreaState, 1, 4, "Cooking points: 1 (next unlock at 4)"},
        {&game::newKitchenAreaState, 12, -1, "Cooking points: 12"},
        {&game::newMineAreaState, 0, 1, "Mining points: 0 (next unlock at 1)"},
        {&game::newOfficeAreaState, 7, 0, "Working points: 7"},
        {&game::newReleaseAreaState, -1, -1, "Release Quorlets"},
    };
    for (const Case& c : cases) {
        // These states are never switched to, so the text has to come from the two arguments, and
        // each state is destroyed by hand because no switch will do it.
        auto state = std::dynamic_pointer_cast<area::AbstractAreaState>(c.factory());
        EXPECT_EQ(state->getTitleText(c.points, c.next), c.text);
        state->destroy();
    }
}

TEST_F(AreaStateTest, TheNextThresholdIsMeasuredAgainstTheBestTotal) {
    // Best cooking 4 reaches the threshold 4: the next is 6, whatever the current points.
    ASSERT_TRUE(start(&game::newKitchenAreaState, {{QuorletLocation::KITCHEN, {0, 1, 0}}}, {0, 4, 0}));
    // A threshold equal to the best total counts as passed, so a best of 4 moves on to 6 although
    // the one quorlet here gives only 1 point. The slot count below follows the best total too.
    EXPECT_EQ(areaState()->nextUnlockQty, 6);
    EXPECT_EQ(areaState()->title->get_text(), "Cooking points: 1 (next unlock at 6)");
    EXPECT_EQ(QuorletGame::quorletSlots, 4);
}

TEST_F(AreaStateTest, PlacingCountsUpOverHalfASecondAndOpensOnlyTheLowestUnlock) {
    // Mining 5 of a best 5: the next threshold is 6; a gem of 3 passes 6 and 8.
    ASSERT_TRUE(start(&game::newMineAreaState, {{QuorletLocation::MINE, {0, 0, 5}}, {QuorletLocation::NONE, {0, 0, 3}}}));
    auto mine = areaState();
    settle();
    EXPECT_EQ(mine->title->get_text(), "Mining points: 5 (next unlock at 6)");
    auto& card = *mine->options[1];
    // The click changes the model at once: location, walker, total (5 + 3 = 8) and best total are
    // all final here, while the title still has its count ahead.
    clickCard(card);
    EXPECT_TRUE(card.placed);
    EXPECT_EQ(card.quorlet->location, QuorletLocation::MINE);
    ASSERT_TRUE(card.interactiveQuorlet);
    EXPECT_EQ(QuorletGame::stats.mining, 8);
    EXPECT_EQ(QuorletGame::bestStats.mining, 8);

    // Only changed texts are kept, so the list doesn't depend on how many frames a number stays
    // up. The limit of 40 frames leaves room beyond the 30 that half a second takes.
    std::vector<std::string> shown{mine->title->get_text()};
    for (int i = 0; i < 40 && !unlock(); ++i) {
        step();
        if (shown.back() != mine->title->get_text()) shown.push_back(mine->title->get_text());
    }
    ASSERT_TRUE(unlock()) << "the overlay opens when the count ends";
    // The old threshold stays in the title for the whole count, even at 7 and 8. It goes when the
    // count ends, which is why 8 appears twice.
    EXPECT_EQ(shown, (std::vector<std::string>{"Mining points: 5 (next unlock at 6)", "Mining points: 6 (next unlock at 6)",
                                               "Mining points: 7 (next unlock at 6)", "Mining points: 8 (next unlock at 6)",
                                               "Mining points: 8"}));
    // The gem of cost 6, the lowest threshold passed.
    ASSERT_TRUE(unlock()->icon);
    EXPECT_EQ(unlock()->icon->get_graphic()->assetsKey.value_or(""), "assets/images/gem-5.png");
    // -1 means that no threshold is left above the best total of 8.
    EXPECT_EQ(mine->nextUnlockQty, -1);

    // Closed by "OK"; removing counts back down and opens nothing.
    step();
    ASSERT_TRUE(unlock());
    // The button is found as the last member, so the overlay has to add it after everything else.
    auto ok = std::dynamic_pointer_cast<ui::Button>(unlock()->members.back());
    ASSERT_TRUE(ok);
    clickCentre(*ok);
    step(2);
    EXPECT_FALSE(current()->subState);
    clickCard(card);
    EXPECT_FALSE(card.placed);
    // Removing only takes the walker out of existence; the card keeps the pointer, so a later
    // placement can bring the same one back.
    EXPECT_FALSE(card.interactiveQuorlet->get_exists());
    step(40);
    // The total is 5 again, but the thresholds are measured against the best of 8, so no next
    // unlock is shown.
    EXPECT_EQ(mine->title->get_text(), "Mining points: 5");
    EXPECT_EQ(QuorletGame::bestStats.mining, 8) << "best totals never fall";
    EXPECT_FALSE(current()->subState);

    // Placed again: the same walker comes back, no second overlay.
    auto walker = card.interactiveQuorlet;
    // The total returns to 8, which equals the best, so no threshold is newly passed.
    clickCard(card);
    EXPECT_EQ(card.interactiveQuorlet, walker);
    EXPECT_TRUE(walker->get_exists());
    step(40);
    EXPECT_FALSE(current()->subState);
    EXPECT_EQ(mine->title->get_text(), "Mining points: 8");
}

TEST_F(AreaStateTest, TheCountTakesHalfASecond) {
    // A best total of 100 keeps thresholds out of the way: no overlay opens and the title has no
    // bracketed part.
    ASSERT_TRUE(start(&game::newOfficeAreaState, {{QuorletLocation::NONE, {30, 0, 0}}}, {100, 0, 0}));
    auto office = areaState();
    settle();
    // Called directly instead of through a click, since a click runs frames of its own and would
    // spoil the step count.
    office->onQuorletOption(*office->options[0]);
    int steps = 0;
    while (office->displayPoints != 30 && steps < 100) {
        step();
        ++steps;
    }
    // 0.5 s of 1/60 s steps, give or take the step that starts the tween.
    EXPECT_GE(steps, 29);
    EXPECT_LE(steps, 32);
    EXPECT_EQ(office->title->get_text(), "Working points: 30");
}

TEST_F(AreaStateTest, PlaceAndRemoveInQuickSuccessionEndsAtTheLaterTarget) {
    ASSERT_TRUE(start(&game::newKitchenAreaState, {{QuorletLocation::NONE, {0, 3, 0}}}, {0, 10, 0}));
    auto kitchen = areaState();
    settle();
    auto& card = *kitchen->options[0];
    kitchen->onQuorletOption(card);
    // The second call comes after 10 of the 30 frames, while the title is still counting up to 3.
    step(10);
    kitchen->onQuorletOption(card);
    step(40);
    EXPECT_EQ(kitchen->currentPoints, 0);
    EXPECT_EQ(kitchen->title->get_text(), "Cooking points: 0");
}

TEST_F(AreaStateTest, ParallaxFollowsTheMouse) {
    ASSERT_TRUE(start(&game::newOfficeAreaState));
    auto office = areaState();
    settle();
    const double d = office->backDiff;
    // With a difference of 0 every expected position would be 0 and the cases would prove nothing.
    ASSERT_GT(d, 0);
    const double midX = office->backMid->get_x();
    // The far layer sits at -d * (1 - x / 1920) and the front one at -d * x / 1920, so they slide
    // in opposite directions and their positions add up to -d. At x = 960 both are at -d / 2; 1919
    // is the last column of the screen.
    struct Case {
        double x, far, front;
    } cases[] = {{0, -d, 0}, {960, -d / 2, -d / 2}, {1919, -d / 1920, -d * 1919 / 1920}};
    for (const Case& c : cases) {
        moveTo(c.x, 300);
        step();
        EXPECT_NEAR(office->backFar->get_x(), c.far, 1e-9) << c.x;
        EXPECT_NEAR(office->backFor->get_x(), c.front, 1e-9) << c.x;
        EXPECT_EQ(office->backMid->get_x(), midX);
    }
}

TEST_F(AreaStateTest, ASecondBackWhileLeavingIsIgnored) {
    ASSERT_TRUE(start(&game::newMineAreaState));
    auto mine = areaState();
    settle();
    mine->onBack();
    EXPECT_TRUE(mine->leaving());
    step();
    // Kept to compare by pointer later: a second fade would be another object, even if it looked
    // the same.
    auto fading = mine->subState;
    EXPECT_TRUE(std::dynamic_pointer_cast<kite::Transition>(fading));
    mine->onBack();
    step();
    EXPECT_EQ(mine->subState, fading) << "the fade out plays on, once";
    for (int i = 0; i < 40 && current() == mine; ++i) step();
    auto hub = current();
    ASSERT_NE(hub, mine);
    EXPECT_STREQ(hub->className(), "MainState");
    // Long enough for a repeated switch to show up as a different state object.
    step(30);
    EXPECT_EQ(current(), hub) << "no second switch";
}

TEST_F(AreaStateTest, NoUnlockOverlayOnceLeaving) {
    ASSERT_TRUE(start(&game::newMineAreaState, {{QuorletLocation::NONE, {0, 0, 1}}}));
    auto mine = areaState();
    settle();
    mine->onQuorletOption(*mine->options[0]);
    // Five frames into the half-second count, so the unlock for the first mining point is still
    // pending when the screen is left.
    step(5);
    mine->onBack();
    for (int i = 0; i < 60 && current() == mine; ++i) {
        EXPECT_FALSE(unlock());
        step();
    }
    EXPECT_NE(current(), mine) << "the switch came";
    // The best total was recorded on placement, so leaving before the count ends loses nothing.
    EXPECT_EQ(QuorletGame::bestStats.mining, 1);
}

TEST_F(AreaStateTest, ReleasingLeavesAGapAndTakesTheQuorletOutAtOnce) {
    ASSERT_TRUE(start(&game::newReleaseAreaState, {{QuorletLocation::NONE, {1, 1, 1}},
                                                   {QuorletLocation::MINE, {1, 1, 1}},
                                                   {QuorletLocation::NONE, {1, 1, 1}},
                                                   {QuorletLocation::NONE, {1, 1, 1}}}));
    auto release = areaState();
    settle();
    EXPECT_EQ(release->title->get_text(), "Release Quorlets");
    ASSERT_EQ(release->options.size(), 3u) << "only the idle quorlets";
    for (const auto& card : release->options) {
        EXPECT_TRUE(card->placeButton->get_visible());
        EXPECT_FALSE(card->removeButton->get_visible());
        EXPECT_EQ(card->placeButton->get_label()->get_text(), "Release");
        EXPECT_EQ(card->removeButton->get_label()->get_text(), "Release");
    }
    auto second = release->options[1];
    // Holding the graphic here keeps the object readable after the card and the screen are gone,
    // so its destroyed flag can be checked at the end.
    auto picture = second->picture->get_graphic();
    clickCard(*second);
    step();
    EXPECT_EQ(QuorletGame::quorletList, (std::vector<game::QuorletPtr>{quorlets[0], quorlets[1], quorlets[3]}));
    EXPECT_FALSE(second->get_exists());
    EXPECT_FALSE(quorlets[2]->sprite->get_graphic()) << "the record's picture is destroyed";
    // The card's copy keeps its own use of the graphic while the screen lives.
    EXPECT_FALSE(picture->destroyed());
    // The released card stays in the options and the others keep their x, so indices and places on
    // screen don't shift.
    EXPECT_EQ(release->options[0]->card->get_x(), 30);
    EXPECT_EQ(release->options[2]->card->get_x(), 550);
    EXPECT_EQ(release->title->get_text(), "Release Quorlets");
    EXPECT_FALSE(current()->subState);
    // A click where the released card was does nothing.
    clickCentre(*second->placeButton);
    step(3);
    EXPECT_EQ(QuorletGame::quorletList.size(), 3u);
    auto frame = game->frame();
    ASSERT_TRUE(frame);
    // Where the card was, the backgrounds show (the card is light grey).
    EXPECT_NE(frame->getPixel32(290 + 5, 1080 - 260 + 5), area::QuorletOption::CARD_COLOR);
    EXPECT_EQ(frame->getPixel32(30 + 5, 1080 - 260 + 5), area::QuorletOption::CARD_COLOR);
    release->onBack();
    for (int i = 0; i < 40 && current() == release; ++i) step();
    step(5);
    EXPECT_TRUE(picture->destroyed()) << "dropped with the screen";
}

TEST_F(AreaStateTest, AQuorletWithoutAPictureShowsThePlaceholderOnItsCardAndAsAWalker) {
    ASSERT_TRUE(start(&game::newKitchenAreaState,
                      {{QuorletLocation::KITCHEN, {0, 1, 0}, 0, 0}, {QuorletLocation::NONE, {0, 1, 0}, 0, 0}}));
    // One without any sprite, one whose sprite was destroyed.
    auto kitchen = areaState();
    ASSERT_EQ(kitchen->options.size(), 2u);
    for (const auto& card : kitchen->options) {
        ASSERT_TRUE(card->picture);
        // A scale worked out from a picture of size zero would not be finite.
        EXPECT_TRUE(std::isfinite(card->picture->scale->get_x()));
        EXPECT_DOUBLE_EQ(card->picture->get_width(), 135);
        EXPECT_DOUBLE_EQ(card->picture->get_height(), 135);
        // The card's middle is 115 from its left edge, and 67.5 is half of the 135 wide
        // placeholder.
        EXPECT_DOUBLE_EQ(card->picture->get_x(), card->card->get_x() + 115 - 67.5);
    }
    ASSERT_TRUE(kitchen->options[0]->interactiveQuorlet);
    EXPECT_DOUBLE_EQ(kitchen->options[0]->interactiveQuorlet->spr->get_width(), 120);
    auto destroyed = kite::make<kite::KtSprite>(0.0, 0.0, platform::BitmapData::create(10, 10, true, 0xFFFF0000));
    // This leaves a sprite pointer that is set but has no graphic, so a check for null alone would
    // not catch it.
    destroyed->destroy();
    quorlets[1]->sprite = destroyed;
    auto card = kite::make<area::QuorletOption>(0.0, 0.0, quorlets[1], false, nullptr);
    EXPECT_DOUBLE_EQ(card->picture->get_width(), 135);
    card->destroy();
    settle();
    auto frame = game->frame();
    // The placeholder's light grey middle on the first card.
    EXPECT_EQ(frame->getPixel32(30 + 115, 1080 - 260 + 75), 0xFFD6D6D6u);
}

} // namespace
} // namespace area_test
