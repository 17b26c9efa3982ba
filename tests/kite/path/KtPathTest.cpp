/*
 * Drives KtObject instances along KtPath nodes and checks velocity, snapping, node order and
 * clean-up. An object's update first lets its path set the velocity and then moves the object;
 * tests that call the path's update directly see the path's effect without that motion. A node
 * counts as reached when it lies within the distance of one step, and the object is then placed
 * exactly on it. The path copies its nodes and does not own the object it moves.
 */
#include "kite/path/KtPath.h"

#include "kite/KtMake.h"
#include "kite/KtObject.h"
#include "kite/KtStatics.h"
#include "kite/math/KtPoint.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kite;

namespace {

// The fixture sets up the engine statics before each test, because the objects and paths built
// here rely on them.
class KtPathTest : public ::testing::Test {
protected:
    void SetUp() override { initStatics(); }

    // A path over points at (x, 5) for each x; the caller's points are put back.
    static std::shared_ptr<KtPath> along(std::initializer_list<double> xs) {
        std::vector<KtPoint*> nodes;
        for (double x : xs) nodes.push_back(KtPoint::weak(x, 5));
        return std::make_shared<KtPath>(nodes);
    }

    // Runs steps of the object and records the node index after each.
    static std::vector<int32_t> indices(KtObject& o, KtPath& path, int steps, double elapsed) {
        std::vector<int32_t> out;
        for (int i = 0; i < steps; ++i) {
            o.update(elapsed);
            out.push_back(path.nodeIndex);
        }
        return out;
    }
};

TEST_F(KtPathTest, HeadsForTheNodeHorizontallyWhenHeightsMatch) {
    // The object is 10 by 10 at the origin, so its centre is (5, 5), level with the node. At speed
    // 50 a step of 0.1 s moves it by 5.
    auto o = make<KtObject>(0, 0, 10, 10);
    auto path = along({100});
    path->start(o, 50);
    EXPECT_EQ(o->path, path);
    o->update(0.1);
    EXPECT_EQ(o->velocity->get_x(), 50);
    EXPECT_EQ(o->velocity->get_y(), 0);
    EXPECT_EQ(path->angle, 0);
    EXPECT_NEAR(o->get_x(), 5, 1e-9);
    o->update(0.1);
    EXPECT_NEAR(o->get_x(), 10, 1e-9);
}

TEST_F(KtPathTest, DiagonalSpeedAndAngle) {
    auto o = make<KtObject>(0, 0, 0, 0);
    // The offset (30, 40) has length 50, so speed 100 splits into 30/50 * 100 = 60 and 40/50 * 100
    // = 80. The angle is atan2(40, 30) in degrees.
    std::vector<KtPoint*> nodes{KtPoint::weak(30, 40)};
    auto path = std::make_shared<KtPath>(nodes);
    path->start(o, 100);
    o->update(0.01);
    EXPECT_NEAR(o->velocity->get_x(), 60, 1e-9);
    EXPECT_NEAR(o->velocity->get_y(), 80, 1e-9);
    EXPECT_NEAR(path->angle, 53.130102, 1e-6);
}

TEST_F(KtPathTest, ForwardSnapsOntoTheLastNodeAndFinishes) {
    auto o = make<KtObject>(0, 0, 10, 10);
    auto path = along({20, 40});
    int completions = 0;
    path->onComplete = [&](KtPath&) { ++completions; };
    path->start(o, 100);
    for (int i = 0; i < 10 && !path->finished; ++i) o->update(0.1);
    EXPECT_TRUE(path->finished);
    EXPECT_FALSE(path->active);
    EXPECT_EQ(path->nodeIndex, 1);
    EXPECT_EQ(completions, 1);
    // Exact comparison works because the object is placed on the node instead of stopping wherever
    // the last step ended: 40 minus half the width of 10 is 35.
    EXPECT_EQ(o->get_x(), 35);  // centre on the node
    EXPECT_EQ(o->get_y(), 0);
    EXPECT_EQ(o->velocity->get_x(), 0);
    EXPECT_EQ(o->velocity->get_y(), 0);
    double x = o->get_x();
    o->update(0.1);  // an inactive path does nothing
    EXPECT_EQ(o->get_x(), x);
}

TEST_F(KtPathTest, PassingANodeSnapsAndTurnsToTheNextInTheSameUpdate) {
    auto o = make<KtObject>(0, 0, 10, 10);
    std::vector<KtPoint*> nodes{KtPoint::weak(8, 5), KtPoint::weak(8, 50)};
    auto path = std::make_shared<KtPath>(nodes);
    path->start(o, 100);
    // Calling the path and not the object leaves out the motion, so x is still the snapped value 8
    // - 5 = 3 and the velocity already points straight down to the second node.
    o->path->update(0.1);  // 10 per step passes the node 3 away
    EXPECT_EQ(path->nodeIndex, 1);
    EXPECT_EQ(o->get_x(), 3);
    EXPECT_EQ(o->velocity->get_x(), 0);
    EXPECT_EQ(o->velocity->get_y(), 100);
    EXPECT_EQ(path->angle, 90);
}

TEST_F(KtPathTest, ModesVisitTheNodesInTheirOrder) {
    struct Case {
        int32_t mode;
        std::vector<int32_t> expected;
        int completions;
    };
    // Nodes 10 apart, 15 per step: every step reaches the next node.
    for (const Case& c : {Case{KtPathType::LOOP_FORWARD, {1, 2, 0, 1, 2, 0}, 2},
                          Case{KtPathType::YOYO, {1, 2, 1, 0, 1, 2}, 2},
                          Case{KtPathType::LOOP_BACKWARD, {1, 0, 2, 1, 0, 2}, 2},
                          Case{KtPathType::BACKWARD, {1, 0, 0, 0, 0, 0}, 1}}) {
        auto o = make<KtObject>(0, 0, 0, 0);
        auto path = along({5, 15, 25});
        int completions = 0;
        path->onComplete = [&](KtPath&) { ++completions; };
        path->autoCenter = false;
        path->start(o, 150, c.mode);
        // The backward modes begin at the last node, so the object has to stand there for the
        // first step to reach it.
        if (c.mode == KtPathType::LOOP_BACKWARD || c.mode == KtPathType::BACKWARD) o->set_x(25);
        o->set_y(5);
        // The first step reaches the first node (5 or 25) at once: index moves.
        std::vector<int32_t> got;
        for (int i = 0; i < 6; ++i) {
            if (path->active) o->path->update(0.1);  // as the object does
            got.push_back(path->nodeIndex);
            // Teleport onto the node being headed for, as motion would.
            if (!path->finished) o->set_x(path->nodes()[static_cast<size_t>(path->nodeIndex)]->get_x());
        }
        EXPECT_EQ(got, c.expected) << c.mode;
        EXPECT_EQ(completions, c.completions) << c.mode;
        EXPECT_EQ(path->finished, c.mode == KtPathType::BACKWARD) << c.mode;
    }
}

TEST_F(KtPathTest, YoyoWithOneNodeStaysAndCompletesEachTime) {
    auto o = make<KtObject>(0, 0, 0, 0);
    auto path = along({0});
    int completions = 0;
    path->onComplete = [&](KtPath&) { ++completions; };
    path->autoCenter = false;
    path->start(o, 10, KtPathType::YOYO);
    // The object is 0.5 away from the only node and a step covers 10 * 0.1 = 1, so the node is
    // reached in each update. With nowhere to turn to, the index stays 0 while the completions add
    // up.
    o->set_y(4.5);
    for (int i = 0; i < 3; ++i) o->path->update(0.1);
    EXPECT_EQ(path->nodeIndex, 0);
    EXPECT_EQ(completions, 3);
    EXPECT_FALSE(path->finished);
}

TEST_F(KtPathTest, AxisXOnlyDrivesAndSnapsX) {
    auto o = make<KtObject>(0, 0, 10, 10);
    o->velocity->set_y(7);
    std::vector<KtPoint*> nodes{KtPoint::weak(100, 300)};
    auto path = std::make_shared<KtPath>(nodes);
    // With only the x axis in use the path must leave the y velocity to its owner, and the 300 in
    // the node's y counts neither for the distance nor for the snap.
    path->axes = KtPathAxes::X;
    path->start(o, 50);
    o->path->update(0.1);
    EXPECT_EQ(o->velocity->get_x(), 50);
    EXPECT_EQ(o->velocity->get_y(), 7);
    o->set_x(93);  // 2 away by x alone, though far away by y
    o->path->update(0.1);
    EXPECT_TRUE(path->finished);
    EXPECT_EQ(o->get_x(), 95);
    EXPECT_EQ(o->get_y(), 0);
}

TEST_F(KtPathTest, ImmovableWhileTravellingAndRestoredAtTheEnd) {
    auto o = make<KtObject>(0, 0, 0, 0);
    auto path = along({1000});
    path->immovable = true;
    path->start(o, 10);
    o->update(0.1);
    EXPECT_TRUE(o->get_immovable());
    // After one step of 1 the node at 1000 is still far off, so it is the cancel, not an arrival,
    // that gives the object its old immovable value back.
    path->cancel();
    EXPECT_FALSE(o->get_immovable());
    EXPECT_TRUE(path->finished);
}

TEST_F(KtPathTest, AutoRotateTurnsTheObjectAndStopsItsOwnSpin) {
    auto o = make<KtObject>(0, 0, 0, 0);
    // A spin left running would turn the object away from the angle the path gives it, so the path
    // sets it to 0.
    o->angularVelocity = 90;
    std::vector<KtPoint*> nodes{KtPoint::weak(0, -100)};
    auto path = std::make_shared<KtPath>(nodes);
    path->angleOffset = 90;
    path->start(o, 10, KtPathType::FORWARD, true);
    o->path->update(0.1);
    EXPECT_EQ(o->angularVelocity, 0);
    EXPECT_EQ(o->get_angle(), 0);  // -90 travel + 90 offset
}

TEST_F(KtPathTest, APathWithoutNodesFinishesAtOnce) {
    auto o = make<KtObject>(0, 0, 0, 0);
    // The object is already moving, which shows that finishing an empty path also stops it.
    o->velocity->set(5, 5);
    auto path = std::make_shared<KtPath>();
    int completions = 0;
    path->onComplete = [&](KtPath&) { ++completions; };
    path->start(o, 10);
    o->update(0.1);
    EXPECT_TRUE(path->finished);
    EXPECT_FALSE(path->active);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(o->velocity->get_x(), 0);
}

TEST_F(KtPathTest, KeepsCopiesSoDestroyLeavesTheCallersPointsAlone) {
    KtPoint* mine = KtPoint::get(10, 20);
    // Counted while the caller's own point is in use. The count must return to this value after
    // destroy: higher means that a copy leaked, lower that the caller's point was put back too.
    size_t before = KtPoint::pool().inUse();
    auto path = std::make_shared<KtPath>(std::vector<KtPoint*>{mine});
    ASSERT_EQ(path->nodes().size(), 1u);
    EXPECT_NE(path->nodes()[0], mine);
    mine->set(99, 99);
    EXPECT_EQ(path->nodes()[0]->get_x(), 10);
    path->destroy();
    EXPECT_FALSE(mine->inPool());
    EXPECT_EQ(KtPoint::pool().inUse(), before);
    EXPECT_TRUE(path->nodes().empty());
    mine->put();
}

TEST_F(KtPathTest, AWeakNodeArgumentIsPutBack) {
    KtPoint* temp = KtPoint::weak(1, 2);
    KtPath path({temp});
    EXPECT_TRUE(temp->inPool());
    // The argument is in the pool by now and may be handed out again, so the value has to come
    // from a copy made before it was put back.
    EXPECT_EQ(path.nodes()[0]->get_y(), 2);
    path.destroy();
}

TEST_F(KtPathTest, ThePathDoesNotKeepItsObjectAlive) {
    auto path = along({100});
    {
        auto o = make<KtObject>();
        path->start(o, 10);
        // Breaks the link from object to path. The path's own link must not count as ownership, so
        // the object dies at the end of this block.
        o->path = nullptr;
    }
    path->update(0.1);  // object gone: nothing happens
    path->cancel();
    EXPECT_TRUE(path->finished);
}

TEST_F(KtPathTest, ZeroSpeedSetsNoVelocity) {
    auto o = make<KtObject>(0, 0, 0, 0);
    o->velocity->set(3, 4);
    auto path = along({100});
    path->start(o, 0);
    o->path->update(0.1);
    // Direction times a speed of 0 would be (0, 0). The path leaves the old velocity in place
    // instead of stopping the object.
    EXPECT_EQ(o->velocity->get_x(), 3);
    EXPECT_EQ(path->nodeIndex, 0);
}

} // namespace
