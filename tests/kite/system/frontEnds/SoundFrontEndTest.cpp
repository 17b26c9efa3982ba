/*
 * Checks the sound front end in a running game: loading, playing and reusing sounds, the separate
 * music, what survives a state switch, and the saved volume and mute. Sounds live in a list and
 * are reset when they end, so that a later play can take the same object again. The tests move
 * time on with tick, whose steps add up to the sound positions checked afterwards. They tell the
 * size of the list, which includes sounds waiting for reuse, from the number of voices actually
 * heard.
 */
#include "kite/system/frontEnds/SoundFrontEnd.h"

#include "kite/util/KtSave.h"

#include "../../sound/SoundGameFixture.h"

#include <cmath>
#include <limits>

using namespace kite;
using sound_test::constant;

namespace {

class SoundFrontEndTest : public sound_test::SoundGameFixture {
protected:
    void SetUp() override {
        SoundGameFixture::SetUp();
        startGame();
        frame();
    }
    // Counts the entries, including finished sounds that wait to be used again.
    std::size_t listSize() const { return KtG::sound->get_list()->members.size(); }
    static bool inGroup(const std::shared_ptr<KtSoundGroup>& g, const std::shared_ptr<KtSound>& s) {
        return std::find(g->sounds.begin(), g->sounds.end(), s) != g->sounds.end();
    }
};

} // namespace

TEST_F(SoundFrontEndTest, LoadNeedsAnAssetOrAUrl) {
    EXPECT_EQ(KtG::sound->load(), nullptr);
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back(), "[WARNING] KtG.sound.load() requires either\nan embedded sound or a URL to work.");
    EXPECT_EQ(KtG::sound->load(platform::SoundPtr()), nullptr);  // a null sound counts as none
    // Neither failed call left an entry in the list.
    EXPECT_EQ(listSize(), 0u);
}

TEST_F(SoundFrontEndTest, LoadGivesAListedSoundInTheDefaultGroup) {
    int loadedCalls = 0;
    auto s = KtG::sound->load(constant(1.0), 0.5, false, nullptr, false, false, std::nullopt, nullptr,
                              [&] { ++loadedCalls; });
    ASSERT_TRUE(s);
    EXPECT_EQ(loadedCalls, 1);  // at once: the sound is loaded
    EXPECT_EQ(KtG::sound->get_list()->members[0], s);
    EXPECT_EQ(s->get_group(), KtG::sound->defaultSoundGroup);
    EXPECT_DOUBLE_EQ(s->get_volume(), 0.5);
    EXPECT_FALSE(s->get_playing());
    EXPECT_FALSE(s->autoDestroy);

    auto group = std::make_shared<KtSoundGroup>(0.5);
    // The group is given explicitly, and the last argument starts playback at once.
    auto played = KtG::sound->load(constant(1.0), 1, false, group, false, true);
    EXPECT_TRUE(played->get_playing());
    EXPECT_EQ(played->get_group(), group);
    // A sound given a group is not entered in the default one as well.
    EXPECT_FALSE(inGroup(KtG::sound->defaultSoundGroup, played));
    // The start applied the volume without the group; joining it applied it with.
    EXPECT_DOUBLE_EQ(played->_channel->soundTransform().volume(), 0.5);
}

TEST_F(SoundFrontEndTest, LoadFromAUrlPlaysOnceLoadedWithAutoPlay) {
    auto path = tmp / "stream.ogg";
    // 22050 frames make up the 500 ms expected at the end of the test.
    sound_test::writeBytes(path, media_test::encodeOgg(sound_test::kRate, 2, 22050));
    int loadedCalls = 0;
    auto s = KtG::sound->load(nullptr, 1, false, nullptr, false, true, path.string(), nullptr, [&] { ++loadedCalls; });
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->get_playing());
    // Loading from a URL finishes through the main thread's queue. Until that is run, the sound
    // exists but does not play and the callback has not been called.
    platform::MainThread::runPending();
    EXPECT_EQ(loadedCalls, 1);
    EXPECT_TRUE(s->get_playing());
    EXPECT_DOUBLE_EQ(s->get_length(), 500);
}

TEST_F(SoundFrontEndTest, PlayedSoundsResetWhenTheyEndAndAreReused) {
    auto first = KtG::sound->play("assets/sounds/tone.ogg");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->get_playing());
    EXPECT_TRUE(first->autoDestroy);
    // The tone lasts 500 ms. At 490 it still exists; 20 ms later it has passed its end and been
    // reset.
    tick(490);
    EXPECT_TRUE(first->get_exists());
    tick(20);
    EXPECT_FALSE(first->get_exists());  // reset at its end
    auto second = KtG::sound->play("assets/sounds/tone.ogg", 0.25);
    // The same object comes back with the new volume, so the list does not grow.
    EXPECT_EQ(second, first);
    EXPECT_EQ(listSize(), 1u);
    EXPECT_TRUE(second->get_playing());
    EXPECT_DOUBLE_EQ(second->get_volume(), 0.25);
    // Two at once need two sounds; both play one cached platform sound.
    auto third = KtG::sound->play("assets/sounds/tone.ogg");
    EXPECT_NE(third, second);
    // The two sounds are separate objects with their own playback, but they share the decoded
    // data.
    EXPECT_EQ(third->_sound, second->_sound);
    EXPECT_EQ(listSize(), 2u);
}

TEST_F(SoundFrontEndTest, PlayingAMissingKeyLogsAndPlaysNothing) {
    // Once never loaded, once a sound destroyed at a state switch and reused.
    auto before = KtG::sound->play("assets/sounds/tone.ogg");
    // Passing false destroys as a state switch does, which leaves the first sound in the list,
    // free for reuse.
    KtG::sound->destroy(false);
    logged.clear();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto s = KtG::sound->play("assets/sounds/none.ogg", 0.5);
        ASSERT_TRUE(s);
        // The caller gets the reused sound even though there is nothing to play, so the result is
        // not null. As it no longer exists after the call, the second round receives the same
        // object.
        EXPECT_EQ(s, before);
        EXPECT_FALSE(s->get_playing());
        EXPECT_FALSE(s->get_exists());  // left for the next play to reuse
        EXPECT_EQ(voices(), 0);
        tick(100);
    }
    // Said once in the run, however often it is played.
    EXPECT_EQ(logged, std::vector<std::string>{
                          "[ERROR] Could not find a Sound asset with an ID of 'assets/sounds/none.ogg'."});
    EXPECT_EQ(listSize(), 1u);
}

TEST_F(SoundFrontEndTest, MusicIsOneStreamedPersistentSoundOutsideTheList) {
    KtG::sound->playMusic("assets/music/song.ogg", 0.5);
    auto music = KtG::sound->music;
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->get_playing());
    EXPECT_TRUE(music->persist);
    EXPECT_TRUE(music->looped);
    EXPECT_TRUE(music->_sound->streamed());
    EXPECT_EQ(music->get_group(), KtG::sound->defaultMusicGroup);
    // The music is held in its own field and never enters the list, so play cannot pick it up for
    // reuse.
    EXPECT_EQ(listSize(), 0u);
    // Looping: the 1 s song goes on past its end.
    tick(990);
    EXPECT_DOUBLE_EQ(music->get_time(), 990);
    tick(20);
    EXPECT_TRUE(music->get_playing());
    // The end was passed at 1010 ms. After 100 ms more the position is 100, not 110, so the 10 ms
    // beyond the end are not carried into the new round.
    tick(100);
    EXPECT_NEAR(music->get_time(), 100, 1e-9);

    KtG::sound->defaultMusicGroup->set_volume(0.5);
    // The channel gets the product of the sound's volume and its group's: 0.5 times 0.5.
    EXPECT_DOUBLE_EQ(music->_channel->soundTransform().volume(), 0.25);

    // A second song replaces the first on the same object.
    KtG::sound->playMusic("assets/sounds/tone.ogg", 1, false);
    EXPECT_EQ(KtG::sound->music, music);
    // One voice means that the first song was stopped when the second took over.
    EXPECT_EQ(voices(), 1);
    EXPECT_FALSE(music->looped);
    EXPECT_DOUBLE_EQ(music->get_length(), 500);
}

TEST_F(SoundFrontEndTest, AStateSwitchKeepsTheMusicAndPersistentSounds) {
    KtG::sound->playMusic("assets/music/song.ogg");
    auto music = KtG::sound->music;
    // The sounds here last 2 s, longer than the time that passes, so none of them stops merely by
    // reaching its end.
    auto click = KtG::sound->play(constant(2.0));
    click->persist = true;
    auto effect = KtG::sound->play(constant(2.0));
    auto own = make<KtSound>();  // not the front end's
    own->loadEmbedded(constant(2.0));
    own->play();
    tick(100);
    auto next = make<KtState>();
    KtG::switchState(next);
    // The switch is carried out during this tick. The kept sounds play on through it, so their
    // position is 100 plus 100.
    tick(100);
    EXPECT_EQ(game->_state, next);
    EXPECT_EQ(KtG::sound->music, music);
    EXPECT_TRUE(music->get_playing());
    EXPECT_DOUBLE_EQ(music->get_time(), 200);
    EXPECT_TRUE(click->get_playing());
    EXPECT_DOUBLE_EQ(click->get_time(), 200);
    EXPECT_TRUE(own->get_playing());
    EXPECT_FALSE(effect->get_exists());
    EXPECT_FALSE(effect->get_playing());
    EXPECT_FALSE(inGroup(KtG::sound->defaultSoundGroup, effect));
    EXPECT_TRUE(inGroup(KtG::sound->defaultSoundGroup, click));
    EXPECT_EQ(listSize(), 2u);  // the destroyed one waits for reuse
    // The music, click and own are still heard. The front end does not hold own, so the switch
    // leaves it alone.
    EXPECT_EQ(voices(), 3);

    // reset keeps persist: the reused sound survives the next switch too.
    KtG::sound->destroy(true);
    EXPECT_EQ(KtG::sound->music, nullptr);
    EXPECT_FALSE(click->get_exists());
    EXPECT_EQ(voices(), 1);  // only the sound the front end does not hold
    auto again = KtG::sound->play(constant(2.0));
    // Both listed sounds are free now, and the earlier one, click, is taken.
    EXPECT_EQ(again, click);
    EXPECT_TRUE(again->persist);
    KtG::switchState(make<KtState>());
    tick(10);
    EXPECT_TRUE(again->get_playing());
}

TEST_F(SoundFrontEndTest, FocusPausesAndResumesTheMusicAndTheList) {
    KtG::sound->playMusic("assets/music/song.ogg");
    auto s = KtG::sound->play(constant(2.0));
    tick(100);
    KtG::sound->onFocusLost();
    EXPECT_EQ(voices(), 0);
    // Audio time passes while the sounds are paused. The positions below are 200 and not 500, so
    // these 300 ms do not count.
    advanceAudio(300);
    KtG::sound->onFocus();
    tick(100);
    EXPECT_DOUBLE_EQ(KtG::sound->music->get_time(), 200);
    EXPECT_DOUBLE_EQ(s->get_time(), 200);
}

TEST_F(SoundFrontEndTest, VolumeIsClampedNaNKeepsItAndItIsWritableByName) {
    std::vector<double> told;
    KtG::sound->volumeHandler = [&](double v) { told.push_back(v); };
    EXPECT_DOUBLE_EQ(KtG::sound->set_volume(0.3), 0.3);
    // NaN keeps the old volume and is not reported, so 0.3 appears just once in the list below.
    EXPECT_DOUBLE_EQ(KtG::sound->set_volume(std::numeric_limits<double>::quiet_NaN()), 0.3);
    EXPECT_DOUBLE_EQ(KtG::sound->get_volume(), 0.3);
    EXPECT_DOUBLE_EQ(KtG::sound->set_volume(2), 1.0);
    KtG::sound->muted = true;
    // While muted, a new volume is stored but reported as 0. Writing the muted field directly
    // makes no report, so the list ends with that 0.
    KtG::sound->set_volume(0.5);
    KtG::sound->muted = false;
    EXPECT_EQ(told, (std::vector<double>{0.3, 1.0, 0.0}));

    auto volume = KtG::sound->findProperty("volume");
    ASSERT_TRUE(volume.writable());
    EXPECT_DOUBLE_EQ(volume.get(), 0.5);
    // Setting the property by name goes through the same limits and the same report as set_volume.
    volume.set(1.7);
    EXPECT_DOUBLE_EQ(KtG::sound->get_volume(), 1.0);
    EXPECT_EQ(told.back(), 1.0);
    // An unknown name gives an empty property that tests as false, not an error.
    EXPECT_FALSE(KtG::sound->findProperty("loudness"));
}

// Only a finite number is taken as "volume" and only true or false as "mute".
TEST_F(SoundFrontEndTest, SavedPreferencesAreCheckedWhenRead) {
    // A null volume or mute means that the key is left out of the record.
    struct Case {
        const char* name;
        KtDynamic volume, mute;
        double expectVolume;
        bool expectMuted;
        int warnings;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each present but unusable value costs one warning and leaves the setting as it was. A finite
    // number out of range is accepted and limited without a warning, so 3.5 becomes 1, while
    // infinity is refused. In wrongKinds, true is not taken as a number nor 1 as a truth value,
    // which makes two warnings. Absent keys are silent.
    const Case cases[] = {
        {"good", 0.4, true, 0.4, true, 0},
        {"whole", 0, false, 0, false, 0},
        {"clamped", 3.5, false, 1, false, 0},
        {"nan", nan, nullptr, 1, false, 1},
        {"infinite", std::numeric_limits<double>::infinity(), nullptr, 1, false, 1},
        {"text", "loud", "yes", 1, false, 2},
        {"wrongKinds", true, 1, 1, false, 2},
        {"absent", nullptr, nullptr, 1, false, 0},
    };
    // The cases write to the save's record, so the save has to be bound before they start.
    ASSERT_EQ(KtG::save->status.index(), KtSaveStatus::BOUND);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = KtG::save->record();
        record->clear();
        if (!c.volume.isNull()) record->set("volume", c.volume);
        if (!c.mute.isNull()) record->set("mute", c.mute);
        // Starts each case from full volume and unmuted, the values that must still be there when
        // the saved ones are refused.
        KtG::sound->set_volume(1);
        KtG::sound->muted = false;
        // Emptied just before loading, so the count covers the warnings of this case alone.
        logged.clear();
        KtG::sound->loadSavedPrefs();
        EXPECT_DOUBLE_EQ(KtG::sound->get_volume(), c.expectVolume);
        EXPECT_EQ(KtG::sound->muted, c.expectMuted);
        EXPECT_EQ(static_cast<int>(logged.size()), c.warnings);
    }
}

TEST_F(SoundFrontEndTest, SavedPreferencesAreReadBackAtStartUp) {
    auto record = KtG::save->record();
    record->set("volume", 0.4);
    record->set("mute", true);
    // Written out before the game stops, because the next run has to find the values in the saved
    // data.
    ASSERT_TRUE(KtG::save->flush());
    stopGame();
    resetWorld();
    // Starting the game reads the preferences by itself; the test does not call loadSavedPrefs.
    startGame();
    EXPECT_DOUBLE_EQ(KtG::sound->get_volume(), 0.4);
    EXPECT_TRUE(KtG::sound->muted);
}
