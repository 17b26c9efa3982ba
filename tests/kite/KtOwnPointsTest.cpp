// The points of objects and sprites live inside them: the public pointers
// work as before, never reach the pool, and are null after destroy; a point
// a caller puts in their place is the caller's pooled point and goes back.

#include "SpriteTestSupport.h"

#include "kite/KtG.h"
#include "kite/KtStatics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace kite;

namespace {

// Tests without a slot parameter use this fixture directly; the slot tests below build on it.
class KtOwnPointsTest : public ::testing::Test {
protected:
    void SetUp() override { initStatics(); }
    void TearDown() override { KtG::camera = nullptr; }
};

// Pairs a point's name with access to its pointer, so that one test body can run for each of the
// nine points.
struct Slot {
    const char* name;
    // Returns a reference to the pointer itself, not to the point, so a test can replace the
    // pointer as well as read it.
    std::function<KtPoint*&(KtSprite&)> field;
};

// GoogleTest needs these names to be unique and made of letters, digits or underscores, which a
// new entry in the list must keep to.
std::string slotName(const ::testing::TestParamInfo<Slot>& info) { return info.param.name; }

// Every public point of a sprite, its object's six and its own three.
const Slot kSlots[] = {
    {"velocity", [](KtSprite& s) -> KtPoint*& { return s.velocity; }},
    {"acceleration", [](KtSprite& s) -> KtPoint*& { return s.acceleration; }},
    {"drag", [](KtSprite& s) -> KtPoint*& { return s.drag; }},
    {"maxVelocity", [](KtSprite& s) -> KtPoint*& { return s.maxVelocity; }},
    {"scrollFactor", [](KtSprite& s) -> KtPoint*& { return s.scrollFactor; }},
    {"last", [](KtSprite& s) -> KtPoint*& { return s.last; }},
    {"origin", [](KtSprite& s) -> KtPoint*& { return s.origin; }},
    {"offset", [](KtSprite& s) -> KtPoint*& { return s.offset; }},
    {"scale", [](KtSprite& s) -> KtPoint*& { return s.scale; }},
};

class KtOwnPointSlotTest : public KtOwnPointsTest, public ::testing::WithParamInterface<Slot> {};

// Address arithmetic shows where the point lives: it must lie from the sprite's first byte up to,
// but not including, sizeof(KtSprite) bytes further.
TEST_P(KtOwnPointSlotTest, OwnPointIsInsideTheSpriteAndNullAfterDestroy) {
    auto s = make<KtSprite>(3.0, 4.0);
    KtPoint* point = GetParam().field(*s);
    ASSERT_NE(point, nullptr);
    const auto* begin = reinterpret_cast<const char*>(s.get());
    const auto* at = reinterpret_cast<const char*>(point);
    EXPECT_TRUE(at >= begin && at < begin + sizeof(KtSprite));
    point->set(7, -2);
    EXPECT_EQ(GetParam().field(*s)->get_x(), 7);
    EXPECT_EQ(GetParam().field(*s)->get_y(), -2);
    const size_t inUse = KtPoint::pool().inUse();
    s->destroy();
    EXPECT_EQ(GetParam().field(*s), nullptr);
    // The sprite's own point never went to the pool, nor did the scratch count change by more.
    EXPECT_FALSE(point->inPool());
    // The count may fall, because destroy returns the scratch point, but it must not rise.
    EXPECT_LE(KtPoint::pool().inUse(), inUse);
    // A second destroy meets null pointers and has to get through them.
    s->destroy();
}

TEST_P(KtOwnPointSlotTest, AssignedPointGoesBackToThePool) {
    auto s = make<KtSprite>();
    KtPoint* mine = KtPoint::get(2, 5);
    // Overwriting the pointer leaks nothing, since the point it held is part of the sprite's own
    // memory.
    GetParam().field(*s) = mine;
    EXPECT_EQ(GetParam().field(*s)->get_x(), 2);
    // Taken after get, so the count includes the assigned point, and destroy must lower it by that
    // one and the scratch point.
    const size_t inUse = KtPoint::pool().inUse();
    s->destroy();
    EXPECT_EQ(GetParam().field(*s), nullptr);
    EXPECT_TRUE(mine->inPool());
    // The assigned point and the scratch point: nothing else was pooled.
    EXPECT_EQ(KtPoint::pool().inUse(), inUse - 2);
}

INSTANTIATE_TEST_SUITE_P(Points, KtOwnPointSlotTest, ::testing::ValuesIn(kSlots), slotName);

// Creating an object raises the pool count by one, and two objects must not share a velocity, or
// moving one would move the other.
TEST_F(KtOwnPointsTest, ObjectStartsWithItsDefaults) {
    const size_t before = KtPoint::pool().inUse();
    auto o = make<KtObject>(3, 4, 10, 10);
    EXPECT_EQ(KtPoint::pool().inUse(), before + 1);
    EXPECT_EQ(o->last->get_x(), 3);
    EXPECT_EQ(o->last->get_y(), 4);
    EXPECT_EQ(o->scrollFactor->get_x(), 1);
    EXPECT_EQ(o->scrollFactor->get_y(), 1);
    EXPECT_EQ(o->maxVelocity->get_x(), 10000);
    EXPECT_EQ(o->maxVelocity->get_y(), 10000);
    EXPECT_EQ(o->velocity->get_x(), 0);
    EXPECT_EQ(o->drag->get_y(), 0);
    auto other = make<KtObject>();
    EXPECT_NE(o->velocity, other->velocity);
    o->destroy();
    other->destroy();
    EXPECT_EQ(KtPoint::pool().inUse(), before);
}

// Velocity 60 over 1/60 moves x by exactly 1. After destroy the pointers are null, and update must
// skip the motion and keep x.
TEST_F(KtOwnPointsTest, OwnPointsMoveTheObject) {
    auto o = make<KtObject>(0, 0, 10, 10);
    o->velocity->set(60, 0);
    o->acceleration->set(0, 120);
    o->update(1.0 / 60);
    EXPECT_DOUBLE_EQ(o->get_x(), 1);
    EXPECT_GT(o->get_y(), 0);
    EXPECT_EQ(o->last->get_x(), 0);
    o->destroy();
    o->update(1.0 / 60);  // no points left: nothing moves, nothing breaks
    EXPECT_DOUBLE_EQ(o->get_x(), 1);
}

// The origin is half the graphic, 8 / 2 = 4 and 6 / 2 = 3. The colour transform also lives inside
// the sprite, and a channel of 0x80 becomes 128 / 255.
TEST_F(KtOwnPointsTest, SpriteStartsWithItsDefaultsAndKeepsColour) {
    auto s = make<KtSprite>();
    s->makeGraphic(8, 6, 0xFFFFFFFF);
    EXPECT_EQ(s->scale->get_x(), 1);
    EXPECT_EQ(s->scale->get_y(), 1);
    EXPECT_EQ(s->origin->get_x(), 4);
    EXPECT_EQ(s->origin->get_y(), 3);
    ASSERT_TRUE(s->colorTransform);
    const auto* begin = reinterpret_cast<const char*>(s.get());
    const auto* at = reinterpret_cast<const char*>(s->colorTransform.get());
    EXPECT_TRUE(at >= begin && at < begin + sizeof(KtSprite));
    s->set_color(0x808080);
    EXPECT_NEAR(s->colorTransform->redMultiplier, 128 / 255.0, 1e-9);
    s->destroy();
    EXPECT_FALSE(s->colorTransform);
    EXPECT_EQ(s->origin, nullptr);
}

// A put on a sprite's own point must not enter it in the pool. Otherwise the next get could hand
// out the same memory and two owners would overwrite each other's values.
TEST_F(KtOwnPointsTest, PointPutByMistakeStaysTheSpritesAndIsNotHandedOut) {
    auto s = make<KtSprite>();
    KtPoint* scale = s->scale;
    scale->put();
    KtPoint* next = KtPoint::get(0, 0);
    EXPECT_NE(next, scale);
    next->put();
    scale->set(2, 2);
    EXPECT_EQ(s->scale->get_x(), 2);
    s->destroy();
    EXPECT_EQ(s->scale, nullptr);
}

} // namespace
