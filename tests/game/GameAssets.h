/*
 * Gives tests on the game's images a fixture that loads the asset library once per suite and
 * shares it among the suite's tests, and small functions that split a 32-bit ARGB pixel into its
 * channels.
 */
#pragma once

#include "platform/app/AssetLibrary.h"
#include "platform/app/Assets.h"
#include "platform/app/PlatformStatics.h"
#include "platform/app/System.h"
#include "platform/display/BitmapData.h"
#include "platform/text/Font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace game_assets {

constexpr int kGameW = 1920, kGameH = 1080;

// The shipped manifest, loaded as the program loads it: the library
// "default" from <program folder>/manifest/default.json. Tests run in the
// binary folder, beside the links to assets/ and manifest/.
class GameAssetsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        platform::resetStatics();
        platform::Font::setDefaultFontPath(platform::System::applicationDirectory() + "assets/fonts/DejaVuSans.ttf");
        // The path has to be entered under "default" before loadLibrary asks for that name.
        platform::Assets::libraryPaths()["default"] = platform::System::applicationDirectory() + "manifest/default.json";
        library() = platform::Assets::loadLibrary("default");
    }
    static void TearDownTestSuite() {
        library().reset();
        platform::resetStatics();
    }
    static platform::AssetLibraryPtr& library() {
        static platform::AssetLibraryPtr lib;
        return lib;
    }
    // A missing image is reported with its key but does not stop the test, so the caller can get a
    // null pointer back.
    static platform::BitmapDataPtr image(const std::string& key) {
        auto bmp = platform::Assets::getBitmapData(key);
        EXPECT_TRUE(bmp) << key;
        return bmp;
    }
};

// For 0x80FF4020 the four functions give 0x80, 0xFF, 0x40 and 0x20.
inline std::uint32_t alphaOf(std::uint32_t argb) { return argb >> 24; }
inline std::uint32_t red(std::uint32_t argb) { return (argb >> 16) & 0xFF; }
inline std::uint32_t green(std::uint32_t argb) { return (argb >> 8) & 0xFF; }
inline std::uint32_t blue(std::uint32_t argb) { return argb & 0xFF; }

} // namespace game_assets
