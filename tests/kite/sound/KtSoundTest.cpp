/*
 * Checks KtSound from loading to clean-up: playback state, looping, volume, proximity, fades,
 * focus changes and streamed loads. Each tick lets the mixer play first and then runs the engine
 * step, so a volume set by that step is heard in the mix of the following tick. A sound passes its
 * wishes to a channel it holds only while playing, and the tests read both the sound's own fields
 * and that channel. Fades depend on the tween manager advancing in the same engine steps.
 */
#include "kite/sound/KtSound.h"

#include "kite/tweens/KtTween.h"
#include "kite/tweens/KtTweenManager.h"

#include "SoundGameFixture.h"

#include <cmath>
#include <limits>

using namespace kite;
using sound_test::constant;

namespace {

// Sounds of the front end's list on the real mixer: the test moves the
// audio clock, then runs one engine step (which updates the list).
class KtSoundTest : public sound_test::SoundGameFixture {
protected:
    void SetUp() override {
        SoundGameFixture::SetUp();
        startGame();
        frame();
    }
    std::shared_ptr<KtSound> loaded(double seconds = 1.0, float left = 0.5f, float right = 0.5f) {
        return KtG::sound->load(constant(seconds, left, right));
    }
};

// NaN compares unequal to everything, so a plain range check lets it through; the volume and
// position tests feed it in on purpose.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST_F(KtSoundTest, ANewSoundIsResetAndALoadedOneStopped) {
    auto fresh = make<KtSound>();
    EXPECT_FALSE(fresh->get_exists());
    EXPECT_FALSE(fresh->get_active());
    EXPECT_FALSE(fresh->get_visible());
    ASSERT_TRUE(fresh->_transform);
    EXPECT_DOUBLE_EQ(fresh->_transform->volume(), 1.0);
    EXPECT_DOUBLE_EQ(fresh->_transform->pan(), 0.0);

    auto s = loaded(1.0);
    EXPECT_TRUE(s->get_exists());
    EXPECT_FALSE(s->get_active());
    EXPECT_FALSE(s->get_playing());
    EXPECT_DOUBLE_EQ(s->get_length(), 1000);
    ASSERT_TRUE(s->endTime);
    // Loading sets the end time to the full length, in milliseconds.
    EXPECT_DOUBLE_EQ(*s->endTime, 1000);
    // A null asset changes nothing.
    s->loadEmbedded(nullptr);
    EXPECT_TRUE(s->get_exists());
    EXPECT_TRUE(s->_sound);
}

TEST_F(KtSoundTest, PlayPauseResumeStopAndRestart) {
    auto s = loaded(1.0);
    s->play();
    EXPECT_TRUE(s->get_playing());
    EXPECT_TRUE(s->get_active());
    EXPECT_FALSE(s->endTime);  // a plain play clears the end time
    EXPECT_EQ(voices(), 1);
    tick(100);
    EXPECT_DOUBLE_EQ(s->get_time(), 100);

    s->play();  // already playing: nothing changes
    tick(100);
    EXPECT_DOUBLE_EQ(s->get_time(), 200);
    EXPECT_EQ(voices(), 1);

    s->pause();
    EXPECT_FALSE(s->get_playing());
    EXPECT_FALSE(s->get_active());
    EXPECT_TRUE(s->_paused);
    EXPECT_EQ(voices(), 0);
    tick(300);
    EXPECT_DOUBLE_EQ(s->get_time(), 200);  // kept while paused

    // The start time of 500 is ignored here: a paused sound goes on from 200, and 50 ms later it
    // stands at 250.
    s->play(false, 500);  // a paused sound resumes where it stopped
    tick(50);
    EXPECT_DOUBLE_EQ(s->get_time(), 250);

    s->pause();
    s->resume();
    tick(50);
    EXPECT_DOUBLE_EQ(s->get_time(), 300);
    s->resume();  // not paused: left alone
    EXPECT_EQ(voices(), 1);

    s->pause();
    s->play(true);  // a restart starts from startTime even when paused
    tick(40);
    EXPECT_DOUBLE_EQ(s->get_time(), 40);
    // With a forced restart the given start time does count: 700 + 10 = 710.
    s->play(true, 700);
    tick(10);
    EXPECT_DOUBLE_EQ(s->get_time(), 710);

    s->stop();
    EXPECT_FALSE(s->get_playing());
    // Stopping rewinds but keeps a sound without autoDestroy, so it can be played again without
    // another load.
    EXPECT_TRUE(s->get_exists());
    EXPECT_DOUBLE_EQ(s->get_time(), 0);
    EXPECT_EQ(voices(), 0);
    s->play();
    tick(20);
    EXPECT_DOUBLE_EQ(s->get_time(), 20);
}

TEST_F(KtSoundTest, CompletionWithoutLoopStopsAtZeroOrResetsWithAutoDestroy) {
    for (bool autoDestroy : {false, true}) {
        SCOPED_TRACE(autoDestroy);
        int completions = 0;
        auto s = KtG::sound->load(constant(0.5), 1, false, nullptr, autoDestroy, false, std::nullopt,
                                  [&] { ++completions; });
        s->play();
        // 490 ms is just short of the 500 ms length, and the next 20 ms pass it.
        tick(490);
        EXPECT_EQ(completions, 0);
        EXPECT_TRUE(s->get_playing());
        tick(20);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(s->get_playing());
        // With autoDestroy the finished sound is reset and no longer exists, so the front end may
        // reuse it; without it the sound waits, rewound.
        EXPECT_EQ(s->get_exists(), !autoDestroy);
        EXPECT_DOUBLE_EQ(s->get_time(), 0);
        tick(1000);
        EXPECT_EQ(completions, 1);  // exactly once
    }
}

TEST_F(KtSoundTest, ALoopRepeatsFromLoopTimeAndCallsOnCompleteEachPass) {
    int completions = 0;
    auto s = KtG::sound->load(constant(1.0), 1, true, nullptr, false, false, std::nullopt, [&] { ++completions; });
    s->loopTime = 600;
    s->play(false, 100);
    tick(890);
    EXPECT_EQ(completions, 0);
    EXPECT_DOUBLE_EQ(s->get_time(), 990);
    advanceAudio(20);  // the end comes, the next pass starts at loopTime
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(s->get_playing());
    tick(100);
    // The 10 ms by which the clock overshot the end are not carried into the new pass: it counts
    // from 600, so 100 ms later the time is 700.
    EXPECT_DOUBLE_EQ(s->get_time(), 700);
    tick(290);
    EXPECT_EQ(completions, 1);
    tick(20);
    EXPECT_EQ(completions, 2);
    tick(100);
    EXPECT_DOUBLE_EQ(s->get_time(), 700);
    EXPECT_EQ(voices(), 1);
}

TEST_F(KtSoundTest, EndTimeEndsTheSoundInTheFirstStepAtOrPastIt) {
    int completions = 0;
    auto s = KtG::sound->load(constant(1.0), 1, false, nullptr, false, false, std::nullopt, [&] { ++completions; });
    s->play(false, 0, 300);
    tick(290);
    EXPECT_TRUE(s->get_playing());
    // The time is now exactly 300, and reaching the end time is enough to end the sound. The asset
    // itself runs to 1000, so it is the engine step that has to notice this.
    tick(10);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(s->get_playing());
    EXPECT_EQ(voices(), 0);

    // Looped, every pass starts at loopTime and keeps the end time.
    s->looped = true;
    s->loopTime = 100;
    s->play(false, 0, 300);
    tick(300);
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(s->get_playing());
    // The second pass starts at 100, so 150 ms later the time is 250 and another 50 ms complete
    // it. Each repeat is 200 ms long.
    tick(150);
    EXPECT_DOUBLE_EQ(s->get_time(), 250);
    tick(50);
    EXPECT_EQ(completions, 3);
    tick(100);
    EXPECT_DOUBLE_EQ(s->get_time(), 200);
    ASSERT_TRUE(s->endTime);
    EXPECT_DOUBLE_EQ(*s->endTime, 300);
}

TEST_F(KtSoundTest, AFullMixerRefusesTheChannel) {
    auto raw = constant(1.0, 0.01f, 0.01f);
    std::vector<platform::SoundChannelPtr> taken;
    // Takes each voice the mixer has, so the next request for a channel is refused.
    for (int i = 0; i < platform::Mixer::kMaxVoices; ++i) taken.push_back(raw->play());
    auto s = loaded(1.0);
    s->play();
    EXPECT_FALSE(s->get_playing());
    // A refused sound is marked as not existing. That makes it available for reuse, and keeps it
    // from looking as if it were still waiting to play.
    EXPECT_FALSE(s->get_exists());
    EXPECT_FALSE(s->get_active());
    EXPECT_TRUE(s->_sound);  // still loaded
    s->play();               // ignored until loaded again
    EXPECT_FALSE(s->get_playing());
    // The front end reuses it for the next sound.
    taken[0]->stop();
    auto next = KtG::sound->play(constant(0.2));
    EXPECT_EQ(next, s);
    EXPECT_TRUE(next->get_playing());
}

// own 0.5 x group 0.5 x global 0.8 = 0.2, on a constant 0.5: 0.1 in the mix.
TEST_F(KtSoundTest, TheAppliedVolumeIsTheProductOfItsFactorsReappliedEachStep) {
    auto group = std::make_shared<KtSoundGroup>(0.5);
    auto s = KtG::sound->load(constant(2.0), 0.5, false, group);
    KtG::sound->set_volume(0.8);
    s->play();
    tick(10);  // the start used the volume of the load; the step applies the new global one
    // The second tick is needed for the mix: the first one mixes with the old volume and only then
    // applies the new one.
    tick(10);
    EXPECT_NEAR(s->_transform->volume(), 0.2, 1e-12);
    EXPECT_NEAR(lastFrame().first, 0.1, 1e-3);
    EXPECT_NEAR(lastFrame().second, 0.1, 1e-3);

    // Global changes reach the playing sound in the next step, not before.
    KtG::sound->set_volume(0.4);
    // The channel is read here, since it holds the volume that is really being played, whatever
    // the front end has been told meanwhile.
    EXPECT_NEAR(s->_channel->soundTransform().volume(), 0.2, 1e-12);
    tick(10);
    EXPECT_NEAR(s->_channel->soundTransform().volume(), 0.1, 1e-12);
    tick(10);
    EXPECT_NEAR(lastFrame().first, 0.05, 1e-3);

    // Muted: silent from the next step on, still playing and moving on.
    KtG::sound->muted = true;
    tick(10);
    tick(10);
    EXPECT_NEAR(lastFrame().first, 0.0, 1e-4);
    EXPECT_TRUE(s->get_playing());
    // Six ticks of 10 ms have passed since the start, the muted ones included.
    EXPECT_DOUBLE_EQ(s->get_time(), 60);
    // An applied volume of 0 cannot be divided by, so the amplitude is 0 in that case.
    EXPECT_DOUBLE_EQ(s->amplitude, 0);
    EXPECT_DOUBLE_EQ(s->amplitudeLeft, 0);
    KtG::sound->muted = false;
    tick(10);
    tick(10);
    // Amplitudes are the peaks divided by the applied volume: the sound's own level.
    EXPECT_NEAR(s->amplitudeLeft, 0.5, 1e-3);
    EXPECT_NEAR(s->amplitude, 0.5, 1e-3);

    // A group volume above 1 is not clamped, and the mix saturates.
    group->set_volume(20);
    // The product is 0.4 * 20 * 0.5 = 4. On samples of 0.5 that asks for 2.0, twice the full
    // scale, so the mix stops at 32767.
    EXPECT_NEAR(s->_channel->soundTransform().volume(), 0.4 * 20 * 0.5, 1e-12);  // at once
    tick(10);
    const auto& mix = device->lastMix();
    EXPECT_EQ(mix[mix.size() - 2], 32767);
    EXPECT_EQ(mix[mix.size() - 1], 32767);
}

TEST_F(KtSoundTest, OwnVolumeIsClampedAndNaNKeepsIt) {
    auto s = loaded();
    struct Case { double written, stored; };
    // The order of the cases matters: NaN is expected to leave the 0.25 stored by the case before
    // it.
    for (const Case& c : {Case{1.5, 1}, Case{-1, 0}, Case{0.25, 0.25}, Case{kNaN, 0.25},
                          Case{std::numeric_limits<double>::infinity(), 1}}) {
        s->set_volume(c.written);
        EXPECT_DOUBLE_EQ(s->get_volume(), c.stored) << c.written;
    }
    auto volume = s->findProperty("volume");
    ASSERT_TRUE(volume.writable());
    volume.set(0.5);
    EXPECT_DOUBLE_EQ(s->get_volume(), 0.5);
    EXPECT_DOUBLE_EQ(s->_transform->volume(), 0.5);
}

TEST_F(KtSoundTest, NoNaNOrInfiniteVolumeReachesTheChannel) {
    auto group = std::make_shared<KtSoundGroup>();
    auto s = KtG::sound->load(constant(1.0), 1, false, group);
    s->play();
    tick(10);
    for (double bad : {kNaN, std::numeric_limits<double>::infinity()}) {
        // NaN or infinity in one factor spoils the whole product. The sound must turn such a
        // product into silence before it reaches the channel, where it would otherwise enter the
        // mix.
        group->set_volume(bad);
        EXPECT_DOUBLE_EQ(s->_channel->soundTransform().volume(), 0.0) << bad;
        tick(10);
        tick(10);
        EXPECT_DOUBLE_EQ(lastFrame().first, 0.0);
        EXPECT_DOUBLE_EQ(s->amplitude, 0);
    }
}

TEST_F(KtSoundTest, ProximityFadesAndPansWithTheTarget) {
    auto s = loaded(2.0, 0.5f, 0.5f);
    auto target = make<KtObject>();
    s->_target = target;
    s->_proximityPan = true;
    s->x = 100;
    s->y = 0;
    s->play();
    struct Case { double radius, tx, ty, factor, pan; };
    // The factor is 1 - distance / radius and the pan is (sound x - target x) / radius, limited to
    // 0..1 and -1..1. With the target at 50 and radius 100 both are 0.5; at 400 the pan would be
    // -3 and is held at -1. A radius of 0 must not divide 0 by 0: on the same spot the factor is 1
    // and the pan 0, anywhere else the sound is silent. A NaN position gives silence in the
    // centre.
    const Case cases[] = {
        {100, 100, 0, 1, 0},    {100, 50, 0, 0.5, 0.5},  {100, 150, 0, 0.5, -0.5}, {100, 100, 80, 0.2, 0},
        {100, 400, 0, 0, -1},   {0, 100, 0, 1, 0},       {0, 100.5, 0, 0, -1},     {0, 99, 0, 0, 1},
        {0, 100, 3, 0, 0},      {100, kNaN, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " at " << c.tx << "," << c.ty);
        s->_radius = c.radius;
        target->setPosition(c.tx, c.ty);
        tick(10);
        EXPECT_DOUBLE_EQ(s->_volumeAdjust, c.factor);
        EXPECT_DOUBLE_EQ(s->_transform->pan(), c.pan);
        EXPECT_DOUBLE_EQ(s->_channel->soundTransform().volume(), c.factor);
        EXPECT_FALSE(std::isnan(s->_channel->soundTransform().pan()));
    }
    // Pan reaches the mix: target left of the sound at half the radius.
    s->_radius = 100;
    target->setPosition(50, 0);
    tick(10);
    tick(10);
    EXPECT_NEAR(lastFrame().first, 0.5 * 0.5 * 0.5, 1e-3);  // factor 0.5, pan 0.5 halves the left
    EXPECT_NEAR(lastFrame().second, 0.5 * 0.5, 1e-3);
}

TEST_F(KtSoundTest, FadesRunThroughTweensAndStepTheVolume) {
    auto s = loaded(5.0);
    s->fadeIn(1.0, 0, 1);  // starts a sound that is not playing
    EXPECT_TRUE(s->get_playing());
    ASSERT_TRUE(s->fadeTween);
    // 30 steps of 17 ms are 510 ms, about half of the one-second fade; the tolerance covers the
    // step size. The next 35 steps take it past the end.
    for (int i = 0; i < 30; ++i) tick(17);
    EXPECT_NEAR(s->get_volume(), 0.5, 0.03);
    EXPECT_NEAR(s->_channel->soundTransform().volume(), s->get_volume(), 1e-12);
    for (int i = 0; i < 35; ++i) tick(17);
    EXPECT_DOUBLE_EQ(s->get_volume(), 1);

    bool done = false;
    s->fadeOut(0.5, 0.2, [&](KtTween&) { done = true; });
    for (int i = 0; i < 40; ++i) tick(17);
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(s->get_volume(), 0.2);
    EXPECT_TRUE(s->get_playing());  // a fade out does not stop the sound

    // A new fade cancels the running one.
    s->fadeOut(1.0, 0);
    auto first = s->fadeTween;
    // Start and end are both 0.6, so the volume can only move if the old fade towards 0 is still
    // writing to it.
    s->fadeIn(1.0, 0.6, 0.6);
    EXPECT_NE(s->fadeTween, first);
    EXPECT_FALSE(first->get_active());
    for (int i = 0; i < 20; ++i) tick(17);
    EXPECT_DOUBLE_EQ(s->get_volume(), 0.6);
}

TEST_F(KtSoundTest, DestroyAndResetCancelARunningFade) {
    for (bool viaReset : {false, true}) {
        SCOPED_TRACE(viaReset);
        auto s = loaded(5.0);
        s->play();
        s->fadeOut(1.0, 0);
        // Kept separately because the sound drops its own reference, and the tween has to be
        // checked after that.
        auto tween = s->fadeTween;
        tick(17);
        if (viaReset) s->reset();
        else s->destroy();
        EXPECT_FALSE(s->fadeTween);
        EXPECT_FALSE(tween->get_active());
        // Loaded again, nothing of the old fade writes its volume.
        s->loadEmbedded(constant(5.0));
        // The cancelled fade would still have had most of its second to run during the ten steps
        // below, so a surviving tween would pull the volume below 0.7.
        s->set_volume(0.7);
        s->play();
        for (int i = 0; i < 10; ++i) tick(17);
        EXPECT_DOUBLE_EQ(s->get_volume(), 0.7);
        s->stop();
    }
}

TEST_F(KtSoundTest, CancellingAFadeFromItsOwnCompletionIsHarmless) {
    auto s = KtG::sound->load(constant(5.0), 1, false, nullptr, true);
    s->play();
    int calls = 0;
    s->fadeOut(0.1, 0, [&](KtTween&) {
        ++calls;
        s->stop();  // autoDestroy: the sound resets, which cancels this very fade
    });
    // 340 ms in all, well past the 100 ms fade, so a second call of the completion would show up
    // in the count.
    for (int i = 0; i < 20; ++i) tick(17);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s->get_exists());
    EXPECT_FALSE(s->fadeTween);
    EXPECT_EQ(voices(), 0);
}

TEST_F(KtSoundTest, ADestroyedSoundWithoutTransformTakesVolumeAndGroupSafely) {
    auto s = make<KtSound>();
    s->loadEmbedded(constant(1.0));
    // Destroying drops the transform and the loaded sound. The calls below must cope with both
    // being null, while the volume and the group are still stored.
    s->destroy();
    ASSERT_FALSE(s->_transform);
    auto group = std::make_shared<KtSoundGroup>();
    s->set_volume(0.3);
    s->set_group(group);
    s->updateTransform();
    group->set_volume(0.5);
    s->update(0.016);
    s->play();
    EXPECT_FALSE(s->get_playing());
    EXPECT_DOUBLE_EQ(s->get_volume(), 0.3);
    EXPECT_EQ(s->get_group(), group);
}

TEST_F(KtSoundTest, FocusLostPausesAndFocusResumesOnlyWhatWasPlaying) {
    auto playing = loaded(2.0);
    auto paused = loaded(2.0);
    playing->play();
    paused->play();
    tick(100);
    paused->pause();
    tick(100);
    platform::Event lost(platform::Event::DEACTIVATE);
    stage->dispatchEvent(lost);
    EXPECT_FALSE(playing->get_playing());
    EXPECT_EQ(voices(), 0);
    // The clock runs on while nothing plays, and these 500 ms must not appear in either time
    // below.
    advanceAudio(500);
    platform::Event back(platform::Event::ACTIVATE);
    stage->dispatchEvent(back);
    EXPECT_TRUE(playing->get_playing());
    // Focus resumes only sounds that its loss had paused. One paused by the game stays paused, or
    // returning to the window would undo the game's own choice.
    EXPECT_FALSE(paused->get_playing());
    tick(100);
    // 200 ms before the loss of focus plus 100 ms after it.
    EXPECT_DOUBLE_EQ(playing->get_time(), 300);
    EXPECT_DOUBLE_EQ(paused->get_time(), 100);

    // With autoPause off the frame loop leaves the sounds alone.
    KtG::autoPause = false;
    stage->dispatchEvent(lost);
    EXPECT_TRUE(playing->get_playing());
    stage->dispatchEvent(back);
}

TEST_F(KtSoundTest, KillStopsAndRewinds) {
    auto s = loaded(1.0);
    s->play();
    tick(100);
    s->kill();
    EXPECT_FALSE(s->get_playing());
    // Unlike a plain stop, a kill also ends the sound's existence, even without autoDestroy.
    EXPECT_FALSE(s->get_exists());
    EXPECT_DOUBLE_EQ(s->get_time(), 0);
    EXPECT_EQ(voices(), 0);
}

TEST_F(KtSoundTest, AMissingKeyLogsAndLeavesNothingToPlay) {
    auto s = make<KtSound>();
    s->loadEmbedded("assets/sounds/none.ogg");
    // The sound exists although its load failed, so callers have to look at the loaded asset to
    // tell whether it can play.
    EXPECT_TRUE(s->get_exists());
    EXPECT_FALSE(s->_sound);
    s->play();
    EXPECT_FALSE(s->get_playing());
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back(), "[ERROR] Could not find a Sound asset with an ID of 'assets/sounds/none.ogg'.");
    // Keys of SOUND and MUSIC assets load; the music is streamed.
    s->loadEmbedded("assets/music/song.ogg");
    ASSERT_TRUE(s->_sound);
    EXPECT_TRUE(s->_sound->streamed());
    EXPECT_DOUBLE_EQ(s->get_length(), 1000);
    s->loadEmbedded("assets/sounds/tone.ogg");
    ASSERT_TRUE(s->_sound);
    EXPECT_FALSE(s->_sound->streamed());
    EXPECT_EQ(s->_sound, platform::Assets::getSound("assets/sounds/tone.ogg"));  // decoded once, cached
}

TEST_F(KtSoundTest, LoadStreamKnowsItsLengthAndTagsOnceLoaded) {
    auto path = tmp / "stream.ogg";
    // At this rate 22050 frames last half a second, which is the length of 500 expected below.
    sound_test::writeBytes(path, media_test::encodeOgg(sound_test::kRate, 2, 22050, 440, 0.5, "Song", "Band"));
    bool loadedCalled = false;
    auto s = make<KtSound>();
    s->loadStream(path.string(), false, false, nullptr, [&] { loadedCalled = true; });
    EXPECT_TRUE(s->get_exists());
    EXPECT_FALSE(loadedCalled);  // the load's events come from the main loop
    platform::MainThread::runPending();
    EXPECT_TRUE(loadedCalled);
    EXPECT_DOUBLE_EQ(s->get_length(), 500);
    EXPECT_EQ(s->name, "Song");
    EXPECT_EQ(s->artist, "Band");
    // A load that completes after the sound was loaded anew is ignored.
    bool staleCalled = false;
    s->loadStream(path.string(), false, false, nullptr, [&] { staleCalled = true; });
    // Replaces the stream while its load events are still waiting. When they run, the old callback
    // must stay silent and the length must remain the 100 ms of the new sound.
    s->loadEmbedded(constant(0.1));
    platform::MainThread::runPending();
    EXPECT_FALSE(staleCalled);
    EXPECT_DOUBLE_EQ(s->get_length(), 100);
}
