#pragma once

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtMake.h"
#include "kite/KtObject.h"
#include "kite/KtState.h"
#include "kite/KtStatics.h"
#include "kite/sound/KtSound.h"
#include "kite/sound/KtSoundGroup.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/util/_KtSave/KtSharedObject.h"
#include "platform/app/AssetLibrary.h"
#include "platform/app/Assets.h"
#include "platform/app/Lib.h"
#include "platform/app/MainThread.h"
#include "platform/app/PlatformStatics.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SharedObject.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/media/AudioEngine.h"
#include "platform/media/ClockedAudioDevice.h"
#include "platform/media/Sound.h"
#include "platform/media/OggEncode.h"
#include "support/EngineSaveSandbox.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace sound_test {

constexpr int kRate = 44100;

// A sound of `seconds` whose every frame is (left, right): mixed samples
// then show the gain and pan exactly.
inline platform::SoundPtr constant(double seconds, float left = 0.5f, float right = 0.5f) {
    std::vector<float> s(static_cast<std::size_t>(seconds * kRate) * 2);
    for (std::size_t i = 0; i < s.size(); i += 2) {
        s[i] = left;
        s[i + 1] = right;
    }
    return platform::Sound::fromSamples(kRate, 2, s);
}

inline void writeBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
}

// A whole game on a stage of its own with the engine save bound in a temp
// folder, a hand-driven audio device and an asset library of a 0.5 s sound
// "assets/sounds/tone.ogg", a 1 s music "assets/music/song.ogg" and the
// engine's own sounds. The game's clock moves 17 ms a frame (one step);
// the audio clock moves only in tick() and advanceAudio().
class SoundGameFixture : public ::testing::Test {
protected:
    testing_support::EngineSaveSandbox save{{"Velmora", "QuorletBrindory"}};
    const testing_support::TempDir& tmp = save.dir();
    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<platform::MovieClip> root;
    std::shared_ptr<kite::KtGame> game;
    platform::ManualAudioDevice* device = nullptr;
    std::vector<std::string> logged;
    int64_t now = 0;

    void SetUp() override {
        platform::MainThread::runPending();
        platform::resetStatics();
        resetWorld();
        auto dev = std::make_unique<platform::ManualAudioDevice>(kRate);
        device = dev.get();
        platform::AudioEngine::useDevice(std::move(dev));
        writeLibrary();
        stage = platform::Stage::create(1280, 720);
        root = std::make_shared<platform::MovieClip>();
        stage->addChild(root);
        platform::Lib::setCurrent(root);
    }

    void TearDown() override {
        stopGame();
        platform::Lib::setCurrent(nullptr);
        platform::AudioEngine::shutdown();
        platform::MainThread::runPending();
        platform::resetStatics();
    }

    // Fresh engine statics and save registry, as at a program's start.
    void resetWorld() {
        kite::resetStatics();
        kite::KtG::log->setSink([this](const std::string& message, const kite::LogStyle&) { logged.push_back(message); });
    }

    void writeLibrary() {
        sound_test::writeBytes(tmp / "lib/tone.ogg", media_test::encodeOgg(kRate, 2, kRate / 2));
        sound_test::writeBytes(tmp / "lib/song.ogg", media_test::encodeOgg(kRate, 2, kRate));
        const std::string kite = std::string(QB_SOURCE_DIR) + "/assets/kite/sounds/";
        std::ofstream(tmp / "lib/manifest.json") << R"({"name": "default", "rootPath": "", "assets": [
            {"id": "assets/sounds/tone.ogg", "path": ")" << (tmp / "lib/tone.ogg").string() << R"(", "type": "SOUND"},
            {"id": "assets/music/song.ogg", "path": ")" << (tmp / "lib/song.ogg").string() << R"(", "type": "MUSIC"},
            {"id": "kite/sounds/beep.ogg", "path": ")" << kite << R"(beep.ogg", "type": "SOUND"},
            {"id": "kite/sounds/kite.ogg", "path": ")" << kite << R"(kite.ogg", "type": "SOUND"}
        ]})";
        platform::Assets::registerLibrary("default",
                                          platform::AssetLibrary::fromManifestFile((tmp / "lib/manifest.json").string()));
    }

    void startGame() {
        game = kite::KtGame::create(1280, 720, 60, 60, true, false);
        game->getTimer = [this] { return now; };
        root->addChild(game);
    }

    void stopGame() {
        if (game && game->parent()) root->removeChild(game.get());
        game = nullptr;
        kite::resetStatics();
    }

    // One frame of `ms` game time: one engine step at 17 ms.
    void frame(int64_t ms = 17) {
        now += ms;
        platform::Event e(platform::Event::ENTER_FRAME);
        stage->dispatchEvent(e);
    }
    // Audio time only, then the main thread's queued events.
    void advanceAudio(double ms) {
        device->advance(ms);
        platform::MainThread::runPending();
    }
    // Audio time, its events, then one engine step.
    void tick(double audioMs) {
        advanceAudio(audioMs);
        frame();
    }

    void keyEvent(bool down, int keyCode) {
        platform::KeyboardEvent e(down ? platform::KeyboardEvent::KEY_DOWN : platform::KeyboardEvent::KEY_UP);
        e.keyCode = keyCode;
        stage->dispatchEvent(e);
    }
    // Pressed in one frame, released before the next.
    void tap(int keyCode) {
        keyEvent(true, keyCode);
        frame();
        keyEvent(false, keyCode);
    }

    // The last mixed frame, as fractions of full scale.
    std::pair<double, double> lastFrame() const {
        const auto& mix = device->lastMix();
        if (mix.size() < 2) return {0, 0};
        return {mix[mix.size() - 2] / 32767.0, mix[mix.size() - 1] / 32767.0};
    }
    int voices() const { return platform::AudioEngine::mixer().voiceCount(); }
};

} // namespace sound_test
