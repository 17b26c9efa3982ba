/*
 * Checks how a window of a wanted size is placed in a screen's usable area. fitOnScreen shrinks
 * the size only when it and the window manager's frame do not fit together, keeps its shape, and
 * centres window and frame as one; whollyInside tells whether both lie within an area. Rectangles
 * describe the window without its frame, so a window at the area's corner starts at the frame's
 * left and top widths, not at zero.
 */
#include "platform/app/WindowFit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

using namespace platform;

namespace {

// openbox's frame in its default theme: a title bar, a grip at the bottom.
constexpr WindowFrame kOpenbox{20, 1, 5, 1};
constexpr WindowFrame kNoFrame{};

struct FitCase {
    const char* name;
    int width, height;
    ScreenRect usable;
    WindowFrame frame;
    ScreenRect expected;
};

// GoogleTest finds this by argument lookup and prints the name in failures instead of the struct's
// raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class WindowFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFitTest, TheWindowAndItsFrameLieWhollyInTheUsableArea) {
    const FitCase& c = GetParam();
    const ScreenRect fit = fitOnScreen(c.width, c.height, c.usable, c.frame);
    EXPECT_EQ(fit.width, c.expected.width);
    EXPECT_EQ(fit.height, c.expected.height);
    EXPECT_EQ(fit.x, c.expected.x);
    EXPECT_EQ(fit.y, c.expected.y);
    EXPECT_TRUE(whollyInside(fit, c.frame, c.usable));
    // The shape kept: rounded down on one side only, by less than a pixel.
    const long long across = static_cast<long long>(fit.width) * c.height;
    const long long down = static_cast<long long>(fit.height) * c.width;
    // Rounding one side down loses under a pixel, which the cross product multiplies by the other
    // wanted side. For 1022 x 574 from 1280 x 720 the difference is 735840 - 734720 = 1120, below
    // 1280.
    EXPECT_LT(std::llabs(across - down), std::max(c.width, c.height)) << fit.width << " x " << fit.height;
    // The largest: a side meets the area with its frame.
    if (fit.width != c.width) {
        // Asked only of a shrunk window, as one that kept its size may have room on all sides.
        EXPECT_TRUE(fit.width + c.frame.left + c.frame.right == c.usable.width ||
                    fit.height + c.frame.top + c.frame.bottom == c.usable.height);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowFitTest,
    ::testing::Values(
        FitCase{"ALargeScreenKeepsTheSize", 1280, 720, {0, 0, 1920, 1080}, kOpenbox, {320, 187, 1280, 720}},
        FitCase{"ALaptopScreenKeepsTheSize", 1280, 720, {0, 0, 1366, 768}, kOpenbox, {43, 31, 1280, 720}},
        FitCase{"ExactlyTheAreaWithoutAFrame", 1280, 720, {0, 0, 1280, 720}, kNoFrame, {0, 0, 1280, 720}},
        FitCase{"TheWidthBindsWithAFrame", 1280, 720, {0, 0, 1024, 768}, kOpenbox, {1, 104, 1022, 574}},
        FitCase{"TheWidthBindsWithoutAFrame", 1280, 720, {0, 0, 1024, 768}, kNoFrame, {0, 96, 1024, 576}},
        FitCase{"OnlyTheFrameDoesNotFit", 1280, 720, {0, 0, 1280, 800}, kOpenbox, {1, 48, 1278, 718}},
        FitCase{"TheHeightBinds", 1280, 720, {0, 0, 1600, 600}, kOpenbox, {289, 20, 1022, 575}},
        FitCase{"APanelTakesTheTopOfTheScreen", 1280, 720, {0, 30, 1024, 738}, kOpenbox, {1, 119, 1022, 574}},
        FitCase{"ASecondDisplayToTheRight", 1280, 720, {1920, 0, 1024, 768}, kOpenbox, {1921, 104, 1022, 574}},
        FitCase{"AnOddShape", 1000, 333, {0, 0, 640, 480}, kNoFrame, {0, 133, 640, 213}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// A frame that leaves no room leaves the size alone rather than make it
// nothing.
TEST(WindowFitEdgeTest, AFrameThatLeavesNoRoomKeepsTheSize) {
    // The frame needs 45 pixels of height and the area has 30, so the room would be negative. Only
    // the size is checked, not the position.
    const ScreenRect fit = fitOnScreen(1280, 720, {0, 0, 30, 30}, {40, 1, 5, 1});
    EXPECT_EQ(fit.width, 1280);
    EXPECT_EQ(fit.height, 720);
}

struct InsideCase {
    const char* name;
    ScreenRect window;
    bool inside;
};

void PrintTo(const InsideCase& c, std::ostream* os) { *os << c.name; }

class WindowInsideTest : public ::testing::TestWithParam<InsideCase> {};

// The frame counts: a window inside the area whose title bar is not is not
// wholly on the screen.
TEST_P(WindowInsideTest, CountsTheFrame) {
    EXPECT_EQ(whollyInside(GetParam().window, kOpenbox, {0, 0, 1024, 768}), GetParam().inside);
}

// Touching the edge counts as inside: 20 + 743 + 5 is exactly 768, and one more pixel of height is
// out. Each of the next four cases crosses a single edge by one pixel.
INSTANTIATE_TEST_SUITE_P(
    Places, WindowInsideTest,
    ::testing::Values(InsideCase{"FrameAtTheCorner", {1, 20, 1022, 743}, true},
                      InsideCase{"TitleBarAboveTheTop", {1, 19, 1022, 574}, false},
                      InsideCase{"LeftBorderOffTheScreen", {0, 20, 1022, 574}, false},
                      InsideCase{"RightBorderOffTheScreen", {2, 20, 1022, 574}, false},
                      InsideCase{"BottomGripOffTheScreen", {1, 20, 1022, 744}, false},
                      InsideCase{"CentredByOpenboxTooWide", {-127, 44, 1280, 720}, false}),
    [](const ::testing::TestParamInfo<InsideCase>& info) { return std::string(info.param.name); });

} // namespace
