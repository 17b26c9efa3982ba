/*
 * Checks the two-way link between KtSoundGroup and KtSound and how the group's volume reaches its
 * members. Membership is held twice, in the group's list and in the sound's group, and a change
 * made from either side must update both. A change of the group volume is pushed to each member's
 * transform at once, so these tests need neither playback nor an engine step.
 */
#include "kite/sound/KtSoundGroup.h"

#include "kite/sound/KtSound.h"

#include "SoundGameFixture.h"

using namespace kite;

namespace {

class KtSoundGroupTest : public sound_test::SoundGameFixture {
protected:
    void SetUp() override {
        SoundGameFixture::SetUp();
        startGame();
    }
    // The sound is loaded but never played, which is enough to give it a transform to inspect.
    static std::shared_ptr<KtSound> sound() {
        auto s = make<KtSound>();
        s->loadEmbedded(sound_test::constant(1.0));
        return s;
    }
};

} // namespace

TEST_F(KtSoundGroupTest, AddAndRemoveKeepBothSidesInStep) {
    auto a = std::make_shared<KtSoundGroup>();
    auto s = sound();
    EXPECT_TRUE(a->add(s));
    EXPECT_FALSE(a->add(s));  // already a member
    EXPECT_EQ(a->sounds, (std::vector<std::shared_ptr<KtSound>>{s}));
    EXPECT_EQ(s->get_group(), a);
    EXPECT_TRUE(a->remove(s));
    EXPECT_FALSE(a->remove(s));  // no longer a member
    EXPECT_TRUE(a->sounds.empty());
    EXPECT_EQ(s->get_group(), nullptr);
    EXPECT_FALSE(a->add(nullptr));
}

TEST_F(KtSoundGroupTest, AMovedSoundIsInExactlyOneGroup) {
    auto a = std::make_shared<KtSoundGroup>();
    auto b = std::make_shared<KtSoundGroup>();
    auto s = sound();
    auto t = sound();
    a->add(s);
    a->add(t);
    s->set_group(b);  // through the sound
    EXPECT_EQ(a->sounds, (std::vector<std::shared_ptr<KtSound>>{t}));
    EXPECT_EQ(b->sounds, (std::vector<std::shared_ptr<KtSound>>{s}));
    EXPECT_EQ(s->get_group(), b);
    // Adding to b must first take the sound out of a, or it would be scaled by two groups. New
    // members go to the end of the list.
    b->add(t);  // through the other group
    EXPECT_TRUE(a->sounds.empty());
    EXPECT_EQ(b->sounds, (std::vector<std::shared_ptr<KtSound>>{s, t}));
    EXPECT_EQ(t->get_group(), b);
    s->set_group(b);  // the same group: nothing happens
    EXPECT_EQ(b->sounds.size(), 2u);
    s->set_group(nullptr);
    EXPECT_EQ(b->sounds, (std::vector<std::shared_ptr<KtSound>>{t}));
}

TEST_F(KtSoundGroupTest, TheVolumeIsStoredUnclampedAndReappliedToEveryMember) {
    auto g = std::make_shared<KtSoundGroup>(0.5);
    EXPECT_DOUBLE_EQ(g->get_volume(), 0.5);
    auto s = sound();
    auto t = sound();
    s->set_volume(0.5);
    g->add(s);
    g->add(t);
    EXPECT_DOUBLE_EQ(s->_transform->volume(), 0.25);
    g->set_volume(2);  // doubles the applied volumes
    EXPECT_DOUBLE_EQ(g->get_volume(), 2);
    // The own volume of s is 0.5, so 0.5 * 2 = 1.0, while t has the full 1 and reaches 2.0.
    EXPECT_DOUBLE_EQ(s->_transform->volume(), 1.0);
    EXPECT_DOUBLE_EQ(t->_transform->volume(), 2.0);
    g->set_volume(-1);
    // The group keeps the raw number; only the applied volume stops at 0.
    EXPECT_DOUBLE_EQ(g->get_volume(), -1);
    EXPECT_DOUBLE_EQ(t->_transform->volume(), 0.0);  // the platform takes a negative volume as silence

    // Readable and writable by name, for sliders.
    auto volume = g->findProperty("volume");
    ASSERT_TRUE(volume.writable());
    volume.set(0.75);
    EXPECT_DOUBLE_EQ(volume.get(), 0.75);
    EXPECT_DOUBLE_EQ(t->_transform->volume(), 0.75);
}
