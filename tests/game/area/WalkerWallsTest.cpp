// Walkers never end a step inside a wall: not when one lands on another that
// stands on the floor, not in the frame in which they land, and not in long
// runs of seven walkers in each area over many seeds of the engine's random.
// Each case boots a game of its own, so it is a test of its own, which ctest
// runs beside the others.

#include "AreaTestSupport.h"

#include "kite/KtObject.h"
#include "kite/math/KtRandom.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "support/TimeScale.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

namespace area_test {
namespace {

using area::InteractiveQuorlet;
using game::QuorletLocation;

// How far a walker lies inside a wall: the smaller side of their common box;
// 0 when they only touch or lie apart.
double depthIn(const kite::KtObject& walker, const kite::KtObject& wall) {
    const double w = std::min(walker.get_x() + walker.get_width(), wall.get_x() + wall.get_width()) -
                     std::max(walker.get_x(), wall.get_x());
    const double h = std::min(walker.get_y() + walker.get_height(), wall.get_y() + wall.get_height()) -
                     std::max(walker.get_y(), wall.get_y());
    return w > 0 && h > 0 ? std::min(w, h) : 0;
}

class WalkerWallsTest : public AreaTest {
protected:
    std::vector<kite::KtObject*> walls() {
        std::vector<kite::KtObject*> out;
        for (const auto& member : areaState()->quorletGroup->members)
            if (auto* o = dynamic_cast<kite::KtObject*>(member.get()); o && o->get_immovable())
                // The mine's ceiling stops walkers from below only: they drop
                // in through it from above.
                if (o->get_allowCollisions() == kite::KtObject::ANY) out.push_back(o);
        return out;
    }
    // The deepest that any walker of the area lies in any of its walls. With
    // a list of pairs, a walker made standing inside one of the kitchen's
    // blocks (its random place may be there) counts for that block only once
    // it has got out of it.
    double deepest(std::set<std::pair<const void*, const void*>>* bornInside = nullptr) {
        double worst = 0;
        const auto ws = walls();
        for (const auto& card : areaState()->options) {
            if (!card->interactiveQuorlet || !card->interactiveQuorlet->spr) continue;
            const kite::KtObject& walker = *card->interactiveQuorlet->spr;
            for (kite::KtObject* wall : ws) {
                const double d = depthIn(walker, *wall);
                if (bornInside && bornInside->count({&walker, wall})) {
                    if (d == 0) bornInside->erase({&walker, wall});
                    continue;
                }
                worst = std::max(worst, d);
            }
        }
        return worst;
    }
    std::set<std::pair<const void*, const void*>> insideNow() {
        std::set<std::pair<const void*, const void*>> pairs;
        for (const auto& card : areaState()->options)
            if (card->interactiveQuorlet && card->interactiveQuorlet->spr)
                for (kite::KtObject* wall : walls())
                    if (depthIn(*card->interactiveQuorlet->spr, *wall) > 0)
                        pairs.insert({card->interactiveQuorlet->spr.get(), wall});
        return pairs;
    }
};

// One walker falls onto another that stands on the mine's floor (the lower
// one first or second in the group, right above it or half over its edge).
// Sharing the push between the two used to leave the lower one inside the
// floor once the floor had been dealt with, and the floor then let it sink.
// A case each, as each boots a game of its own.
struct LandingCase {
    const char* name;
    bool upperFirst;
    double offset;
    double height;
};

class WalkerWallsLandingTest : public WalkerWallsTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(WalkerWallsLandingTest, AWalkerLandingOnAnotherPushesNeitherIntoTheFloor) {
    const LandingCase& c = GetParam();
    ASSERT_TRUE(start(&game::newMineAreaState,
                      {{QuorletLocation::MINE, {}, 100, 100}, {QuorletLocation::MINE, {}, 100, 100}}));
    settle();
    auto upper = areaState()->options[c.upperFirst ? 0 : 1]->interactiveQuorlet;
    auto lower = areaState()->options[c.upperFirst ? 1 : 0]->interactiveQuorlet;
    upper->jumpTimer = lower->jumpTimer = 100;
    lower->spr->setPosition(900, 760 - 30);
    lower->spr->last->set(900, 760 - 30);
    lower->spr->velocity->set(0, 0);
    step(5);
    upper->spr->setPosition(900 + c.offset, 760 - 30 - c.height);
    upper->spr->last->set(900 + c.offset, 760 - 30 - c.height);
    upper->spr->velocity->set(0, 0);
    double worst = 0;
    for (int i = 0; i < 120; ++i) {
        step();
        worst = std::max(worst, deepest());
    }
    EXPECT_LE(worst, 0.5) << "a walker in the floor";
    EXPECT_NEAR(lower->spr->get_y(), 760 - 30, 0.5) << "the lower one stands on the floor";
    EXPECT_NEAR(upper->spr->get_y(), 760 - 60, 2) << "the upper one on the lower one";
}

INSTANTIATE_TEST_SUITE_P(Cases, WalkerWallsLandingTest,
                         ::testing::Values(LandingCase{"LowerFirstRightAboveFrom300", false, 0, 300},
                                           LandingCase{"UpperFirstRightAboveFrom300", true, 0, 300},
                                           LandingCase{"LowerFirstHalfOverFrom500", false, 15, 500},
                                           LandingCase{"UpperFirstHalfOverFrom500", true, 15, 500},
                                           LandingCase{"LowerFirstRightAboveFrom100", false, 0, 100},
                                           LandingCase{"UpperFirstOffBy5From650", true, 5, 650}),
                         [](const ::testing::TestParamInfo<LandingCase>& info) { return std::string(info.param.name); });

// A walker falling onto each area's floor and the kitchen's counter shows at
// its surface in the frame in which it lands, never in it.
struct SurfaceCase {
    const char* name;
    std::shared_ptr<kite::KtState> (*factory)();
    QuorletLocation where;
    double x, from, surface;
};

class WalkerWallsSurfaceTest : public WalkerWallsTest, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(WalkerWallsSurfaceTest, ALandingWalkerIsNeverDrawnInsideWhatItLandsOn) {
    const SurfaceCase& c = GetParam();
    ASSERT_TRUE(start(c.factory, {{c.where, {}, 100, 100}}));
    settle();
    auto w = areaState()->options[0]->interactiveQuorlet;
    w->jumpTimer = 100;
    w->spr->setPosition(c.x, c.from);
    w->spr->last->set(c.x, c.from);
    w->spr->velocity->set(0, 0);
    double worst = 0, fastest = 0;
    for (int i = 0; i < 90; ++i) {
        step();
        fastest = std::max(fastest, w->spr->velocity->get_y());
        worst = std::max(worst, deepest());
    }
    EXPECT_GT(fastest, 600) << "it came down fast";
    EXPECT_LE(worst, 0.5);
    EXPECT_NEAR(w->spr->get_y() + w->spr->get_height(), c.surface, 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, WalkerWallsSurfaceTest,
    ::testing::Values(SurfaceCase{"KitchenFloor", &game::newKitchenAreaState, QuorletLocation::KITCHEN, 800, 100, 890},
                      SurfaceCase{"KitchenCounter", &game::newKitchenAreaState, QuorletLocation::KITCHEN, 1420, 100, 622},
                      SurfaceCase{"MineFloor", &game::newMineAreaState, QuorletLocation::MINE, 800, -30, 760},
                      SurfaceCase{"OfficeFloor", &game::newOfficeAreaState, QuorletLocation::OFFICE, 800, 300, 830}),
    [](const ::testing::TestParamInfo<SurfaceCase>& info) { return std::string(info.param.name); });

// Seven walkers in an area for ten seconds, stepped by the engine alone, for
// many seeds of its random: none ever gets into a wall. QUORLET_WALKER_SEEDS
// sets how many; by default 20, or 5 in the sanitised build, whose rounds
// check the same code. An area each, so that ctest runs them side by side.
struct SeededArea {
    const char* name;
    std::shared_ptr<kite::KtState> (*factory)();
    QuorletLocation where;
};

class WalkerWallsSeedsTest : public WalkerWallsTest, public ::testing::WithParamInterface<SeededArea> {};

TEST_P(WalkerWallsSeedsTest, SevenWalkersStayOutOfTheWallsForManySeeds) {
    const char* asked = std::getenv("QUORLET_WALKER_SEEDS");
    const int seeds = asked ? std::max(1, std::atoi(asked)) : testing_support::rounds(20, 5);
    const SeededArea& area = GetParam();
    // Pictures of 300 x 260, as the game's quorlets: 90 x 78 walkers.
    ASSERT_TRUE(start(area.factory, std::vector<QuorletSpec>(7, QuorletSpec{area.where, {1, 1, 1}, 300, 260})));
    int bad = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        // The new area draws its walkers' places and timers from this seed.
        kite::KtG::signals->preStateCreate->addOnce(
            [seed](const std::shared_ptr<kite::KtState>&) { kite::KtG::random->setSeed(seed); });
        auto before = current();
        kite::KtG::switchState(area.factory());
        for (int i = 0; i < 60 && current() == before; ++i) game->game().step();
        ASSERT_NE(current(), before);
        double worst = 0;
        int at = -1;
        auto bornInside = insideNow();
        for (int s = 0; s < 600; ++s) {
            game->game().step();
            if (double d = deepest(&bornInside); d > worst) worst = d, at = s;
        }
        if (worst > 0.5) {
            ++bad;
            ADD_FAILURE() << area.name << ", seed " << seed << ": a walker " << worst << " px inside a wall after step "
                          << at;
        }
    }
    std::printf("%s: %d seeds, %d with a walker inside a wall\n", area.name, seeds, bad);
}

INSTANTIATE_TEST_SUITE_P(Areas, WalkerWallsSeedsTest,
                         ::testing::Values(SeededArea{"kitchen", &game::newKitchenAreaState, QuorletLocation::KITCHEN},
                                           SeededArea{"mine", &game::newMineAreaState, QuorletLocation::MINE},
                                           SeededArea{"office", &game::newOfficeAreaState, QuorletLocation::OFFICE}),
                         [](const ::testing::TestParamInfo<SeededArea>& info) { return std::string(info.param.name); });

} // namespace
} // namespace area_test
