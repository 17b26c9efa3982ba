// The message box of a second copy of the game, on a small screen (1366 x
// 768) under a window manager, with a long save folder: its text is wrapped,
// so the whole box is on the screen and no wider than 1024 pixels. The
// screen is kept as an artefact.

#include "game/save/FolderLock.h"
#include "platform/display/BitmapData.h"
#include "support/Artefacts.h"
#include "support/ChildProcess.h"
#include "support/OffscreenGame.h"
#include "support/ProcessReport.h"
#include "support/TempDir.h"
#include "support/TimeScale.h"
#include "support/XClient.h"
#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

using testing_support::ChildProcess;
using testing_support::kGenerousMs;
using testing_support::XClient;
using testing_support::XDisplay;

// Pixels of a part of the picture that stand out from the part's top-left
// pixel, the box's background: its text (whatever colours the box takes).
int textPixels(const platform::BitmapData& image, int x0, int y0, int x1, int y1) {
    x0 = std::max(0, x0), y0 = std::max(0, y0);
    x1 = std::min(image.width(), x1), y1 = std::min(image.height(), y1);
    if (x0 >= x1 || y0 >= y1) return 0;
    const std::uint32_t background = image.getPixel32(x0, y0);
    auto channel = [](std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); };
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = image.getPixel32(x, y);
            int distance = 0;
            for (int shift : {16, 8, 0}) distance += std::abs(channel(p, shift) - channel(background, shift));
            if (distance > 90) ++n;
        }
    return n;
}

TEST(MessageBoxTest, TheAlreadyRunningBoxFitsASmallScreen) {
    XDisplay x(1366, 768, XDisplay::WithWindowManager);
    if (!x.available()) GTEST_SKIP() << x.whyUnavailable();
    testing_support::TempDir root;
    const fs::path home = root / "saves-of-alexandra-konstantinopoulou-on-the-laptop";
    const std::string folder = (home / "Velmora" / "QuorletBrindory").string() + "/";
    // Another copy holds the folder.
    auto held = save::FolderLock::take(folder);
    ASSERT_TRUE(held);

    ChildProcess second(testing_support::gameProgram(), {},
                        {{"DISPLAY", x.name()},
                         {"SDL_VIDEODRIVER", "x11"},
                         {"SDL_AUDIODRIVER", "dummy"},
                         {"QUORLET_NO_MESSAGE_BOX", std::nullopt},
                         {"XDG_DATA_HOME", home.string()}});
    ASSERT_TRUE(second.started());
    XClient other(x.name());
    ASSERT_TRUE(other.connected());
    const unsigned long box = other.waitForWindow("Error", kGenerousMs);
    ASSERT_NE(box, 0u) << "no message box; the program " << (second.running() ? "runs" : "has ended") << ": "
                       << second.err() << testing_support::processReport(second.pid(), x.name());

    XClient::Geometry g;
    ASSERT_TRUE(other.geometry(box, g));
    const std::pair<int, int> topLeft = other.screenPoint(box, 0, 0);
    const std::pair<int, int> bottomRight = other.screenPoint(box, g.width, g.height);
    const int left = topLeft.first, top = topLeft.second, right = bottomRight.first, bottom = bottomRight.second;
    // The screen once the box shows its text, kept whatever it shows.
    platform::BitmapDataPtr screen;
    const bool drawn = testing_support::waitUntil(
        [&] {
            screen = other.image(other.root());
            return screen && textPixels(*screen, left, top, right, bottom) > 200;
        },
        std::chrono::milliseconds(kGenerousMs), std::chrono::milliseconds(50));
    ASSERT_TRUE(screen);
    testing_support::saveFrame(*screen, testing_support::artefactPath("message-box-1366x768.png").string());
    EXPECT_TRUE(drawn) << "the box shows no text";

    EXPECT_LE(g.width, 1024) << "the box is " << g.width << " pixels wide";
    EXPECT_GE(left, 0);
    EXPECT_GE(top, 0);
    EXPECT_LE(right, 1366);
    EXPECT_LE(bottom, 768);
    // Text along its right edge would be text cut off.
    EXPECT_EQ(textPixels(*screen, right - 4, top, right, bottom), 0);

    other.requestClose(box);
    const bool ended = testing_support::waitUntil([&] { return !second.running(); }, std::chrono::milliseconds(kGenerousMs));
    ASSERT_TRUE(ended) << "the box was closed; the program runs: " << second.err()
                       << testing_support::processReport(second.pid(), x.name());
    EXPECT_EQ(second.wait(kGenerousMs), 1) << second.err();
    // stderr has the text as it is: one line, the folder in it.
    const auto error = second.err().find("Error: ");
    ASSERT_NE(error, std::string::npos) << second.err();
    const std::string line = second.err().substr(error, second.err().find('\n', error) - error);
    EXPECT_NE(line.find(folder), std::string::npos) << second.err();
    EXPECT_GT(line.size(), 100u) << line;
}

} // namespace
