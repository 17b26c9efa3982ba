#pragma once

#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtStatics.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/text/KtText.h"
#include "platform/app/AssetLibrary.h"
#include "platform/app/Assets.h"
#include "platform/app/PlatformStatics.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Matrix.h"
#include "platform/text/Font.h"
#include "support/CameraScene.h"
#include "support/Statics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace text_test {

inline const std::string kGameFont = "assets/fonts/Schoolbell.ttf";

// Opens the protected state of a text to the tests.
class PeekText : public kite::KtText {
public:
    using KtText::_autoHeight;
    using KtText::_borderColorTransform;
    using KtText::_borderPixels;
    using KtText::_defaultFormat;
    using KtText::_formatRanges;
    using KtText::_hasBorderAlpha;
    using KtText::_regen;
};

// Fresh engine statics drawing by blitting, the shipped asset manifest (so
// the default font and the game's font resolve as in the game), the bundled
// default face and a recording log.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetStatics();
        useBlitting();
        platform::Assets::registerLibrary("default",
                                          platform::AssetLibrary::fromManifestFile("manifest/default.json"));
        platform::Font::setDefaultFontPath(std::string(QB_SOURCE_DIR) + "/assets/fonts/DejaVuSans.ttf");
        kite::KtG::log->setSink([this](const std::string& message, const kite::LogStyle&) { logged.push_back(message); });
    }
    void TearDown() override {
        kite::KtG::bitmap->reset();
        kite::KtG::log->setSink(nullptr);
        useBlitting();
        platform::resetStatics();
    }

    static void useBlitting() {
        kite::KtG::renderTile = false;
        kite::KtG::renderBlit = true;
    }
    static void useQuads() {
        kite::KtG::renderTile = true;
        kite::KtG::renderBlit = false;
    }

    template <class... Args>
    static std::shared_ptr<PeekText> makeText(Args&&... args) {
        return kite::make<PeekText>(std::forward<Args>(args)...);
    }

    std::vector<std::string> logged;
};

// The text's bitmap as it stands, without bringing it up to date.
inline platform::BitmapDataPtr currentBitmap(const kite::KtText& text) {
    return text.get_graphic() ? text.get_graphic()->get_bitmap() : nullptr;
}

// Identifies one state of the bitmap: which bitmap, and its change count.
inline std::pair<const void*, std::uint64_t> bitmapStamp(const kite::KtText& text) {
    auto bitmap = currentBitmap(text);
    return {bitmap.get(), bitmap ? bitmap->version() : 0};
}

// Pixels whose channels differ by more than tolerance (different sizes: all).
inline int differingPixels(const platform::BitmapData& a, const platform::BitmapData& b, int tolerance = 0) {
    return testing_support::countDifferingPixels(a, b, tolerance);
}

// Where ink (alpha above the threshold) lies: [left, right) x [top, bottom).
struct InkBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};

inline InkBox inkBox(const platform::BitmapData& bitmap, std::uint32_t alphaAbove = 128) {
    InkBox box{bitmap.width(), bitmap.height(), 0, 0};
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if ((bitmap.getPixel32(x, y) >> 24) > alphaAbove) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

// Kept beside the test binary, to look at.
inline void savePng(const platform::BitmapData& bitmap, const std::string& file) {
    auto bytes = bitmap.encode(bitmap.rect());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

} // namespace text_test
