/*
 * Checks how a KtGroup stores its members in slots and how calls on the group travel through them.
 * The fixture gives each test an empty, unlimited group, which some tests replace with a limited
 * one, and collects log messages through a sink. Counter members record what reaches them, and
 * their onUpdate hook lets a test change the group in the middle of an update pass. The central
 * rule is that length counts slots, free ones included, so add, remove and recycle behave
 * differently depending on whether a removal spliced the list or left a hole.
 */
#include "kite/group/KtTypedGroup.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtObject.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "support/Statics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kite;

namespace {

using Ptr = std::shared_ptr<KtBasic>;

// Counts its updates, draws and destroys.
class Counter : public KtBasic {
public:
    int updates = 0;
    int draws = 0;
    int destroys = 0;
    // Recorded inside draw because the list in force there can differ from the one seen once the
    // group's draw has returned.
    KtCameraListPtr camerasWhenDrawn;
    // Runs after the count is raised, so an update in which the member removes itself still
    // counts. May be empty.
    std::function<void()> onUpdate;
    void update(double) override {
        ++updates;
        if (onUpdate) onUpdate();
    }
    void draw() override {
        ++draws;
        camerasWhenDrawn = get_cameras();
    }
    void destroy() override {
        ++destroys;
        KtBasic::destroy();
    }
};

// Adds nothing but a distinct type, which lets the recycle test tell an exact class match from a
// match that accepts subclasses.
class SubCounter : public Counter {};

class KtTypedGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetStatics();
        // The sink captures the fixture, so it must not be called once the fixture is gone.
        KtG::log->setSink([this](const std::string& m, const LogStyle&) { log.push_back(m); });
        group = make<KtGroup>();
    }
    void TearDown() override {
        testing_support::resetStatics();
    }

    // The cast holds because add hands back the very object it was given, even when the group is
    // full. The returned pointers are owners too, so a test can still inspect a member after the
    // group has dropped it.
    std::vector<std::shared_ptr<Counter>> fill(int n) {
        std::vector<std::shared_ptr<Counter>> out;
        for (int i = 0; i < n; ++i) out.push_back(std::static_pointer_cast<Counter>(group->add(make<Counter>())));
        return out;
    }

    std::vector<std::string> log;
    std::shared_ptr<KtGroup> group;
};

TEST_F(KtTypedGroupTest, AddNullIsRefusedWithAWarning) {
    EXPECT_EQ(group->add(nullptr), nullptr);
    EXPECT_EQ(group->length, 0);
    // An ASSERT, since the next line indexes log[0] and must not run on an empty log.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "[WARNING] Cannot add a `null` object to a KtGroup.");
}

TEST_F(KtTypedGroupTest, AddTwiceChangesNothing) {
    int added = 0;
    // The test installs the signal itself. Two adds of the same object must dispatch it once,
    // which shows that the duplicate is caught before the signal fires.
    group->_memberAdded = std::make_shared<KtSignal1<Ptr>>();
    group->_memberAdded->add([&](Ptr) { ++added; });
    auto a = make<Counter>();
    EXPECT_EQ(group->add(a), a);
    EXPECT_EQ(group->add(a), a);
    EXPECT_EQ(group->length, 1);
    EXPECT_EQ(group->members.size(), 1u);
    EXPECT_EQ(added, 1);
}

TEST_F(KtTypedGroupTest, RemoveWithoutSpliceLeavesAFreeSlotThatAddReuses) {
    auto m = fill(3);
    std::vector<Ptr> removed;
    group->_memberRemoved = std::make_shared<KtSignal1<Ptr>>();
    group->_memberRemoved->add([&](Ptr p) { removed.push_back(p); });
    EXPECT_EQ(group->remove(m[1]), m[1]);
    // The slots are now {m[0], null, m[2]}, so length stays 3. The later add puts d into index 1
    // instead of appending, and length is still 3.
    EXPECT_EQ(group->length, 3);
    EXPECT_EQ(group->members[1], nullptr);
    EXPECT_EQ(group->getFirstNull(), 1);
    EXPECT_TRUE(m[1]->get_exists());  // neither killed nor destroyed
    auto d = make<Counter>();
    group->add(d);
    EXPECT_EQ(group->members[1], d);
    EXPECT_EQ(group->length, 3);
    EXPECT_EQ(removed, (std::vector<Ptr>{m[1]}));
    EXPECT_EQ(group->remove(m[1]), nullptr);  // no longer a member
}

TEST_F(KtTypedGroupTest, RemoveWithSpliceMovesLaterMembersDown) {
    auto m = fill(3);
    // With splice the slot itself goes: {m[0], m[1], m[2]} becomes {m[1], m[2]}, and every later
    // index drops by one.
    group->remove(m[0], true);
    EXPECT_EQ(group->length, 2);
    EXPECT_EQ(group->members, (std::vector<Ptr>{m[1], m[2]}));
}

TEST_F(KtTypedGroupTest, FullGroupRefusesAddUntilASlotIsFreed) {
    group = make<KtGroup>(3);
    auto m = fill(3);
    auto extra = make<Counter>();
    // A refused add still returns the object, so the return value does not tell whether it joined.
    // Only the members list does.
    EXPECT_EQ(group->add(extra), extra);
    EXPECT_EQ(group->length, 3);
    EXPECT_EQ(std::find(group->members.begin(), group->members.end(), extra), group->members.end());
    group->remove(m[2]);
    group->add(extra);
    EXPECT_EQ(group->members[2], extra);
}

TEST_F(KtTypedGroupTest, NegativeMaxSizeIsItsAbsoluteValue) {
    EXPECT_EQ(make<KtGroup>(-4)->get_maxSize(), 4);
}

TEST_F(KtTypedGroupTest, RecycleOnAFullGroupCyclesItsMembersInOrderRevivingThem) {
    group = make<KtGroup>(3);
    auto m = fill(3);
    for (auto& c : m) c->kill();
    m[1]->revive();  // alive ones are handed out too
    std::vector<Ptr> got;
    // Five calls on three slots walk the indices 0, 1, 2, 0, 1. On a full group the choice depends
    // on the marker alone, not on which members are dead.
    for (int i = 0; i < 5; ++i) got.push_back(group->recycle<Counter>());
    EXPECT_EQ(got, (std::vector<Ptr>{m[0], m[1], m[2], m[0], m[1]}));
    for (auto& c : m) EXPECT_TRUE(c->get_exists());
    EXPECT_EQ(group->length, 3);
}

TEST_F(KtTypedGroupTest, RecycleOnAFullGroupFillsAFreeSlotAtTheMarker) {
    group = make<KtGroup>(2);
    auto m = fill(2);
    // Leaves a hole at index 0, but length stays 2, so the group still counts as full. The first
    // recycle fills that hole with a new Counter and moves on, and the second therefore gives
    // m[1].
    group->remove(m[0]);
    Ptr made = group->recycle<Counter>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(group->members[0], made);
    EXPECT_EQ(group->recycle<Counter>(), m[1]);
}

TEST_F(KtTypedGroupTest, RecycleBelowMaxSizeMakesNewMembers) {
    group = make<KtGroup>(3);
    auto m = fill(1);
    m[0]->kill();
    // One of three slots is used, so a new member is made although m[0] is dead and of the right
    // class. Dead members are reused only after the limit is reached.
    Ptr r = group->recycle<Counter>();
    EXPECT_NE(r, m[0]);
    EXPECT_EQ(group->length, 2);
}

TEST_F(KtTypedGroupTest, RecycleOnAnUnlimitedGroupPrefersADeadMemberOfTheClass) {
    auto plain = group->add(make<Counter>());
    auto sub = group->add(make<SubCounter>());
    plain->kill();
    sub->kill();
    // The earlier dead member, plain, is passed over because a Counter is not a SubCounter.
    EXPECT_EQ(group->recycle<SubCounter>(), sub);
    EXPECT_TRUE(sub->get_exists());
    sub->kill();
    // Exact class: the dead SubCounter is not a Counter.
    EXPECT_EQ(group->recycle<Counter>({}, true), plain);
    // The recycle above revived plain, so sub is the only dead member left. Exact matching rejects
    // it here, while the looser call below accepts it as a kind of Counter.
    EXPECT_EQ(group->getFirstAvailable<Counter>(true), nullptr);
    EXPECT_EQ(group->getFirstAvailable<Counter>(), sub);
    EXPECT_EQ(group->getFirstAvailable(true), nullptr);
}

TEST_F(KtTypedGroupTest, RecycleWithoutClassOrFactoryGivesNull) {
    // Nothing can be made without a class or a factory, and no slot is used up: the length of 1 at
    // the end comes from the factory's object alone.
    EXPECT_EQ(group->recycle(), nullptr);
    int made = 0;
    Ptr r = group->recycle([&]() -> Ptr {
        ++made;
        return make<Counter>();
    });
    EXPECT_NE(r, nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(group->length, 1);
}

TEST_F(KtTypedGroupTest, RecycleWithoutReviveLeavesTheMemberDead) {
    auto m = fill(1);
    m[0]->kill();
    // The second argument asks for an exact class, the third for reviving. With the third off, the
    // caller gets the member still dead and has to revive it.
    EXPECT_EQ(group->recycle<Counter>({}, false, false), m[0]);
    EXPECT_FALSE(m[0]->get_exists());
}

TEST_F(KtTypedGroupTest, ShrinkingMaxSizeKeepsTheFirstAndTheLast) {
    auto m = fill(5);
    std::vector<Ptr> removed;
    group->_memberRemoved = std::make_shared<KtSignal1<Ptr>>();
    group->_memberRemoved->add([&](Ptr p) { removed.push_back(p); });
    // Going from 5 to 2 does not simply cut the tail: m[4] survives and m[1] to m[3] go. Unlike
    // remove, this also destroys the dropped members, once each, and dispatches the removal signal
    // in their order.
    group->set_maxSize(2);
    EXPECT_EQ(group->members, (std::vector<Ptr>{m[0], m[4]}));
    EXPECT_EQ(group->length, 2);
    EXPECT_EQ(removed, (std::vector<Ptr>{m[1], m[2], m[3]}));
    for (int i : {1, 2, 3}) EXPECT_EQ(m[i]->destroys, 1);
    EXPECT_EQ(m[0]->destroys + m[4]->destroys, 0);
}

TEST_F(KtTypedGroupTest, UpdateVisitsMembersAddedDuringThePass) {
    auto m = fill(2);
    auto late = make<Counter>();
    // late lands at index 2 while index 0 is being updated. It gets its update only if the pass
    // looks at the current length instead of one saved at the start.
    m[0]->onUpdate = [&] { group->add(late); };
    group->update(0.1);
    EXPECT_EQ(late->updates, 1);
}

TEST_F(KtTypedGroupTest, SpliceDuringThePassSkipsTheFollowingMember) {
    auto m = fill(3);
    m[0]->onUpdate = [&] { group->remove(m[0], true); };
    group->update(0.1);
    EXPECT_EQ(m[1]->updates, 0);  // slid into index 0, already passed
    EXPECT_EQ(m[2]->updates, 1);
}

TEST_F(KtTypedGroupTest, AMemberMayDropItselfWhileItUpdates) {
    auto m = fill(2);
    std::weak_ptr<Counter> weak = m[0];
    // Once both references are dropped, only the running pass can keep the member alive, and this
    // lambda lives inside that member. The group must hold it until update returns. The removal
    // comes first because it still reads m[0].
    m[0]->onUpdate = [&] {
        group->remove(m[0]);
        m[0].reset();
    };
    group->update(0.1);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(m[1]->updates, 1);
}

TEST_F(KtTypedGroupTest, UpdateAndDrawFollowTheFlags) {
    auto m = fill(3);
    // active gates update only, visible gates draw only, and exists gates both.
    m[0]->set_active(false);
    m[1]->set_visible(false);
    m[2]->set_exists(false);
    group->update(0);
    group->draw();
    EXPECT_EQ(m[0]->updates, 0);
    EXPECT_EQ(m[0]->draws, 1);
    EXPECT_EQ(m[1]->updates, 1);
    EXPECT_EQ(m[1]->draws, 0);
    EXPECT_EQ(m[2]->updates + m[2]->draws, 0);
}

TEST_F(KtTypedGroupTest, KillReviveAndDestroyPassDown) {
    auto m = fill(2);
    // A group inside the group, so the checks on deep show that kill, revive and destroy reach two
    // levels down.
    auto inner = std::static_pointer_cast<KtGroup>(group->add(make<KtGroup>()));
    auto deep = std::static_pointer_cast<Counter>(inner->add(make<Counter>()));
    group->kill();
    EXPECT_FALSE(group->get_alive());
    EXPECT_FALSE(m[0]->get_exists());
    EXPECT_FALSE(deep->get_alive());
    group->revive();
    EXPECT_TRUE(group->get_exists());
    EXPECT_TRUE(m[1]->get_alive());
    EXPECT_TRUE(deep->get_exists());
    group->destroy();
    EXPECT_EQ(m[0]->destroys, 1);
    EXPECT_EQ(deep->destroys, 1);
    EXPECT_TRUE(inner->isDestroyed());
    EXPECT_TRUE(group->isDestroyed());
    EXPECT_TRUE(group->members.empty());
    // A destroyed group answers with null, as for any object that is not a member.
    EXPECT_EQ(group->remove(m[0]), nullptr);
}

TEST_F(KtTypedGroupTest, ClearDispatchesRemovalsAndDestroysNothing) {
    auto m = fill(2);
    // Leaves a hole, so clear meets two slots but only one member. The single dispatch shows that
    // holes are passed over.
    group->remove(m[0]);
    int removed = 0;
    group->_memberRemoved = std::make_shared<KtSignal1<Ptr>>();
    group->_memberRemoved->add([&](Ptr) { ++removed; });
    group->clear();
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(group->length, 0);
    EXPECT_TRUE(group->members.empty());
    EXPECT_EQ(m[1]->destroys, 0);
}

TEST_F(KtTypedGroupTest, MembersDrawOnTheGroupsCamerasAndTheDefaultComesBack) {
    auto defaults = std::make_shared<KtCameraList>();
    KtCamera::_defaultCameras = defaults;
    auto own = std::make_shared<KtCameraList>();
    // The member has no list of its own, so what it sees while drawing must come from the group.
    // Afterwards the shared default has to be back, or objects drawn later would use the wrong
    // cameras.
    group->set_cameras(own);
    auto m = fill(1);
    group->draw();
    EXPECT_EQ(m[0]->camerasWhenDrawn, own);
    EXPECT_EQ(KtCamera::_defaultCameras, defaults);
}

TEST_F(KtTypedGroupTest, RecursiveForEachVisitsNestedMembersBeforeTheirGroup) {
    auto a = group->add(make<Counter>());
    auto inner = std::static_pointer_cast<KtGroup>(group->add(make<KtGroup>()));
    auto b = inner->add(make<Counter>());
    std::vector<Ptr> seen;
    group->forEach([&](const Ptr& p) { seen.push_back(p); }, true);
    EXPECT_EQ(seen, (std::vector<Ptr>{a, b, inner}));
    seen.clear();
    group->forEach([&](const Ptr& p) { seen.push_back(p); });
    EXPECT_EQ(seen, (std::vector<Ptr>{a, inner}));
}

TEST_F(KtTypedGroupTest, TypedGroupHandsOutItsOwnClass) {
    auto objects = make<KtTypedGroup<KtObject>>();
    // The arguments are x, y, width and height. The width of 3 at the end shows that recycling
    // revives the object without resetting its size.
    auto o = objects->add(make<KtObject>(1, 2, 3, 4));
    o->kill();
    std::shared_ptr<KtObject> r = objects->recycle<KtObject>();
    EXPECT_EQ(r, o);
    EXPECT_EQ(r->get_width(), 3);
}

TEST_F(KtTypedGroupTest, IteratorSkipsHolesAndLaterEntries) {
    auto m = fill(3);
    group->remove(m[1]);
    // The end is fixed here at three slots, but the slots are read during the walk. The object put
    // into index 1 is therefore seen and the one appended at index 3 is not.
    auto it = group->iterator();
    group->add(make<Counter>());  // fills the hole at 1
    group->add(make<Counter>());  // appended: not visited
    std::vector<Ptr> seen;
    while (it.hasNext()) seen.push_back(it.next());
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], m[0]);
    EXPECT_EQ(seen[2], m[2]);
    EXPECT_EQ(it.next(), nullptr);

    auto filtered = group->iterator([&](const Ptr& p) { return p != m[0]; });
    EXPECT_NE(filtered.next(), m[0]);
}

TEST_F(KtTypedGroupTest, ResolveGroupByKind) {
    EXPECT_EQ(KtGroupBase::resolveGroup(nullptr), nullptr);
    EXPECT_EQ(KtGroupBase::resolveGroup(group.get()), group.get());
    // The temporary object lives until the end of the full expression, so the raw pointer is valid
    // during the call.
    EXPECT_EQ(KtGroupBase::resolveGroup(make<KtObject>().get()), nullptr);
}

} // namespace
