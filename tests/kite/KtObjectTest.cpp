/*
 * Checks how KtObject moves, collides, answers point and camera questions and exposes its
 * properties by name, against positions worked out by hand. Motion tests set velocity,
 * acceleration or drag, call update with one fixed step and read the results. Single-step
 * collision tests place an object and its last point directly, because separation works from the
 * distance between the two. Tests that run many steps update both bodies first and separate them
 * afterwards, so the contact flags read at the end come from the final separation. KtG::camera is
 * shared between tests and is cleared after each one.
 */
#include "kite/KtObject.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtStatics.h"
#include "kite/math/KtPoint.h"
#include "kite/tile/KtBaseTilemap.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kite;

namespace {

// The expected values are derived from this step: an acceleration of 1500, for example, adds 1500
// / 60 = 25 to the velocity per update.
constexpr double kStep = 1.0 / 60.0;

class KtObjectTest : public ::testing::Test {
protected:
    void SetUp() override { initStatics(); }
    // The camera is global, so one left here would still be in place when the next test runs.
    void TearDown() override { KtG::camera = nullptr; }

    // An object that moved from (fromX, fromY) to (x, y) in its last step.
    static std::shared_ptr<KtObject> moved(double fromX, double fromY, double x, double y, double w, double h) {
        // Construction sets last to the starting position, so the earlier position has to be
        // written afterwards. The object then counts as having moved by x - fromX and y - fromY.
        auto o = make<KtObject>(x, y, w, h);
        o->last->set(fromX, fromY);
        return o;
    }
    static std::shared_ptr<KtObject> wall(double x, double y, double w, double h) {
        // last stays equal to the position, so a wall has a movement of zero, and being immovable
        // it leaves the whole correction to the other object.
        auto o = make<KtObject>(x, y, w, h);
        o->set_immovable(true);
        return o;
    }
};

// Counts the setter calls, as sprite groups rely on them.
class Watched : public KtObject {
public:
    // make builds the object completely before it runs init, so these counters are already zero
    // when the first counted call arrives.
    int xWrites = 0;
    int initVarsCalls = 0;
    double set_x(double v) override {
        ++xWrites;
        return KtObject::set_x(v);
    }
    void initVars() override {
        ++initVarsCalls;
        KtObject::initVars();
    }
};

// One write to x during construction shows that the position passes through the virtual setter
// once, and last has to start at the same place or the first separation would see a false
// movement.
TEST_F(KtObjectTest, ConstructionGoesThroughTheSettersAndTheMostDerivedInitVars) {
    auto w = make<Watched>(3, 4, 5, 6);
    EXPECT_EQ(w->xWrites, 1);
    EXPECT_EQ(w->initVarsCalls, 1);
    EXPECT_EQ(w->kiteType, KtBasic::TYPE_OBJECT);
    EXPECT_EQ(w->last->get_x(), 3);
    EXPECT_EQ(w->last->get_y(), 4);
    EXPECT_EQ(w->maxVelocity->get_x(), 10000);
    EXPECT_EQ(w->scrollFactor->get_y(), 1);
    EXPECT_EQ(w->get_allowCollisions(), KtObject::ANY);
}

TEST_F(KtObjectTest, DestroyGivesEveryPointBack) {
    // Counts are compared with this starting value, not with zero, so points held elsewhere don't
    // matter.
    size_t before = KtPoint::pool().inUse();
    auto o = make<KtObject>();
    // Only the scratch point comes from the pool: the six public points live in the object.
    EXPECT_EQ(KtPoint::pool().inUse(), before + 1);
    o->destroy();
    EXPECT_EQ(KtPoint::pool().inUse(), before);
    EXPECT_EQ(o->velocity, nullptr);
    o->update(kStep);  // a destroyed object stays safe to touch
    o->destroy();
}

// The position advances with the mean of the velocities before and after the step. The first step
// goes from 0 to 25, so it moves 12.5 / 60 = 0.2083.
TEST_F(KtObjectTest, AccelerationIntegratesInHalfSteps) {
    auto o = make<KtObject>();
    o->acceleration->set_y(1500);
    o->update(kStep);
    EXPECT_NEAR(o->velocity->get_y(), 25, 1e-9);
    EXPECT_NEAR(o->get_y(), 0.208333333, 1e-8);
    o->update(kStep);
    EXPECT_NEAR(o->velocity->get_y(), 50, 1e-9);
    EXPECT_NEAR(o->get_y(), 0.208333333 * 4, 1e-8);  // (12.5 + 37.5) / 60
    // last keeps the position from before the step, so the difference is the second step's mean
    // velocity, 37.5, times the step.
    EXPECT_NEAR(o->last->get_y(), o->get_y() - 37.5 * kStep, 1e-12);
}

TEST_F(KtObjectTest, DragSlowsToZeroWithoutReversing) {
    auto o = make<KtObject>();
    o->velocity->set_x(100);
    o->drag->set_x(800);
    o->update(kStep);
    EXPECT_NEAR(o->velocity->get_x(), 86.666667, 1e-6);
    EXPECT_NEAR(o->get_x(), 1.555556, 1e-6);
    // Seven more steps make eight. After seven in total 6.67 is left, less than one step's drag,
    // so the eighth must stop at 0 instead of going to -6.67.
    for (int i = 1; i < 8; ++i) o->update(kStep);
    EXPECT_EQ(o->velocity->get_x(), 0);
    double x = o->get_x();
    o->update(kStep);
    EXPECT_EQ(o->velocity->get_x(), 0);
    EXPECT_EQ(o->get_x(), x);
}

// Each step adds 6000 / 60 = 100. On x the limit of 50 cuts that at once; on y the limit is 0, so
// three steps add up to 300.
TEST_F(KtObjectTest, MaxVelocityLimitsAndZeroMeansNoLimit) {
    auto o = make<KtObject>();
    o->acceleration->set(6000, 6000);
    o->maxVelocity->set(50, 0);
    for (int i = 0; i < 3; ++i) o->update(kStep);
    EXPECT_EQ(o->velocity->get_x(), 50);
    EXPECT_NEAR(o->velocity->get_y(), 300, 1e-9);
}

// The angle uses the same mean: the angular velocity goes from 0 to 10, so the object turns by 5
// times the step.
TEST_F(KtObjectTest, RotationIntegratesLikeAnAxis) {
    auto o = make<KtObject>();
    o->angularAcceleration = 600;
    o->update(kStep);
    EXPECT_NEAR(o->angularVelocity, 10, 1e-9);
    EXPECT_NEAR(o->get_angle(), 5 * kStep, 1e-9);
}

// With moves off the velocity is ignored, but update still brings last up to the position set by
// hand, 7, and passes touching on to wasTouching.
TEST_F(KtObjectTest, WithoutMovesUpdateStillRotatesTouching) {
    auto o = make<KtObject>(5, 5, 1, 1);
    o->set_moves(false);
    o->velocity->set(100, 100);
    o->touching = KtObject::DOWN;
    o->set_x(7);
    o->update(kStep);
    EXPECT_EQ(o->get_x(), 7);
    EXPECT_EQ(o->last->get_x(), 7);
    EXPECT_EQ(o->wasTouching, KtObject::DOWN);
    EXPECT_EQ(o->touching, KtObject::NONE);
}

// The mover ends at 100..110, beyond the wall at 50..60, so comparing final boxes would miss it.
// The box swept from 0 to 110 does meet the wall, and the mover is set back to 50 - 10 = 40.
TEST_F(KtObjectTest, SweptBoxCatchesAFastMoverInFrontOfAWall) {
    auto mover = moved(0, 0, 100, 0, 10, 10);
    mover->velocity->set_x(6000);
    auto w = wall(50, 0, 10, 10);
    EXPECT_TRUE(KtObject::separateX(*mover, *w));
    EXPECT_EQ(mover->get_x(), 40);
    EXPECT_EQ(mover->touching, KtObject::RIGHT);
    EXPECT_EQ(w->touching, KtObject::LEFT);
    EXPECT_EQ(mover->velocity->get_x(), 0);  // takes the wall's speed
    EXPECT_EQ(w->get_x(), 50);
}

// The right edge reaches 52, which is 2 into the wall, so x goes back from 42 to 40. The full
// elasticity returns the whole speed of 240 with its sign turned.
TEST_F(KtObjectTest, ElasticityOneBouncesOffAWall) {
    auto mover = moved(38, 0, 42, 0, 10, 10);
    mover->velocity->set_x(240);
    mover->elasticity = 1;
    auto w = wall(50, 0, 10, 10);
    EXPECT_TRUE(KtObject::separate(*mover, *w));
    EXPECT_EQ(mover->get_x(), 40);
    EXPECT_EQ(mover->velocity->get_x(), -240);
}

// An overlap deeper than both movements plus 4 counts as no collision: it returns 0 and sets no
// touching flags. Those flags are read before the call without the limit, so they reflect the
// limited call alone.
TEST_F(KtObjectTest, DeepOverlapWithoutMovementIsLeftAlone) {
    auto a = moved(0, 0, 1, 0, 20, 20);
    auto b = make<KtObject>(5, 0, 20, 20);  // 16 deep, more than 1 + 0 + 4
    EXPECT_EQ(KtObject::computeOverlapX(*a, *b), 0);
    EXPECT_EQ(a->touching, 0);
    EXPECT_EQ(b->touching, 0);
    EXPECT_NE(KtObject::computeOverlapX(*a, *b, false), 0);  // without the limit
    auto still1 = make<KtObject>(0, 0, 10, 10);
    auto still2 = make<KtObject>(5, 0, 10, 10);
    EXPECT_FALSE(KtObject::separate(*still1, *still2));  // equal deltas
}

// The overlap of 6 is within the limit of 8 + 0 + 4, so the refusal comes from the two immovable
// flags and not from the depth.
TEST_F(KtObjectTest, TwoImmovablesAreNeverSeparated) {
    auto a = moved(0, 0, 8, 0, 10, 10);
    a->set_immovable(true);
    auto b = wall(12, 0, 10, 10);
    EXPECT_FALSE(KtObject::separateX(*a, *b));
    EXPECT_FALSE(KtObject::separateY(*a, *b));
    EXPECT_EQ(a->touching + b->touching, 0);
}

// The boxes 2..12 and 10..20 overlap by 2, and each object gives way by 1 whatever its mass. Mass
// counts in the velocities alone.
TEST_F(KtObjectTest, MovablePairsShareTheOverlapAndExchangeMomentum) {
    auto a = moved(0, 0, 2, 0, 10, 10);
    auto b = moved(12, 0, 10, 0, 10, 10);
    a->velocity->set_x(120);
    b->velocity->set_x(-120);
    b->mass = 3;
    EXPECT_TRUE(KtObject::separateX(*a, *b));
    EXPECT_EQ(a->get_x(), 1);
    EXPECT_EQ(b->get_x(), 11);
    // p = 120 - 360 = -240, M = 4, elasticity 0: both take p / M.
    EXPECT_EQ(a->velocity->get_x(), -60);
    EXPECT_EQ(b->velocity->get_x(), -60);
    EXPECT_EQ(a->touching, KtObject::RIGHT);
    EXPECT_EQ(b->touching, KtObject::LEFT);
}

// The masses add up to 0, so there is no p / M to take. The overlap is still shared, but both
// velocities stay as they were.
TEST_F(KtObjectTest, MasslessPairIsPushedApartWithoutDividingByZero) {
    auto a = moved(0, 0, 2, 0, 10, 10);
    auto b = moved(12, 0, 10, 0, 10, 10);
    a->velocity->set_x(120);
    b->velocity->set_x(-120);
    a->mass = 1;
    b->mass = -1;
    EXPECT_TRUE(KtObject::separateX(*a, *b));
    EXPECT_EQ(a->get_x(), 1);
    EXPECT_EQ(b->get_x(), 11);
    EXPECT_EQ(a->velocity->get_x(), 120);
    EXPECT_EQ(b->velocity->get_x(), -120);
}

TEST_F(KtObjectTest, FallingObjectLandsOnAFloorAndTouchesDown) {
    auto floor = wall(0, 100, 200, 10);
    auto body = make<KtObject>(50, 80, 10, 10);
    body->acceleration->set_y(1500);
    for (int i = 0; i < 60; ++i) {
        body->update(kStep);
        floor->update(kStep);
        KtObject::separate(*body, *floor);
    }
    EXPECT_EQ(body->get_y(), 90);
    EXPECT_EQ(body->touching, KtObject::DOWN);
    EXPECT_EQ(floor->touching, KtObject::UP);
}

// Gravity pushes the rider slightly into the platform in each step, and separating them on y also
// shifts the rider by the platform's own x movement, 60 / 60 = 1 per step.
TEST_F(KtObjectTest, AnObjectStandingOnAMovingPlatformRidesAlong) {
    auto platform = wall(0, 100, 100, 10);
    platform->velocity->set_x(60);
    auto rider = make<KtObject>(40, 90, 10, 10);
    rider->acceleration->set_y(1500);
    for (int i = 0; i < 30; ++i) {
        platform->update(kStep);
        rider->update(kStep);
        KtObject::separate(*rider, *platform);
    }
    // The platform moved 30 units; the rider moved with it.
    EXPECT_NEAR(platform->get_x(), 30, 1e-9);
    EXPECT_NEAR(rider->get_x(), 70, 1e-9);
    EXPECT_EQ(rider->get_y(), 90);

    // With carrying turned off the platform slides on under the rider, whose x stays put.
    rider->collisionXDrag = KtCollisionDrag::NEVER;
    double x = rider->get_x();
    platform->update(kStep);
    rider->update(kStep);
    KtObject::separate(*rider, *platform);
    EXPECT_EQ(rider->get_x(), x);
}

// Mode 0 refuses and mode 1 accepts whatever the carrier's immovable flag. Mode 2 follows that
// flag. Mode 3 accepts here, with a carrier of mass 5 against the rider's default of 1. An unknown
// mode such as 7 refuses.
TEST_F(KtObjectTest, CarryingNeedsAnActiveMovingCarrier) {
    auto carrier = make<KtObject>();
    auto rider = make<KtObject>();
    carrier->set_immovable(true);
    carrier->mass = 5;
    struct Case {
        int32_t mode;
        bool immovable;
        bool expected;
    };
    for (Case c : {Case{0, true, false}, Case{1, false, true}, Case{2, true, true}, Case{2, false, false},
                   Case{3, false, true}, Case{7, true, false}}) {
        carrier->set_immovable(c.immovable);
        EXPECT_EQ(KtObject::allowCollisionDrag(c.mode, *rider, *carrier), c.expected) << c.mode;
    }
    // Mode 1 was accepted above, so a refusal now comes from the state of the carrier. It is made
    // active again before moves is turned off, to test one cause at a time.
    carrier->set_active(false);
    EXPECT_FALSE(KtObject::allowCollisionDrag(1, *rider, *carrier));
    carrier->set_active(true);
    carrier->set_moves(false);
    EXPECT_FALSE(KtObject::allowCollisionDrag(1, *rider, *carrier));
}

// Coming from below, the mover ends at y 8, which is 2 into the ceiling's lower edge, and is set
// back to 10. The side that counts is the ceiling's, so its DOWN meets the mover's UP.
TEST_F(KtObjectTest, AllowCollisionsPerSide) {
    // A ceiling that only collides from below.
    struct Case {
        double fromX, fromY, x, y;
        bool stopped;
    };
    for (Case c : {Case{0, 20, 0, 8, true},    // moving up into it from below
                   Case{0, -20, 0, -8, false},  // moving down onto it from above
                   Case{-20, 0, -8, 0, false},  // from the left
                   Case{20, 0, 8, 0, false}}) { // from the right
        auto ceiling = wall(0, 0, 10, 10);
        ceiling->set_allowCollisions(KtObject::DOWN);
        auto mover = moved(c.fromX, c.fromY, c.x, c.y, 10, 10);
        EXPECT_EQ(KtObject::separate(*mover, *ceiling), c.stopped) << c.fromX << "," << c.fromY;
    }
    auto ceiling = wall(0, 0, 10, 10);
    ceiling->set_allowCollisions(KtObject::DOWN);
    auto mover = moved(0, 20, 0, 8, 10, 10);
    KtObject::separate(*mover, *ceiling);
    EXPECT_EQ(mover->get_y(), 10);
    EXPECT_EQ(mover->touching, KtObject::UP);
}

// The box takes x from 10 up to but not including 15, and y from 20 up to but not including 25.
TEST_F(KtObjectTest, PointInsideIncludesLeftAndTopEdgesOnly) {
    auto o = make<KtObject>(10, 20, 5, 5);
    struct Case {
        double x, y;
        bool inside;
    };
    for (Case c : {Case{10, 20, true}, Case{14.9, 24.9, true}, Case{15, 22, false}, Case{12, 25, false},
                   Case{9.99, 22, false}}) {
        // A point from get stays with the caller: overlapsPoint leaves it out of the pool, so the
        // test has to put it back itself.
        KtPoint* p = KtPoint::get(c.x, c.y);
        EXPECT_EQ(o->overlapsPoint(p), c.inside) << c.x << "," << c.y;
        EXPECT_FALSE(p->inPool());
        p->put();
    }
}

// 10.7 is floored to 10 and the scroll of 0.5 taken off, giving 9.5; flooring last would give 10.
// With a scroll factor of 0 the scroll drops out.
TEST_F(KtObjectTest, ScreenPositionFloorsBeforeScrolling) {
    KtG::camera = make<KtCamera>(0, 0, 100, 100);
    KtG::camera->scroll->set(0.5, 0);
    auto o = make<KtObject>(10.7, 3, 1, 1);
    o->pixelPerfectPosition = true;
    KtPoint* p = o->getScreenPosition();
    EXPECT_EQ(p->get_x(), 9.5);
    EXPECT_EQ(p->get_y(), 3);
    p->put();
    o->scrollFactor->set(0, 0);
    p = o->getScreenPosition();
    EXPECT_EQ(p->get_x(), 10);
    p->put();
}

// An object that just touches an edge is off screen: at x -10 its right edge lies exactly on 0,
// while at -9.5 half a unit shows.
TEST_F(KtObjectTest, OnScreenIsStrictAtTheEdges) {
    KtG::camera = make<KtCamera>(0, 0, 100, 50);
    struct Case {
        double x, y;
        bool on;
    };
    for (Case c : {Case{-10, 0, false}, Case{-9.5, 0, true}, Case{100, 0, false}, Case{99.5, 49.5, true},
                   Case{0, 50, false}}) {
        auto o = make<KtObject>(c.x, c.y, 10, 10);
        EXPECT_EQ(o->isOnScreen(), c.on) << c.x << "," << c.y;
    }
}

// Both sides go through the scroll of 50: the object covers 10..20 on screen and the point 65
// becomes 15. The point is weak, so the call itself returns it to the pool.
TEST_F(KtObjectTest, ScreenSpacePointTestUsesTheCameraAndGivesAWeakPointBack) {
    auto cam = make<KtCamera>(0, 0, 100, 100);
    cam->scroll->set(50, 0);
    auto o = make<KtObject>(60, 0, 10, 10);
    KtPoint* p = KtPoint::weak(65, 5);
    EXPECT_TRUE(o->overlapsPoint(p, true, cam.get()));
    EXPECT_TRUE(p->inPool());
}

// The write count reaches 2, one from construction and one from the property, so writing by name
// can't bypass an overridden setter.
TEST_F(KtObjectTest, PropertiesByNameGoThroughTheSetters) {
    auto w = make<Watched>(1, 2, 3, 4);
    KtPropertyRef x = w->findProperty("x");
    ASSERT_TRUE(x.writable());
    x.set(9);
    EXPECT_EQ(w->get_x(), 9);
    EXPECT_EQ(w->xWrites, 2);
    resolvePropertyPath(*w, "velocity.y").write(12);
    EXPECT_EQ(w->velocity->get_y(), 12);
    EXPECT_EQ(w->findProperty("ID").get(), w->ID);
    EXPECT_FALSE(w->findProperty("ID").writable());
    EXPECT_EQ(w->findProperty("immovable").kind(), KtPropertyKind::Other);
    EXPECT_EQ(w->findProperty("nothing").kind(), KtPropertyKind::Missing);
}

// The flip flag tells the map that it was the second argument: true for (object, map), false for
// (map, object). The map's answer becomes the result. The base class throws, so a map type has to
// supply its own overlap method.
TEST_F(KtObjectTest, SeparationHandsTileMapsTheWork) {
    class Map : public KtBaseTilemap {
    public:
        bool flipped = false;
        bool overlapsWithCallback(KtObject&, const PairCallback&, bool flip, KtPoint*) override {
            flipped = flip;
            return true;
        }
    };
    auto map = make<Map>();
    EXPECT_EQ(map->kiteType, KtBasic::TYPE_TILEMAP);
    auto o = make<KtObject>();
    EXPECT_TRUE(KtObject::separateX(*o, *map));
    EXPECT_TRUE(map->flipped);
    EXPECT_TRUE(KtObject::separateY(*map, *o));
    EXPECT_FALSE(map->flipped);
    auto base = make<KtBaseTilemap>();
    EXPECT_THROW(KtObject::separateX(*base, *o), KtError);
}

} // namespace
