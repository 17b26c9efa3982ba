/*
 * Plays generated and encoded sounds through AudioEngine and checks positions, completion events,
 * levels, channel limits and loading. The fixture installs a ManualAudioDevice, so audio time
 * moves only when a test says so. Work meant for the main thread waits in a queue: advance() moves
 * the device first and runs that queue second, and a test that needs the moment in between makes
 * the two calls itself. The last test stands outside the fixture and waits on NullAudioDevice,
 * which runs in real time.
 */
#include "platform/media/Sound.h"

#include "platform/app/MainThread.h"
#include "platform/media/AudioEngine.h"
#include "platform/media/ClockedAudioDevice.h"

#include "platform/media/OggEncode.h"
#include "support/TempDir.h"
#include "support/TimeScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <chrono>

using namespace platform;

namespace {

constexpr int kRate = 44100;

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Empties the queue first, so that work left by an earlier test cannot reach this one.
        MainThread::runPending();
        auto dev = std::make_unique<ManualAudioDevice>(kRate);
        // The raw pointer has to be taken before the move empties the unique_ptr. From then on the
        // engine owns the device.
        device = dev.get();
        AudioEngine::useDevice(std::move(dev));
    }
    void TearDown() override {
        // Shutdown comes first, so that whatever was queued up to that point is delivered here and
        // not in the next test.
        AudioEngine::shutdown();
        MainThread::runPending();
    }

    // Advances audio time, then lets the main thread deliver what came due.
    void advance(double ms) {
        device->advance(ms);
        MainThread::runPending();
    }

    static SoundPtr constant(double seconds, float left, float right, int rate = kRate) {
        // The cast cuts to whole frames before doubling, so the size is always even and s[i + 1]
        // below stays in range. Half a second at 22050 gives 11025 frames, or 22050 floats.
        std::vector<float> s(static_cast<std::size_t>(seconds * rate) * 2);
        for (std::size_t i = 0; i < s.size(); i += 2) {
            s[i] = left;
            s[i + 1] = right;
        }
        return Sound::fromSamples(rate, 2, s);
    }

    static int countCompletions(const SoundChannelPtr& ch, int& counter) {
        // The listener keeps a reference to counter, so the caller's variable must live as long as
        // completions can still arrive.
        ch->addEventListener(Event::SOUND_COMPLETE, [&counter](Event&) { ++counter; });
        return counter;
    }

    // The last mixed frame, as fractions of full scale.
    std::pair<double, double> lastFrame() const {
        // The mix is interleaved, so its last two samples are left and right. It must hold at
        // least one frame: call this only after advancing.
        const auto& mix = device->lastMix();
        return {mix[mix.size() - 2] / 32767.0, mix[mix.size() - 1] / 32767.0};
    }

    // Not owned, and not to be used after AudioEngine::shutdown().
    ManualAudioDevice* device = nullptr;
};

} // namespace

TEST_F(SoundTest, PositionFollowsTheAudioClock) {
    auto sound = constant(1.0, 0.1f, 0.1f);
    auto ch = sound->play();
    ASSERT_NE(ch, nullptr);
    EXPECT_DOUBLE_EQ(ch->position(), 0.0);
    advance(250);
    EXPECT_NEAR(ch->position(), 250.0, 0.1);
    advance(100);
    EXPECT_NEAR(ch->position(), 350.0, 0.1);
}

TEST_F(SoundTest, HalfSecondSoundCompletesOnceAtHalfASecond) {
    // The second rate differs from the device's, so a mixer that counted source frames as output
    // frames would end this sound at the wrong time.
    for (int rate : {kRate, 22050}) {
        SCOPED_TRACE(rate);
        auto ch = constant(0.5, 0.1f, 0.1f, rate)->play();
        int done = 0;
        countCompletions(ch, done);
        advance(499);
        EXPECT_EQ(done, 0);
        EXPECT_TRUE(ch->playing());
        advance(2);
        EXPECT_EQ(done, 1);
        EXPECT_NEAR(ch->position(), 500.0, 0.1);
        // A further second shows that the event is not sent again.
        advance(1000);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(ch->playing());
    }
}

TEST_F(SoundTest, StartOffsetAndLoopsMoveTheEnd) {
    // endMs is (1000 - start) * (loops + 1): each repeat begins at the start offset, not at 0.
    // Start 600 with 2 loops gives 400 * 3 = 1200, where repeats from 0 would give 2400.
    struct Case { double start; int loops; double endMs; };
    // A start past the end completes at once rather than never.
    for (const Case& c : {Case{250, 0, 750}, Case{0, 1, 2000}, Case{600, 2, 1200}, Case{5000, 0, 2}}) {
        SCOPED_TRACE(c.endMs);
        auto ch = constant(1.0, 0.1f, 0.1f)->play(c.start, c.loops);
        int done = 0;
        countCompletions(ch, done);
        // The two steps bracket the end by 2 ms on each side. For the start past the end this
        // first step is 0 ms, and completion must come within the next 4.
        advance(c.endMs - 2);
        EXPECT_EQ(done, 0);
        advance(4);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(SoundTest, StopMeansNoCompletion) {
    auto sound = constant(0.5, 0.1f, 0.1f);
    auto a = sound->play();
    int doneA = 0;
    countCompletions(a, doneA);
    advance(200);
    a->stop();
    double stoppedAt = a->position();
    advance(1000);
    EXPECT_EQ(doneA, 0);
    EXPECT_DOUBLE_EQ(a->position(), stoppedAt);

    // Stopped after the mixer saw the end but before the event went out.
    auto b = sound->play();
    int doneB = 0;
    countCompletions(b, doneB);
    // Moves the device alone, past the end at 500 ms, so that stop() runs while the main-thread
    // queue is still unserved.
    device->advance(600);
    b->stop();
    MainThread::runPending();
    EXPECT_EQ(doneB, 0);
}

TEST_F(SoundTest, VolumeAndPanReachTheMix) {
    auto sound = constant(1.0, 0.4f, 0.2f);
    // Pan only ever lowers the opposite side: left is scaled by 1 - pan when pan is positive,
    // right by 1 + pan when it is negative. Volume 0.5 with pan -0.5 gives left 0.4 * 0.5 = 0.2
    // and right 0.2 * 0.5 * 0.5 = 0.05.
    struct Case { double volume, pan, left, right; };
    const Case cases[] = {
        {1, 0, 0.4, 0.2}, {0.5, 0, 0.2, 0.1}, {1, -1, 0.4, 0.0},
        {1, 1, 0.0, 0.2}, {1, 0.5, 0.2, 0.2}, {0.5, -0.5, 0.2, 0.05}, {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " " << c.pan);
        auto ch = sound->play(0, 0, SoundTransform(c.volume, c.pan));
        advance(10);
        auto [l, r] = lastFrame();
        EXPECT_NEAR(l, c.left, 1e-3);
        EXPECT_NEAR(r, c.right, 1e-3);
        EXPECT_NEAR(ch->leftPeak(), c.left, 1e-3);
        EXPECT_NEAR(ch->rightPeak(), c.right, 1e-3);
        // lastFrame() reads the sum of all voices, so this one must end before the next case
        // starts.
        ch->stop();
    }
}

TEST_F(SoundTest, TransformSetWhilePlayingReachesTheNextBlock) {
    auto ch = constant(1.0, 0.4f, 0.4f)->play();
    advance(10);
    EXPECT_NEAR(lastFrame().first, 0.4, 1e-3);
    // Full right pan silences the left side; the right becomes 0.4 * 0.25 = 0.1.
    ch->setSoundTransform(SoundTransform(0.25, 1));
    EXPECT_DOUBLE_EQ(ch->soundTransform().volume(), 0.25);
    advance(10);
    EXPECT_NEAR(lastFrame().first, 0.0, 1e-3);
    EXPECT_NEAR(lastFrame().second, 0.1, 1e-3);
}

TEST_F(SoundTest, GainAboveOneSaturatesInsteadOfWrapping) {
    auto up = constant(1.0, 0.75f, -0.75f)->play(0, 0, SoundTransform(2.0));
    advance(10);
    const auto& mix = device->lastMix();
    // 0.75 * 2 = 1.5 is beyond full scale and is held at the limit. The limits are symmetric,
    // hence -32767 and not -32768 below.
    EXPECT_EQ(mix[mix.size() - 2], 32767);
    EXPECT_EQ(mix[mix.size() - 1], -32767);
    // Two loud voices summed saturate too.
    auto second = constant(1.0, 0.75f, -0.75f)->play();
    advance(10);
    EXPECT_EQ(device->lastMix()[device->lastMix().size() - 2], 32767);
}

TEST_F(SoundTest, TheThirtyThirdChannelIsRefused) {
    auto sound = constant(1.0, 0.01f, 0.01f);
    std::vector<SoundChannelPtr> channels;
    for (int i = 0; i < Sound::kMaxChannels; ++i) {
        channels.push_back(sound->play());
        ASSERT_NE(channels.back(), nullptr) << i;
    }
    EXPECT_EQ(sound->play(), nullptr);
    // One stop frees exactly one slot: the next play gets it and the one after is refused again.
    channels[5]->stop();
    EXPECT_NE(sound->play(), nullptr);
    EXPECT_EQ(sound->play(), nullptr);
    // Finished channels give their slots back.
    advance(1100);
    EXPECT_NE(sound->play(), nullptr);
}

TEST_F(SoundTest, NonFiniteVolumeOrPanNeverReachesTheMixer) {
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (double v : bad) {
        // The setters ignore a non-finite value and keep the old one, while the constructor,
        // having no old value, falls back to volume 1 and pan 0.
        SoundTransform t(0.5, 0.25);
        t.setVolume(v);
        t.setPan(v);
        EXPECT_DOUBLE_EQ(t.volume(), 0.5);
        EXPECT_DOUBLE_EQ(t.pan(), 0.25);
        SoundTransform fresh(v, v);
        EXPECT_DOUBLE_EQ(fresh.volume(), 1.0);
        EXPECT_DOUBLE_EQ(fresh.pan(), 0.0);
    }
    auto ch = constant(1.0, 0.4f, 0.4f)->play(0, 0, SoundTransform(0.5));
    SoundTransform t = ch->soundTransform();
    t.setVolume(std::numeric_limits<double>::quiet_NaN());
    ch->setSoundTransform(t);
    advance(10);
    // The NaN left the volume at 0.5, so the mix holds 0.4 * 0.5 = 0.2.
    EXPECT_NEAR(lastFrame().first, 0.2, 1e-3);
}

TEST_F(SoundTest, PanIsClampedAndNegativeVolumeIsSilence) {
    SoundTransform t(-3, 7);
    EXPECT_DOUBLE_EQ(t.volume(), 0);
    EXPECT_DOUBLE_EQ(t.pan(), 1);
}

TEST_F(SoundTest, StreamedOggPlaysFromItsStartPositionToTheEnd) {
    auto sound = Sound::fromBytes(media_test::encodeOgg(kRate, 2, kRate), true, "music");
    ASSERT_NE(sound, nullptr);
    // The sound lasts 1000 ms, so 600 remain from here. The steps reach 598 ms, just before the
    // end, and then 602.
    auto ch = sound->play(400);
    int done = 0;
    countCompletions(ch, done);
    advance(100);
    EXPECT_NEAR(ch->position(), 500, 1);
    advance(498);
    EXPECT_EQ(done, 0);
    advance(4);
    EXPECT_EQ(done, 1);
    // The same sound can play again, from its start.
    auto again = sound->play();
    ASSERT_NE(again, nullptr);
    advance(300);
    EXPECT_NEAR(again->position(), 300, 1);
    // A position can advance over silence; the peak shows that the second run really decodes
    // audio.
    EXPECT_GT(again->leftPeak(), 0.2);
}

// Streamed on the mixing thread, a chained stream whose later link is mono
// plays to its end (the reader used to take the first link's two channels).
TEST_F(SoundTest, ChainedStreamOfStereoThenMonoStreamsToItsEnd) {
    // Each link is 11025 frames, or 250 ms. Starting at 100 and advancing 300 lands at 400, inside
    // the mono link.
    std::vector<std::uint8_t> bytes = media_test::encodeOgg(kRate, 2, kRate / 4, 440, 0.5, "", "", 1);
    auto mono = media_test::encodeOgg(kRate, 1, kRate / 4, 440, 0.5, "", "", 2);
    bytes.insert(bytes.end(), mono.begin(), mono.end());
    auto sound = Sound::fromBytes(bytes, true, "chained");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->length(), 500);
    auto ch = sound->play(100);
    int done = 0;
    countCompletions(ch, done);
    advance(300);
    EXPECT_NEAR(ch->position(), 400, 1);
    EXPECT_GT(ch->leftPeak(), 0.2);
    EXPECT_NEAR(ch->leftPeak(), ch->rightPeak(), 1e-6);  // the mono link: both sides alike
    advance(98);
    EXPECT_EQ(done, 0);
    advance(4);
    EXPECT_EQ(done, 1);
}

TEST_F(SoundTest, LoadSendsId3AndCompleteOnTheMainThread) {
    testing_support::TempDir dir;
    auto path = dir / "song.ogg";
    auto bytes = media_test::encodeOgg(kRate, 2, 4410, 440, 0.5, "Title", "Artist");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before load() opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    auto sound = std::make_shared<Sound>();
    std::vector<std::string> seen;
    for (const char* type : {"id3", "complete", "ioError"})
        sound->addEventListener(type, [&seen](Event& e) { seen.push_back(e.type()); });
    sound->load(path.string());
    // load() must not call listeners from within itself; they run when the main thread's queue
    // does.
    EXPECT_TRUE(seen.empty());
    MainThread::runPending();
    EXPECT_EQ(seen, (std::vector<std::string>{"id3", "complete"}));
    EXPECT_EQ(sound->id3().songName, "Title");
    EXPECT_EQ(sound->id3().artist, "Artist");
    EXPECT_EQ(sound->length(), 100);

    auto missing = std::make_shared<Sound>();
    seen.clear();
    missing->addEventListener("ioError", [&seen](Event& e) { seen.push_back(e.type()); });
    missing->load((dir / "none.ogg").string());
    MainThread::runPending();
    EXPECT_EQ(seen, (std::vector<std::string>{"ioError"}));
    // A failed load leaves nothing to play, so play() gives null as it does when no channel is
    // free.
    EXPECT_EQ(missing->play(), nullptr);
}

TEST_F(SoundTest, ListenerMayDropTheChannelDuringCompletion) {
    auto ch = constant(0.1, 0.1f, 0.1f)->play();
    int done = 0;
    // Resets the test's own pointer while the event is being dispatched, so the dispatch must keep
    // the channel alive by itself until it returns.
    ch->addEventListener(Event::SOUND_COMPLETE, [&](Event&) {
        ++done;
        ch.reset();
    });
    advance(200);
    EXPECT_EQ(done, 1);
}

TEST(NullAudioDeviceTest, ClockRunsWithoutHardware) {
    AudioEngine::useDevice(std::make_unique<NullAudioDevice>());
    // 441 frames at 44100 last 10 ms.
    std::vector<float> s(441 * 2, 0.1f);
    auto ch = Sound::fromSamples(44100, 2, s)->play();
    ASSERT_NE(ch, nullptr);
    int done = 0;
    bool onMainThread = false;
    ch->addEventListener(Event::SOUND_COMPLETE, [&](Event&) {
        ++done;
        onMainThread = MainThread::isMainThread();
    });
    // Real time drives this device: wait (generously; a sound that never
    // completes waits for ever) for 10 ms of audio.
    testing_support::waitUntil(
        [&] {
            // Pumping the queue is part of the condition: the listener runs on this thread, so
            // without it done would stay 0 for the whole wait.
            MainThread::runPending();
            return done != 0;
        },
        std::chrono::milliseconds(testing_support::kGenerousMs), std::chrono::milliseconds(2));
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(onMainThread);  // seen on the device's thread, delivered on this one
    // No fixture tears this test down, so it stops its device itself.
    AudioEngine::shutdown();
}
