/*
 * Checks how scale modes turn a window size into a game size, scale and offset. The fixture gives
 * each test a 1920 x 1080 canvas, and a test then calls onMeasure on a mode and reads the points
 * it filled in. Table-like cases go through expectRow, while the alignment, reset and zero-size
 * cases measure directly.
 */
#include "kite/system/scaleModes/RatioScaleMode.h"

#include "kite/KtG.h"
#include "kite/math/KtPoint.h"
#include "support/Statics.h"

#include <gtest/gtest.h>

using kite::BaseScaleMode;
using kite::KtG;
using kite::RatioScaleMode;

namespace {

struct Row {
    int windowW, windowH;
    double gameW, gameH, scaleX, scaleY, offsetX, offsetY;
};

// A 1920 x 1080 canvas with no game, the engine fresh before and after: a
// measure leaves KtG::width and height behind.
class ScaleModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetStatics();
        KtG::initialWidth = 1920;
        KtG::initialHeight = 1080;
    }
    void TearDown() override {
        testing_support::resetStatics();
    }
};
class RatioScaleModeTest : public ScaleModeTest {};
class BaseScaleModeTest : public ScaleModeTest {};

// Sizes and offsets must match exactly, as they are whole numbers; the scales get a tolerance
// because the table gives them to five decimals.
void expectRow(BaseScaleMode& mode, const Row& r) {
    mode.onMeasure(r.windowW, r.windowH);
    SCOPED_TRACE(std::to_string(r.windowW) + "x" + std::to_string(r.windowH));
    EXPECT_EQ(mode.gameSize->get_x(), r.gameW);
    EXPECT_EQ(mode.gameSize->get_y(), r.gameH);
    EXPECT_NEAR(mode.scale->get_x(), r.scaleX, 5e-5);
    EXPECT_NEAR(mode.scale->get_y(), r.scaleY, 5e-5);
    EXPECT_EQ(mode.offset->get_x(), r.offsetX);
    EXPECT_EQ(mode.offset->get_y(), r.offsetY);
    EXPECT_EQ(mode.deviceSize->get_x(), r.windowW);
    EXPECT_EQ(mode.deviceSize->get_y(), r.windowH);
}

} // namespace

TEST_F(RatioScaleModeTest, FitKeepsTheAspectRatioAndCentres) {
    RatioScaleMode mode;
    // For 1000 x 1000 the height 1000 * 1080 / 1920 = 562.5 drops to 562, so scaleY is 562 / 1080
    // and offsetY (1000 - 562) / 2 = 219. At 1366 x 768 half the spare pixel, 0.5, becomes 1.
    const Row rows[] = {
        {1280, 720, 1280, 720, 0.66667, 0.66667, 0, 0},
        {1920, 1080, 1920, 1080, 1, 1, 0, 0},
        {1000, 1000, 1000, 562, 0.52083, 0.52037, 0, 219},
        {1600, 720, 1280, 720, 0.66667, 0.66667, 160, 0},
        {1366, 768, 1365, 768, 0.71094, 0.71111, 1, 0},
    };
    for (const Row& r : rows) expectRow(mode, r);
}

TEST_F(RatioScaleModeTest, FillScreenOverhangsTheWindow) {
    RatioScaleMode mode(true);
    // The width 1777.78 is cut to 1777, and (1000 - 1777) / 2 = -388.5 becomes -388.
    expectRow(mode, {1000, 1000, 1777, 1000, 1777.0 / 1920, 1000.0 / 1080, -388, 0});
}

TEST_F(BaseScaleModeTest, StretchesOverTheWholeWindow) {
    BaseScaleMode mode;
    expectRow(mode, {1000, 1000, 1000, 1000, 1000.0 / 1920, 1000.0 / 1080, 0, 0});
}

TEST_F(BaseScaleModeTest, AlignmentsPlaceTheCanvas) {
    RatioScaleMode mode;
    mode.horizontalAlign = kite::KtHorizontalAlign::RIGHT;
    mode.verticalAlign = kite::KtVerticalAlign::TOP;
    mode.onMeasure(1600, 720);
    // RIGHT puts all the spare width, 1600 - 1280, on the left.
    EXPECT_EQ(mode.offset->get_x(), 320);
    mode.horizontalAlign = kite::KtHorizontalAlign::LEFT;
    mode.verticalAlign = kite::KtVerticalAlign::BOTTOM;
    mode.onMeasure(1000, 1000);
    EXPECT_EQ(mode.offset->get_x(), 0);
    EXPECT_EQ(mode.offset->get_y(), 438);
}

TEST_F(BaseScaleModeTest, MeasureResetsTheGameSizeFirst) {
    // Values unlike the canvas size, so only a reset by onMeasure can satisfy the checks.
    KtG::width = 5;
    KtG::height = 7;
    RatioScaleMode mode;
    mode.onMeasure(1280, 720);
    EXPECT_EQ(KtG::width, 1920);
    EXPECT_EQ(KtG::height, 1080);
}

TEST_F(BaseScaleModeTest, ZeroSizedWindowIsNoCrash) {
    RatioScaleMode mode;
    mode.onMeasure(0, 0);
    // A NaN from dividing by zero would fail these comparisons too.
    EXPECT_EQ(mode.offset->get_x(), 0);
    EXPECT_EQ(mode.offset->get_y(), 0);
}
