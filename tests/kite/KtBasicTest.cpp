/*
 * Pins down the base object's contract: how identifiers are handed out, which flags destroy, kill
 * and revive touch, and which cameras an object reports. The identifier counter and the default
 * camera list are static and shared by all objects, and the tests here count on or replace them.
 */
#include "kite/KtBasic.h"

#include "kite/KtCamera.h"
#include "kite/KtMake.h"
#include "kite/KtObject.h"
#include "kite/group/KtTypedGroup.h"
#include "support/Statics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kite;

namespace {

// Records every flag write, to see that kill and revive always go through
// the setters, alive first.
class Recorder : public KtBasic {
public:
    // One entry for each setter call in order, with + for true and - for false. The overrides
    // still call the base, so the flags really change.
    std::vector<std::string> calls;
    bool set_alive(bool v) override {
        calls.push_back(v ? "alive+" : "alive-");
        return KtBasic::set_alive(v);
    }
    bool set_exists(bool v) override {
        calls.push_back(v ? "exists+" : "exists-");
        return KtBasic::set_exists(v);
    }
};

class KtBasicTest : public testing_support::FreshStaticsTest {};

TEST_F(KtBasicTest, IdentifiersCountAcrossClassesAndAreNotReused) {
    auto a = make<KtBasic>();
    auto b = make<KtObject>();
    auto c = make<KtGroup>();
    EXPECT_EQ(b->ID, a->ID + 1);
    EXPECT_EQ(c->ID, a->ID + 2);
    // Destroying the first object must not free its number: if a had 5, d gets 8, and the counter
    // then stands at 9, the next one to give.
    a->destroy();
    auto d = make<KtBasic>();
    EXPECT_EQ(d->ID, a->ID + 3);
    EXPECT_EQ(KtBasic::idEnumerator, d->ID + 1);
}

TEST_F(KtBasicTest, KindTags) {
    EXPECT_EQ(make<KtBasic>()->kiteType, KtBasic::TYPE_BASIC);
    EXPECT_EQ(make<KtObject>()->kiteType, KtBasic::TYPE_OBJECT);
    EXPECT_EQ(make<KtGroup>()->kiteType, KtBasic::TYPE_GROUP);
}

TEST_F(KtBasicTest, DestroyLeavesAliveAndClearsExistsAndCameras) {
    auto a = make<KtBasic>();
    a->set_cameras(std::make_shared<KtCameraList>());
    a->destroy();
    EXPECT_TRUE(a->get_alive());
    EXPECT_FALSE(a->get_exists());
    EXPECT_TRUE(a->get_active());
    EXPECT_TRUE(a->get_visible());
    EXPECT_EQ(a->get_cameras(), KtCamera::_defaultCameras);  // its own list is gone
    a->destroy();  // twice is fine
    EXPECT_FALSE(a->get_exists());
}

TEST_F(KtBasicTest, KillAndReviveAlwaysCallBothSettersAliveFirst) {
    auto r = make<Recorder>();
    r->kill();
    // Killing a dead object isn't cut short: the second kill calls both setters again, which gives
    // the repeated pair in the expected list.
    r->kill();
    r->revive();
    EXPECT_EQ(r->calls,
              (std::vector<std::string>{"alive-", "exists-", "alive-", "exists-", "alive+", "exists+"}));
    EXPECT_TRUE(r->get_alive());
    EXPECT_TRUE(r->get_exists());
}

TEST_F(KtBasicTest, CamerasFollowTheDefaultListUntilSet) {
    auto a = make<KtBasic>();
    EXPECT_EQ(a->get_cameras(), KtCamera::_defaultCameras);
    auto defaults = std::make_shared<KtCameraList>();
    KtCamera::_defaultCameras = defaults;
    EXPECT_EQ(a->get_cameras(), defaults);
    auto own = std::make_shared<KtCameraList>();
    a->set_cameras(own);
    EXPECT_EQ(a->get_cameras(), own);
    // Null drops the object's own list and goes back to following the default. The default is
    // looked up at each call and not remembered, so a list swapped in later is seen too.
    a->set_cameras(nullptr);
    EXPECT_EQ(a->get_cameras(), defaults);
    auto later = std::make_shared<KtCameraList>();
    KtCamera::_defaultCameras = later;
    EXPECT_EQ(a->get_cameras(), later);
}

} // namespace
