#include "kite/sound/KtSound.h"

#include "SoundGameFixture.h"
#include "support/TimeScale.h"

#include <chrono>
#include <cstdlib>

using namespace kite;

namespace {

// Without a sound device the game is silent but keeps its sound timing: the
// null device's clock runs with real time, so sounds move on and complete.
class KtSoundSilentDeviceTest : public sound_test::SoundGameFixture,
                                public ::testing::WithParamInterface<const char*> {};

std::string driverName(const ::testing::TestParamInfo<const char*>& info) {
    return std::string(info.param) == "dummy" ? "DummyDriver" : "NoDevice";
}

} // namespace

TEST_P(KtSoundSilentDeviceTest, SoundsMoveOnAndCompleteInRealTime) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", GetParam(), 1);
    platform::AudioEngine::shutdown();
    EXPECT_STREQ(platform::AudioEngine::device().name(), "null");
    startGame();
    frame();
    int completions = 0;
    auto started = std::chrono::steady_clock::now();
    auto s = KtG::sound->play(sound_test::constant(0.3), 1, false, nullptr, true, [&] { ++completions; });
    ASSERT_TRUE(s->get_playing());
    // Generous: only the order of events is checked, never the machine's speed.
    testing_support::waitUntil(
        [&] {
            platform::MainThread::runPending();
            frame();
            return completions != 0;
        },
        std::chrono::milliseconds(testing_support::kGenerousMs), std::chrono::milliseconds(2));
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(completions, 1);
    // Not at once: the device plays 0.3 s in about 0.3 s. It mixes in short
    // bursts and may start a new sound up to one burst in the past, so only
    // half the length is asked for.
    EXPECT_GE(took, std::chrono::milliseconds(150));
    EXPECT_FALSE(s->get_exists());
    if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    platform::AudioEngine::shutdown();
}

INSTANTIATE_TEST_SUITE_P(Drivers, KtSoundSilentDeviceTest, ::testing::Values("dummy", "nosuchdriver"), driverName);
