#pragma once

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/KtStatics.h"
#include "kite/util/_KtSave/KtSharedObject.h"
#include "platform/app/AssetLibrary.h"
#include "platform/app/Assets.h"
#include "platform/display/SharedObject.h"
#include "platform/media/AudioEngine.h"
#include "platform/media/ClockedAudioDevice.h"
#include "platform/text/Font.h"
#include "support/TempDir.h"

#include <memory>
#include <optional>
#include <string>

namespace splash_test {

// What a game needs around it in these tests, made fresh and put back: the
// engine's statics, a save folder in a temp dir, a silent audio device
// driven by hand and the shipped asset manifest (tests run in the binary
// folder, beside it).
class SplashTestWorld {
public:
    SplashTestWorld() {
        kite::initStatics();
        oldEnv_ = platform::SharedObject::environment();
        auto& env = platform::SharedObject::environment();
        env.storageDirectory = [this] { return tmp_.str() + "/Velmora/QuorletBrindory/"; };
        env.meta = [](const std::string& key) -> std::optional<std::string> {
            if (key == "company") return std::string("Velmora");
            if (key == "file") return std::string("QuorletBrindory");
            return std::nullopt;
        };
        env.addExitListener = nullptr;
        kite::KtSharedObject::resetRegistry();
        platform::AudioEngine::useDevice(std::make_unique<platform::ManualAudioDevice>(44100));
        platform::Assets::reset();
        platform::Assets::registerLibrary("default",
                                          platform::AssetLibrary::fromManifestFile("manifest/default.json"));
    }
    ~SplashTestWorld() {
        kite::KtObject::defaultPixelPerfectPosition = false;
        kite::KtG::game = nullptr;
        kite::KtG::camera = nullptr;
        kite::KtCamera::_defaultCameras = nullptr;
        platform::AudioEngine::shutdown();
        platform::Assets::reset();
        platform::Font::clearRegistered();
        kite::KtSharedObject::resetRegistry();
        platform::SharedObject::environment() = oldEnv_;
    }
    SplashTestWorld(const SplashTestWorld&) = delete;
    SplashTestWorld& operator=(const SplashTestWorld&) = delete;

private:
    testing_support::TempDir tmp_;
    platform::SharedObject::Environment oldEnv_;
};

} // namespace splash_test
