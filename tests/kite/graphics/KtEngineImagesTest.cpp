/*
 * Loads the engine's built-in images by key through the bitmap cache and checks their sizes and a
 * few chosen pixels. The fixture resets the statics and registers the library from the manifest
 * before each test, then empties the cache and resets the platform.
 */
#include "kite/KtG.h"
#include "kite/KtStatics.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "platform/app/AssetLibrary.h"
#include "platform/app/Assets.h"
#include "platform/app/PlatformStatics.h"
#include "support/Statics.h"

#include <gtest/gtest.h>

#include <string>

using namespace kite;

// The built-in images, read through the shipped manifest beside the program
// (tests run in the binary folder), as the game reads them.
class KtEngineImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetStatics();
        // The path is relative, so the working directory decides whether the manifest is found.
        platform::Assets::registerLibrary(
            "default", platform::AssetLibrary::fromManifestFile("manifest/default.json"));
    }
    void TearDown() override {
        KtG::bitmap->reset();
        platform::resetStatics();
    }
};

TEST_F(KtEngineImagesTest, BuiltInImagesLoadUnderTheirKeys) {
    struct Case { const char* id; int w, h; };
    for (Case c : {Case{"kite/images/logo/default.png", 16, 16}, Case{"kite/images/ui/cursor.png", 24, 32},
                   Case{"kite/images/ui/button.png", 80, 60},
                   Case{"kite/images/transitions/diagonal_gradient.png", 318, 128}}) {
        auto g = KtG::bitmap->add(std::string(c.id));
        // A failed load ends the whole test here, because the following lines dereference the
        // graphic.
        ASSERT_TRUE(g) << c.id;
        EXPECT_EQ(g->key, c.id);
        EXPECT_EQ(g->width, c.w) << c.id;
        EXPECT_EQ(g->height, c.h) << c.id;
    }
}

TEST_F(KtEngineImagesTest, CursorTipIsTheTopLeftAndItsCornerIsClear) {
    auto cursor = KtG::bitmap->add(std::string("kite/images/ui/cursor.png"))->get_bitmap();
    // Shifting by 24 leaves the alpha byte. The tip must be more than half opaque, while the far
    // ends of the top row and left column of the 24 x 32 image are fully clear.
    EXPECT_GT(cursor->getPixel32(1, 1) >> 24, 0x80u);
    EXPECT_EQ(cursor->getPixel32(23, 0) >> 24, 0u);
    EXPECT_EQ(cursor->getPixel32(0, 31) >> 24, 0u);
}

TEST_F(KtEngineImagesTest, DiagonalGradientBand) {
    auto g = KtG::bitmap->add(std::string("kite/images/transitions/diagonal_gradient.png"))->get_bitmap();
    // The fade follows x + y: both points with a sum of 255 are opaque white, a sum of 317 leaves
    // alpha 4, and 191 + 127 = 318 reaches 0.
    EXPECT_EQ(g->getPixel32(255, 0), 0xFFFFFFFFu);
    EXPECT_EQ(g->getPixel32(128, 127), 0xFFFFFFFFu);
    EXPECT_EQ(g->getPixel32(191, 127) >> 24, 0u);
    EXPECT_EQ(g->getPixel32(317, 0) >> 24, 4u);
    EXPECT_EQ(g->getPixel32(0, 0), 0xFFFFFFFFu);
}
