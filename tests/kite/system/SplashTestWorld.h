#pragma once

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/KtStatics.h"
#include "kite/util/_KtSave/KtSharedObject.h"
#include "platform/app/AssetLibrary.h"
#include "platform/app/Assets.h"
#include "platform/app/PlatformStatics.h"
#include "platform/display/SharedObject.h"
#include "platform/media/AudioEngine.h"
#include "platform/media/ClockedAudioDevice.h"
#include "platform/text/Font.h"
#include "support/EngineSaveSandbox.h"
#include "support/Statics.h"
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
        testing_support::resetStatics();
        platform::AudioEngine::useDevice(std::make_unique<platform::ManualAudioDevice>(44100));
        platform::Assets::registerLibrary("default",
                                          platform::AssetLibrary::fromManifestFile("manifest/default.json"));
    }
    ~SplashTestWorld() {
        kite::resetStatics();
        platform::AudioEngine::shutdown();
        platform::resetStatics();
    }
    SplashTestWorld(const SplashTestWorld&) = delete;
    SplashTestWorld& operator=(const SplashTestWorld&) = delete;

private:
    testing_support::EngineSaveSandbox save_{{"Velmora", "QuorletBrindory"}};
};

} // namespace splash_test
