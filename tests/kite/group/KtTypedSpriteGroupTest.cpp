/*
 * Checks a sprite that stands for a whole set of sprites and keeps them in an inner KtGroup.
 * Members hold absolute coordinates: joining adds the group's position to theirs, and later moves
 * of the group shift them by the difference. Setters on the group change the members first and
 * store the group's own value last, mostly only while the group exists. Several tests compare pool
 * counts before and after, because points and clip rectangles are borrowed from pools and must go
 * back exactly once.
 */
#include "kite/group/KtTypedSpriteGroup.h"

#include "kite/SpriteTestSupport.h"

#include "kite/KtG.h"
#include "kite/group/KtTypedGroup.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/LogFrontEnd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace kite;
using sprite_test::SpriteTest;

namespace {

using GroupPtr = std::shared_ptr<KtSpriteGroup>;

// A member that calls hook before each of its setters runs, so a test can
// look at the group at the moment the member is changed.
class GroupProbe : public KtSprite {
public:
    // Left empty until the probe has joined, so the setters that add calls do not reach the test.
    std::function<void()> hook;
    void seen() {
        if (hook) hook();
    }
    // The comma operator finishes seen() first, drops its void result, and then returns what the
    // base setter gives. The other setters follow the same pattern.
    double set_x(double v) override { return seen(), KtSprite::set_x(v); }
    double set_y(double v) override { return seen(), KtSprite::set_y(v); }
    double set_angle(double v) override { return seen(), KtSprite::set_angle(v); }
    double set_alpha(double v) override { return seen(), KtSprite::set_alpha(v); }
    uint32_t set_color(uint32_t v) override { return seen(), KtSprite::set_color(v); }
    bool set_flipX(bool v) override { return seen(), KtSprite::set_flipX(v); }
    bool set_flipY(bool v) override { return seen(), KtSprite::set_flipY(v); }
    std::optional<platform::BlendMode> set_blend(std::optional<platform::BlendMode> v) override {
        return seen(), KtSprite::set_blend(v);
    }
    bool set_visible(bool v) override { return seen(), KtSprite::set_visible(v); }
    bool set_active(bool v) override { return seen(), KtSprite::set_active(v); }
    bool set_alive(bool v) override { return seen(), KtSprite::set_alive(v); }
    bool set_exists(bool v) override { return seen(), KtSprite::set_exists(v); }
    bool set_moves(bool v) override { return seen(), KtSprite::set_moves(v); }
    bool set_immovable(bool v) override { return seen(), KtSprite::set_immovable(v); }
    KtCameraListPtr set_cameras(KtCameraListPtr v) override { return seen(), KtSprite::set_cameras(std::move(v)); }
    KtRect* set_clipRect(KtRect* r) override { return seen(), KtSprite::set_clipRect(r); }
};

// Gives a weak point back and at once takes (and spoils) a pooled point, as
// a member that reuses the pool during its test would.
class PointSpoiler : public KtSprite {
public:
    int asked = 0;
    // Holds on to the points until the destructor, so the pool cannot hand them out again during
    // the test and its in-use count stays predictable.
    std::vector<KtPoint*> taken;
    bool overlapsPoint(KtPoint* point, bool, KtCamera*) override {
        ++asked;
        // Giving the point back just before taking one makes it likely that the same object
        // returns with -1000 in both coordinates. A group that shared one point among its members
        // would then ask the next member about the wrong place.
        point->putWeak();
        taken.push_back(KtPoint::get(-1000, -1000));
        // A false answer makes the group go on to the next member, which is the one that would
        // notice a spoiled point.
        return false;
    }
    ~PointSpoiler() override {
        for (KtPoint* p : taken) p->put();
    }
};

// Sets the size directly, without a graphic, which is enough for tests of position and extent.
// Tests that need pixels call makeGraphic instead.
KtSpritePtr spriteAt(double x, double y, double w = 0, double h = 0) {
    auto s = make<KtSprite>(x, y);
    s->set_width(w);
    s->set_height(h);
    return s;
}

} // namespace

class KtTypedSpriteGroupTest : public SpriteTest {
protected:
    GroupPtr group = nullptr;
    void SetUp() override {
        SpriteTest::SetUp();
        group = make<KtSpriteGroup>(100.0, 50.0);
    }
};

TEST_F(KtTypedSpriteGroupTest, NewGroupIsASpriteGroupWithCallbackPoints) {
    EXPECT_EQ(group->kiteType, KtBasic::TYPE_SPRITE_GROUP);
    EXPECT_STREQ(group->className(), "kite.group.KtTypedSpriteGroup");
    ASSERT_TRUE(group->group);
    // Points at the inner group's own vector instead of a copy, so a change made through either is
    // seen by both.
    EXPECT_EQ(group->_sprites, &group->group->members);
    EXPECT_EQ(group->get_x(), 100);
    EXPECT_EQ(group->get_y(), 50);
    EXPECT_EQ(group->scale->get_x(), 1);
    EXPECT_EQ(group->scrollFactor->get_y(), 1);
    EXPECT_EQ(group->offset->get_x(), 0);
    EXPECT_EQ(group->origin->get_y(), 0);
    EXPECT_EQ(group->maxVelocity->get_x(), 10000);
    // A sprite group leaves out some of what a plain sprite has. Code that receives one as a
    // KtSprite must expect null here.
    EXPECT_EQ(group->last, nullptr);
    EXPECT_FALSE(group->animation);
    EXPECT_FALSE(group->colorTransform);
    EXPECT_EQ(group->get_pixels(), nullptr);
    auto limited = make<KtSpriteGroup>(0.0, 0.0, 3);
    EXPECT_EQ(limited->group->get_maxSize(), 3);
}

TEST_F(KtTypedSpriteGroupTest, WorkedPositionAndAngle) {
    auto s = spriteAt(10, 5);
    group->add(s);
    // 10 + 100 and 5 + 50: the member's position before joining acts as an offset from the group.
    EXPECT_EQ(s->get_x(), 110);
    EXPECT_EQ(s->get_y(), 55);
    // The group moves by 120 - 100 = 20, so the member goes from 110 to 130.
    group->set_x(120);
    EXPECT_EQ(s->get_x(), 130);
    EXPECT_EQ(s->get_y(), 55);
    // Members turn in place. They do not swing around the group's position, so x and y stay at 130
    // and 55.
    group->set_angle(30);
    EXPECT_EQ(s->get_angle(), 30);
    EXPECT_EQ(s->get_x(), 130);
    EXPECT_EQ(s->get_y(), 55);
    group->set_angle(50);
    EXPECT_EQ(s->get_angle(), 50);
}

TEST_F(KtTypedSpriteGroupTest, AddTwiceShiftsTwiceAndAFullGroupShiftsWithoutAdding) {
    auto s = spriteAt(0, 0);
    EXPECT_EQ(group->add(s), s);
    // The shift happens whether or not the object is already a member, so x becomes 0 + 100 + 100
    // = 200 while length stays 1. Adding a member again is therefore not harmless, unlike in a
    // plain group.
    EXPECT_EQ(group->add(s), s);
    EXPECT_EQ(s->get_x(), 200);
    EXPECT_EQ(group->group->length, 1);

    auto full = make<KtSpriteGroup>(10.0, 0.0, 1);
    full->add(spriteAt(0, 0));
    auto extra = spriteAt(1, 0);
    // The full group refuses the sprite but has already moved it, from 1 to 11. Neither the return
    // value nor the position tells a caller that it was refused.
    EXPECT_EQ(full->add(extra), extra);
    EXPECT_EQ(extra->get_x(), 11);
    EXPECT_EQ(full->group->length, 1);
}

TEST_F(KtTypedSpriteGroupTest, AddNullWarnsAndReturnsNull) {
    // Drops messages left by the setup, so the count below covers this add alone.
    logged.clear();
    EXPECT_EQ(group->add(nullptr), nullptr);
    EXPECT_EQ(group->group->length, 0);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "[WARNING] Cannot add a `null` object to a KtGroup.");
}

TEST_F(KtTypedSpriteGroupTest, AddTakesOnAlphaScrollFactorCamerasAndClipOnly) {
    auto cams = std::make_shared<KtCameraList>();
    // All of these are set while the group is empty, so whatever the member shows later can only
    // come from add.
    group->set_cameras(cams);
    group->set_alpha(0.5);
    group->scrollFactor->set(0.25, 0.75);
    KtRect* clip = KtRect::get(110, 60, 20, 10);
    group->set_clipRect(clip);
    group->set_angle(40);
    group->set_color(0x123456);
    group->set_flipX(true);

    auto s = spriteAt(5, 5);
    s->set_alpha(0.8);
    group->add(s);
    // Alpha is multiplied, 0.8 * 0.5 = 0.4, while the scroll factor and the cameras below replace
    // the member's own.
    EXPECT_DOUBLE_EQ(s->get_alpha(), 0.4);
    EXPECT_EQ(s->scrollFactor->get_x(), 0.25);
    EXPECT_EQ(s->scrollFactor->get_y(), 0.75);
    EXPECT_EQ(s->get_cameras(), cams);
    ASSERT_NE(s->get_clipRect(), nullptr);
    EXPECT_NE(s->get_clipRect(), clip);
    // clip.x - member.x + group.x with the member already shifted.
    EXPECT_EQ(s->get_clipRect()->x, 110 - 105 + 100);
    // The same rule for y gives 55. The formula reads the member's position after the shift, so a
    // rectangle worked out before it would be off by the group's position.
    EXPECT_EQ(s->get_clipRect()->y, 60 - 55 + 50);
    EXPECT_EQ(s->get_clipRect()->width, 20);
    // What a member keeps of its own.
    EXPECT_EQ(s->get_angle(), 0);
    EXPECT_EQ(s->get_color(), 0xFFFFFFu);
    EXPECT_FALSE(s->get_flipX());
    // The group keeps a pointer to clip without owning it, so the group is taken down before the
    // rectangle goes back to the pool.
    group->destroy();
    clip->put();
}

TEST_F(KtTypedSpriteGroupTest, NoCamerasOfItsOwnGiveTheMemberNone) {
    auto own = std::make_shared<KtCameraList>();
    auto s = spriteAt(0, 0);
    s->set_cameras(own);
    // Joining overwrites the member's list even when the group has none, so the list set above is
    // lost and get_cameras falls back to the default.
    group->add(s);
    // The group's stored list (none), not the default list.
    EXPECT_EQ(s->get_cameras(), KtCamera::_defaultCameras);
}

// One alpha change: the group goes from groupFrom to groupTo while the member stands at
// memberAlpha.
struct AlphaCase {
    double groupFrom;
    double memberAlpha;
    // When true, the member takes the group's alpha as it is instead of being scaled by the ratio
    // of new to old.
    bool direct;
    double groupTo;
    double expected;
};

TEST_F(KtTypedSpriteGroupTest, WorkedAlphaNumbers) {
    // Scaling gives 0.8 * 0.5 / 1 = 0.4, and direct mode gives 0.5. From a group alpha of 0 there
    // is no ratio to use, so the member takes 0.6 whatever it had. A member at 0 cannot be scaled
    // up by multiplying, so it gets the inverse of the new group alpha.
    const AlphaCase cases[] = {
        {1, 0.8, false, 0.5, 0.4},
        {1, 0.8, true, 0.5, 0.5},
        {0, 0.3, false, 0.6, 0.6},
        // 1 / 0.5 = 2, clamped by the member.
        {1, 0, false, 0.5, 1},
    };
    for (const AlphaCase& c : cases) {
        auto g = make<KtSpriteGroup>();
        auto s = spriteAt(0, 0);
        g->add(s);
        // Has to come before the member's own alpha is set, since this call changes the member as
        // well.
        g->set_alpha(c.groupFrom);
        s->set_alpha(c.memberAlpha);
        g->directAlpha = c.direct;
        g->set_alpha(c.groupTo);
        EXPECT_DOUBLE_EQ(s->get_alpha(), c.expected) << c.groupFrom << " -> " << c.groupTo;
        EXPECT_DOUBLE_EQ(g->get_alpha(), c.groupTo);
    }
    // The setter clamps to 0 to 1 and returns the value it stored, not the one it was given.
    EXPECT_EQ(group->set_alpha(1.7), 1);
    EXPECT_EQ(group->get_alpha(), 1);
    EXPECT_EQ(group->set_alpha(-3), 0);
}

// The order matters because members are moved by the difference between the new value and the
// group's current one. If the group stored its value first, that difference would be lost.
TEST_F(KtTypedSpriteGroupTest, EveryForwardedPropertyChangesMembersBeforeTheGroup) {
    struct Case {
        const char* name;
        std::function<void(KtSpriteGroup&)> change;
        std::function<bool(KtSprite&)> memberChanged;
        // Called from inside the probe's setters as well as at the end, so it must only read the
        // group.
        std::function<bool(KtSpriteGroup&)> groupChanged;
    };
    auto cams = std::make_shared<KtCameraList>();
    KtRect* clip = KtRect::get(1, 2, 3, 4);
    // The expected numbers rest on a group made at (100, 50) and a probe that starts at (0, 0): x
    // ends at 100 + 7 = 107 and y at 50 + 7 = 57.
    const std::vector<Case> cases = {
        {"x", [](auto& g) { g.set_x(g.get_x() + 7); }, [](auto& s) { return s.get_x() == 107; },
         [](auto& g) { return g.get_x() != 100; }},
        {"y", [](auto& g) { g.set_y(g.get_y() + 7); }, [](auto& s) { return s.get_y() == 57; },
         [](auto& g) { return g.get_y() != 50; }},
        {"angle", [](auto& g) { g.set_angle(15); }, [](auto& s) { return s.get_angle() == 15; },
         [](auto& g) { return g.get_angle() != 0; }},
        {"alpha", [](auto& g) { g.set_alpha(0.5); }, [](auto& s) { return s.get_alpha() == 0.5; },
         [](auto& g) { return g.get_alpha() != 1; }},
        {"color", [](auto& g) { g.set_color(0xFF0000); }, [](auto& s) { return s.get_color() == 0xFF0000u; },
         [](auto& g) { return g.get_color() != 0xFFFFFFu; }},
        {"flipX", [](auto& g) { g.set_flipX(true); }, [](auto& s) { return s.get_flipX(); },
         [](auto& g) { return g.get_flipX(); }},
        {"flipY", [](auto& g) { g.set_flipY(true); }, [](auto& s) { return s.get_flipY(); },
         [](auto& g) { return g.get_flipY(); }},
        {"blend", [](auto& g) { g.set_blend(platform::BlendMode::ADD); },
         [](auto& s) { return s.get_blend() == platform::BlendMode::ADD; },
         [](auto& g) { return g.get_blend().has_value(); }},
        {"visible", [](auto& g) { g.set_visible(false); }, [](auto& s) { return !s.get_visible(); },
         [](auto& g) { return !g.get_visible(); }},
        {"active", [](auto& g) { g.set_active(false); }, [](auto& s) { return !s.get_active(); },
         [](auto& g) { return !g.get_active(); }},
        {"alive", [](auto& g) { g.set_alive(false); }, [](auto& s) { return !s.get_alive(); },
         [](auto& g) { return !g.get_alive(); }},
        {"exists", [](auto& g) { g.set_exists(false); }, [](auto& s) { return !s.get_exists(); },
         [](auto& g) { return !g.get_exists(); }},
        {"moves", [](auto& g) { g.set_moves(false); }, [](auto& s) { return !s.get_moves(); },
         [](auto& g) { return !g.get_moves(); }},
        {"immovable", [](auto& g) { g.set_immovable(true); }, [](auto& s) { return s.get_immovable(); },
         [](auto& g) { return g.get_immovable(); }},
        {"cameras", [cams](auto& g) { g.set_cameras(cams); }, [cams](auto& s) { return s.get_cameras() == cams; },
         [cams](auto& g) { return g.get_cameras() == cams; }},
        {"clipRect", [clip](auto& g) { g.set_clipRect(clip); }, [](auto& s) { return s.get_clipRect() != nullptr; },
         [](auto& g) { return g.get_clipRect() != nullptr; }},
    };
    for (const Case& c : cases) {
        // A new group and probe for each case, so one property such as exists = false cannot stop
        // the next from being passed on.
        auto g = make<KtSpriteGroup>(100.0, 50.0);
        auto probe = make<GroupProbe>();
        g->add(probe);
        int calls = 0;
        bool groupAlreadyChanged = false;
        // Set after add, because joining calls several of these setters too and would raise the
        // count on its own.
        probe->hook = [&] {
            ++calls;
            // Once true, the flag stays true, so one late setter call is enough to fail a case
            // even if others came in time.
            groupAlreadyChanged = groupAlreadyChanged || c.groupChanged(*g);
        };
        c.change(*g);
        // Without this the order check below would pass for a property that never reached the
        // member at all.
        EXPECT_GT(calls, 0) << c.name;
        EXPECT_FALSE(groupAlreadyChanged) << c.name;
        EXPECT_TRUE(c.memberChanged(*probe)) << c.name;
        EXPECT_TRUE(c.groupChanged(*g)) << c.name;
        // Taken off before destroy, so no setter called during the teardown can make the hook
        // query a group that is half taken apart.
        probe->hook = nullptr;
        g->destroy();
    }
    clip->put();
}

TEST_F(KtTypedSpriteGroupTest, PointsAreCopiedWholeOntoEveryMember) {
    struct Case {
        const char* name;
        // A pointer to a data member, so the same checks run on four different point fields of
        // KtSprite.
        KtPoint* KtSprite::*point;
    };
    const Case cases[] = {
        {"offset", &KtSprite::offset},
        {"origin", &KtSprite::origin},
        {"scale", &KtSprite::scale},
        {"scrollFactor", &KtSprite::scrollFactor},
    };
    for (const Case& c : cases) {
        auto g = make<KtSpriteGroup>();
        // The two members start from different points, (9, 9) and (-1, 2). Ending up equal shows
        // that the group's point replaces theirs, where adding a difference would keep them apart.
        auto a = spriteAt(0, 0), b = spriteAt(0, 0);
        (a.get()->*c.point)->set(9, 9);
        (b.get()->*c.point)->set(-1, 2);
        g->add(a);
        g->add(b);
        (g.get()->*c.point)->set(3, 4);
        for (const KtSpritePtr& s : {a, b}) {
            EXPECT_EQ((s.get()->*c.point)->get_x(), 3) << c.name;
            EXPECT_EQ((s.get()->*c.point)->get_y(), 4) << c.name;
        }
        // One coordinate alone also copies the whole point.
        (a.get()->*c.point)->set(0, 0);
        (g.get()->*c.point)->set_x(5);
        // The member was reset to (0, 0) and only the group's x changed, yet its y becomes 4
        // again. A value set on one member lasts only until the group's point next changes.
        EXPECT_EQ((a.get()->*c.point)->get_x(), 5) << c.name;
        EXPECT_EQ((a.get()->*c.point)->get_y(), 4) << c.name;
    }
}

TEST_F(KtTypedSpriteGroupTest, FlagsReachMembersOnlyWhileTheGroupExistsExceptLifeAndCameras) {
    auto s = spriteAt(0, 0);
    group->add(s);
    // This change still reaches the member, because members are handled before the group stores
    // its own value. From here on the group counts as not existing.
    group->set_exists(false);
    EXPECT_FALSE(s->get_exists());
    group->set_visible(false);
    group->set_active(false);
    group->set_color(0x00FF00);
    // Visibility, activity and colour are now stored on the group alone, so the members can
    // disagree with it once it exists again.
    EXPECT_TRUE(s->get_visible());
    EXPECT_TRUE(s->get_active());
    EXPECT_EQ(s->get_color(), 0xFFFFFFu);
    // alive and cameras do not look at whether the group exists.
    group->set_alive(false);
    EXPECT_FALSE(s->get_alive());
    auto cams = std::make_shared<KtCameraList>();
    group->set_cameras(cams);
    EXPECT_EQ(s->get_cameras(), cams);
}

TEST_F(KtTypedSpriteGroupTest, NonExistingGroupMovesAlone) {
    auto s = spriteAt(0, 0);
    group->add(s);
    group->set_exists(false);
    // The group goes to 110 and the member stays at 100.
    group->set_x(group->get_x() + 10);
    EXPECT_EQ(s->get_x(), 100);
    group->set_exists(true);
    group->set_x(group->get_x() + 5);
    // Only the new step of 5 is passed on. The 10 missed earlier is not made up for, so the
    // distance between the group at 115 and the member at 105 has changed for good.
    EXPECT_EQ(s->get_x(), 105);
    EXPECT_EQ(group->get_x(), 115);
}

TEST_F(KtTypedSpriteGroupTest, SetPositionMovesExistingMembersOnlyAndSetXMovesAll) {
    auto here = spriteAt(0, 0), gone = spriteAt(0, 0);
    group->add(here);
    group->add(gone);
    gone->set_exists(false);
    // Moves by (10, 20), but skips gone, which does not exist. Its distance from the group is
    // therefore no longer what it was when it joined.
    group->setPosition(110, 70);
    EXPECT_EQ(here->get_x(), 110);
    EXPECT_EQ(here->get_y(), 70);
    EXPECT_EQ(gone->get_x(), 100);
    EXPECT_EQ(gone->get_y(), 50);
    EXPECT_EQ(group->get_x(), 110);
    EXPECT_EQ(group->get_y(), 70);
    // set_x has no such filter: both members move by 10, here to 120 and gone from 100 to 110.
    group->set_x(120);
    EXPECT_EQ(here->get_x(), 120);
    EXPECT_EQ(gone->get_x(), 110);
    // Also while the group itself does not exist.
    group->set_exists(false);
    // Switching the group off switched this member off too. It has to be back on, or setPosition
    // would skip it for that reason.
    here->set_exists(true);
    group->setPosition(130, 70);
    EXPECT_EQ(here->get_x(), 130);
}

TEST_F(KtTypedSpriteGroupTest, WorkedExtents) {
    // With nothing to measure the size is 0, and the smallest and largest edges fall back to the
    // group's own position.
    EXPECT_EQ(group->get_width(), 0);
    EXPECT_EQ(group->get_height(), 0);
    EXPECT_EQ(group->findMinX(), 100);
    EXPECT_EQ(group->findMaxY(), 50);
    auto g = make<KtSpriteGroup>();
    g->add(spriteAt(10, 0, 20, 3));
    g->add(spriteAt(50, 4, 5, 6));
    // The right edges are 10 + 20 = 30 and 50 + 5 = 55, so the width is 55 - 10 = 45. The bottom
    // edges are 3 and 4 + 6 = 10, measured from a top of 0.
    EXPECT_EQ(g->get_width(), 45);
    EXPECT_EQ(g->get_height(), 10);
    EXPECT_EQ(g->findMinX(), 10);
    EXPECT_EQ(g->findMaxX(), 55);
    // Storing a size does nothing.
    g->set_width(500);
    // The size is worked out from the members on each call, so the 500 has no effect.
    EXPECT_EQ(g->get_width(), 45);
}

TEST_F(KtTypedSpriteGroupTest, OnlyFreeSlotsMeasureLikeAnEmptyGroup) {
    auto s = spriteAt(10, 10, 5, 5);
    group->add(s);
    group->group->remove(s);
    // Makes sure there is a free slot and not an empty list. Both must measure the same, but only
    // the slot can lead to reading a null member.
    ASSERT_EQ(group->group->length, 1);
    EXPECT_EQ(group->get_width(), 0);
    EXPECT_EQ(group->get_height(), 0);
    EXPECT_EQ(group->findMinX(), 100);
    EXPECT_EQ(group->findMaxX(), 100);
    EXPECT_EQ(group->findMinY(), 50);
    EXPECT_EQ(group->findMaxY(), 50);
    // An outer group measuring it gets finite numbers too.
    auto outer = make<KtSpriteGroup>();
    outer->add(group);
    outer->add(spriteAt(0, 0, 10, 10));
    EXPECT_TRUE(std::isfinite(outer->get_width()));
    // The inner group counts as a point at x = 100 and the sprite covers 0 to 10, so the width is
    // 100 - 0. An infinite edge from the empty group would have spread to this sum.
    EXPECT_EQ(outer->get_width(), 100);
}

TEST_F(KtTypedSpriteGroupTest, NestedGroupsFollowTheOuterGroup) {
    auto outer = make<KtSpriteGroup>(0.0, 0.0);
    auto inner = make<KtSpriteGroup>(10.0, 10.0);
    auto deep = spriteAt(5, 5, 10, 10);
    inner->add(deep);
    auto flat = spriteAt(-20, 0, 5, 5);
    // The outer group sits at (0, 0), so joining shifts nothing and deep stays at 10 + 5 = 15.
    outer->add(inner);
    outer->add(flat);
    EXPECT_EQ(deep->get_x(), 15);
    // The outer group only sets the inner group's x, from 10 to 110. The inner group then passes
    // its own difference of 100 on, which takes deep from 15 to 115.
    outer->set_x(100);
    EXPECT_EQ(inner->get_x(), 110);
    EXPECT_EQ(deep->get_x(), 115);
    outer->set_alpha(0.5);
    EXPECT_DOUBLE_EQ(deep->get_alpha(), 0.5);
    outer->set_visible(false);
    EXPECT_FALSE(deep->get_visible());
    outer->offset->set(2, 3);
    EXPECT_EQ(deep->offset->get_x(), 2);
    // flat spans 80..85, the inner member 115..125.
    EXPECT_EQ(outer->get_width(), 45);
}

TEST_F(KtTypedSpriteGroupTest, ClipRectGivesEachMemberItsOwnRoundedRectangle) {
    auto a = spriteAt(0, 0), b = spriteAt(10, 20);
    group->add(a);
    group->add(b);
    // Taken before clip exists, so the counts below include it: clip and one rectangle for each of
    // the two members make 3.
    size_t before = KtRect::pool().inUse();
    KtRect* clip = KtRect::get(100.4, 50.6, 30.5, 40.2);
    group->set_clipRect(clip);
    ASSERT_NE(a->get_clipRect(), nullptr);
    ASSERT_NE(b->get_clipRect(), nullptr);
    EXPECT_NE(a->get_clipRect(), b->get_clipRect());
    // clip.x - member.x + group.x, rounded by the member.
    EXPECT_EQ(a->get_clipRect()->x, 100);
    EXPECT_EQ(a->get_clipRect()->y, 51);
    // b sits at (110, 70) after joining, so x is 100.4 - 110 + 100 = 90.4, rounded to 90, and y is
    // 50.6 - 70 + 50 = 30.6, rounded to 31.
    EXPECT_EQ(b->get_clipRect()->x, 90);
    EXPECT_EQ(b->get_clipRect()->y, 31);
    EXPECT_EQ(b->get_clipRect()->width, 31);
    // The group keeps the caller's rectangle, rounded in place.
    EXPECT_EQ(group->get_clipRect(), clip);
    EXPECT_EQ(clip->x, 100);
    EXPECT_EQ(clip->height, 40);
    // A new clip hands the old member rectangles back.
    group->set_clipRect(clip);
    EXPECT_EQ(KtRect::pool().inUse(), before + 3);
    group->set_clipRect(nullptr);
    EXPECT_EQ(a->get_clipRect(), nullptr);
    // Clearing gives both member rectangles back and leaves only clip, which the caller still
    // owns.
    EXPECT_EQ(KtRect::pool().inUse(), before + 1);
    clip->put();
}

TEST_F(KtTypedSpriteGroupTest, MembersOwnClipRectanglesAreNotPutBack) {
    KtRect* own = KtRect::get(0, 0, 5, 5);
    auto s = spriteAt(0, 0);
    s->set_clipRect(own);
    group->add(s);
    KtRect* clip = KtRect::get(0, 0, 1, 1);
    // The member's clip is replaced, but its former rectangle is not given back. The group returns
    // only rectangles it made itself, since whoever made the other still expects to put it back.
    group->set_clipRect(clip);
    EXPECT_FALSE(own->inPool());
    group->destroy();
    clip->put();
    own->put();
}

TEST_F(KtTypedSpriteGroupTest, DestroyReleasesPointsGroupMembersAndClipRectangles) {
    // Both counts are taken before the block, so everything borrowed inside it must be back by its
    // end.
    size_t points = KtPoint::pool().inUse();
    size_t rects = KtRect::pool().inUse();
    {
        auto g = make<KtSpriteGroup>(1.0, 2.0);
        KtRect* clip = KtRect::get(0, 0, 1, 1);
        g->set_clipRect(clip);
        auto s = spriteAt(0, 0);
        // The clip was set first, so add makes a rectangle for this member. That gives destroy one
        // to return, besides the points.
        g->add(s);
        g->add(make<KtSpriteGroup>());
        g->destroy();
        // After destroy the inner group and the points are null, so the calls below get through
        // only because the group checks for them.
        EXPECT_EQ(g->group, nullptr);
        EXPECT_EQ(g->_sprites, nullptr);
        EXPECT_EQ(g->offset, nullptr);
        EXPECT_EQ(g->scrollFactor, nullptr);
        EXPECT_EQ(s->origin, nullptr);  // the member was destroyed too
        // Nothing is passed on any more, and nothing breaks.
        g->set_x(50);
        g->set_alpha(0.2);
        g->setPosition(3, 3);
        EXPECT_EQ(g->get_width(), 0);
        // Even with no members to ask, the group must give the weak point back, or the point count
        // at the end would be one too high.
        EXPECT_FALSE(g->overlapsPoint(KtPoint::weak(0, 0)));
        clip->put();
    }
    EXPECT_EQ(KtPoint::pool().inUse(), points);
    EXPECT_EQ(KtRect::pool().inUse(), rects);
}

TEST_F(KtTypedSpriteGroupTest, KillAndReviveSwitchTheMembersThroughTheGroup) {
    auto s = spriteAt(0, 0);
    group->add(s);
    group->kill();
    EXPECT_FALSE(group->get_alive());
    EXPECT_FALSE(group->get_exists());
    EXPECT_FALSE(s->get_alive());
    EXPECT_FALSE(s->get_exists());
    group->revive();
    EXPECT_TRUE(group->get_exists());
    EXPECT_TRUE(s->get_alive());
    EXPECT_TRUE(s->get_exists());
}

TEST_F(KtTypedSpriteGroupTest, UpdateRunsMembersAndMovesTheGroupWithThem) {
    auto s = spriteAt(0, 0);
    s->velocity->set(0, 10);
    group->add(s);
    group->velocity->set(20, 0);
    // In half a second the member moves itself by 10 * 0.5 = 5 on y. The group moves by 20 * 0.5 =
    // 10 on x and carries the member along, so the two motions add up.
    group->update(0.5);
    EXPECT_DOUBLE_EQ(group->get_x(), 110);
    EXPECT_DOUBLE_EQ(s->get_x(), 110);
    EXPECT_DOUBLE_EQ(s->get_y(), 55);
    group->set_moves(false);
    EXPECT_FALSE(s->get_moves());
    group->update(0.5);
    // The velocity is still 20, so only the moves flag keeps the group in place.
    EXPECT_DOUBLE_EQ(group->get_x(), 110);
}

TEST_F(KtTypedSpriteGroupTest, OverlapsPointAsksShowingMembersInOrder) {
    auto hidden = spriteAt(0, 0, 50, 50);
    auto shown = spriteAt(0, 0, 10, 10);
    group->add(hidden);
    group->add(shown);
    hidden->set_visible(false);
    // A point from get stays with the test through both calls. A weak one would go back to the
    // pool during the first.
    KtPoint* p = KtPoint::get(150, 50);
    EXPECT_FALSE(group->overlapsPoint(p));  // only the hidden member covers it
    p->set(105, 55);
    EXPECT_TRUE(group->overlapsPoint(p));
    p->put();
}

TEST_F(KtTypedSpriteGroupTest, OverlapsPointGivesEachMemberItsOwnPoint) {
    auto spoiler = make<PointSpoiler>();
    auto target = spriteAt(0, 0, 10, 10);
    group->add(spoiler);
    group->add(target);
    // Taken before the weak point, so that point must not show up in the final count.
    size_t before = KtPoint::pool().inUse();
    KtPoint* p = KtPoint::weak(105, 55);
    // The spoiler is asked first because it joined first. The group reaches target only after the
    // spoiler has disturbed the pool, so a true result means target still received (105, 55).
    EXPECT_TRUE(group->overlapsPoint(p, true, camera.get()));
    EXPECT_EQ(spoiler->asked, 1);
    // The caller's weak point went back once, the group's own point too.
    EXPECT_TRUE(p->inPool());
    // What remains is the one point the spoiler keeps until it is destroyed.
    EXPECT_EQ(KtPoint::pool().inUse(), before + spoiler->taken.size());
}

TEST_F(KtTypedSpriteGroupTest, PixelsAndScreenTestsAskTheMembers) {
    auto g = make<KtSpriteGroup>(20.0, 20.0);
    auto s = make<KtSprite>(0.0, 0.0);
    // The pixel test needs real pixels, so this member gets an opaque graphic. In the group it
    // covers 20 to 30 on both axes, with (23, 23) inside and (60, 60) outside.
    s->makeGraphic(10, 10, 0xFFFF0000);
    g->add(s);
    KtPoint* p = KtPoint::get(23, 23);
    EXPECT_TRUE(g->pixelsOverlapPoint(p));
    p->set(60, 60);
    EXPECT_FALSE(g->pixelsOverlapPoint(p));
    p->put();
    EXPECT_TRUE(g->isOnScreen(camera.get()));
    g->set_x(500);
    EXPECT_FALSE(g->isOnScreen(camera.get()));
    // Back in view, so that the next false can come only from the member being hidden.
    g->set_x(20);
    s->set_visible(false);
    EXPECT_FALSE(g->isOnScreen(camera.get()));
}

TEST_F(KtTypedSpriteGroupTest, DrawsItsMembersAndNothingOfItsOwn) {
    // The negative start cancels the group's position: the two sprites end up at (0, 0) and (10,
    // 10), within the camera's view.
    auto a = make<KtSprite>(-100.0, -50.0);
    a->makeGraphic(4, 4, 0xFF00FF00);
    auto b = make<KtSprite>(-90.0, -40.0);
    b->makeGraphic(4, 4, 0xFF0000FF);
    group->add(a);
    group->add(b);
    group->draw();
    EXPECT_EQ(recorder->calls.size(), 2u);
    // Emptied so that the second draw is counted on its own.
    recorder->calls.clear();
    b->set_visible(false);
    group->draw();
    EXPECT_EQ(recorder->calls.size(), 1u);
}

TEST_F(KtTypedSpriteGroupTest, GraphicOperationsLeaveTheGroupAlone) {
    // The graphic calls return the group, so chained calls keep working, but do nothing else. Even
    // a file name that cannot be loaded has no effect.
    EXPECT_EQ(group->makeGraphic(10, 10), group.get());
    EXPECT_EQ(group->loadGraphic(std::string("missing.png")), group.get());
    EXPECT_FALSE(group->get_graphic());
    EXPECT_FALSE(group->get_frames());
    group->updateHitbox();
    auto copy = make<KtSprite>();
    group->stamp(copy.get());
    EXPECT_EQ(group->get_width(), 0);
    // With null for the target, the call hands out a pooled rectangle that the caller has to put
    // back.
    KtRect* bounds = group->getScreenBounds(nullptr, camera.get());
    EXPECT_EQ(bounds->width, 0);
    bounds->put();
}

TEST_F(KtTypedSpriteGroupTest, CloneCopiesPlaceLimitAndMembers) {
    auto g = make<KtSpriteGroup>(5.0, 6.0, 4);
    auto s = make<KtSprite>(1.0, 1.0);
    s->makeGraphic(3, 3, 0xFFFFFFFF);
    g->add(s);
    g->add(make<KtSpriteGroup>());
    auto freed = spriteAt(0, 0);
    g->add(freed);
    // Makes the third slot a hole. It still counts in length, hence 3 here, but the clone copies
    // only real members and ends with 2.
    g->group->remove(freed);
    ASSERT_EQ(g->group->length, 3);
    auto copy = std::dynamic_pointer_cast<KtSpriteGroup>(g->clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->get_x(), 5);
    EXPECT_EQ(copy->get_y(), 6);
    EXPECT_EQ(copy->group->get_maxSize(), 4);
    ASSERT_EQ(copy->group->length, 2);
    auto first = copy->group->members[0];
    EXPECT_NE(first, s);
    // The clone is a new sprite that shares the original's graphic instead of copying its pixels.
    EXPECT_EQ(first->get_graphic(), s->get_graphic());
    // A clone starts at (0, 0) and is shifted into the new group.
    EXPECT_EQ(first->get_x(), 5);
    EXPECT_EQ(copy->group->members[1]->kiteType, KtBasic::TYPE_SPRITE_GROUP);
}

TEST_F(KtTypedSpriteGroupTest, GroupFieldIsReachableByName) {
    KtPropertyRef ref = group->findProperty("group");
    ASSERT_EQ(ref.kind(), KtPropertyKind::Object);
    // The cast turns the group into the interface pointer that child() holds. With several bases
    // the addresses could differ, and comparing the raw group pointer might then fail.
    EXPECT_EQ(ref.child().object, static_cast<IKtProperties*>(group->group.get()));
    // A path resolves to the object that owns the last name, so for "group.length" that is the
    // inner group.
    EXPECT_EQ(resolvePropertyPath(*group, "group.length").object(), ref.child().object);
    EXPECT_EQ(group->findProperty("alpha").get(), 1);
    EXPECT_EQ(group->findProperty("x").get(), 100);
}

TEST_F(KtTypedSpriteGroupTest, CollisionSeesTheMembersNotTheGroup) {
    // Returns the inner group, not the sprite group, which is why the overlap below reports a
    // member as the first of the pair.
    EXPECT_EQ(KtGroupBase::resolveGroup(group.get()), group->group.get());
    // The bounds run from -10 to 1990 on both axes and hold both places where other is put, x =
    // 105 and later x = 600. The miss at the end is thus due to distance and not to the bounds.
    KtG::worldBounds->x = KtG::worldBounds->y = -10;
    KtG::worldBounds->width = KtG::worldBounds->height = 2000;
    // After joining it covers 100 to 110 by 50 to 60, so other at (105, 55) overlaps its lower
    // right corner.
    auto a = spriteAt(0, 0, 10, 10);
    group->add(a);
    auto other = spriteAt(105, 55, 10, 10);
    std::vector<std::pair<KtObject*, KtObject*>> pairs;
    bool hit = KtG::overlap(group, other, [&](KtObject& x, KtObject& y) { pairs.emplace_back(&x, &y); });
    EXPECT_TRUE(hit);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].first, a.get());
    EXPECT_EQ(pairs[0].second, other.get());
    // Far from the member, even if inside the group's own position.
    other->setPosition(100 + 500, 50);
    // The callback appends to this list, so the earlier pair is removed first.
    pairs.clear();
    EXPECT_FALSE(KtG::overlap(group, other, [&](KtObject& x, KtObject& y) { pairs.emplace_back(&x, &y); }));
}

TEST_F(KtTypedSpriteGroupTest, TypedGroupsHoldTheirClassAndCloneOnlyWhatStaysOfIt) {
    auto typed = make<KtTypedSpriteGroup<GroupProbe>>(10.0, 0.0);
    auto probe = make<GroupProbe>();
    EXPECT_EQ(typed->add(probe), probe);
    EXPECT_EQ(probe->get_x(), 10);
    typed->set_y(4);
    EXPECT_EQ(probe->get_y(), 4);
    // A plain sprite's clone is no Probe: the copy cannot hold it.
    auto copy = std::dynamic_pointer_cast<KtTypedSpriteGroup<GroupProbe>>(typed->clone());
    ASSERT_TRUE(copy);
    // The member is left out, but the clone still succeeds as an empty group of the same type.
    EXPECT_EQ(copy->group->length, 0);
    // A sprite group of them still takes part in an outer group.
    auto outer = make<KtSpriteGroup>();
    outer->add(typed);
    outer->set_x(5);
    // The outer group passes 5 to the typed group, which passes it on to its own member: 10 + 5 =
    // 15.
    EXPECT_EQ(probe->get_x(), 15);
}

TEST_F(KtTypedSpriteGroupTest, MembersAddedDuringAPassAreVisitedByIt) {
    auto probe = make<GroupProbe>();
    group->add(probe);
    auto late = spriteAt(0, 0);
    bool added = false;
    probe->hook = [&] {
        // The hook runs at each setter call on the probe. The flag limits it to one add, as
        // another would shift late a second time.
        if (added) return;
        added = true;
        group->add(late);  // shifted to (100, 50) by the add
    };
    // While the hook runs, the group still stores x = 100, so late joins at 0 + 100. The pass then
    // reaches it and adds the same 10 as for the probe. If the group stored its new x first, late
    // would end at 120.
    group->set_x(110);
    EXPECT_EQ(probe->get_x(), 110);
    // Shifted on joining, then moved by the same pass.
    EXPECT_EQ(late->get_x(), 110);
}
