// Runs the bunnymark example with scripted SDL input and reads its exit lines
// and its last frame.

#include "../../../bench/peers/bunnies.h"
#include "support/Artefacts.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// QB_BINARY_DIR is a macro supplied by the build; the tests below skip when nothing exists at this
// path.
const std::string kBinary = std::string(QB_BINARY_DIR) + "/bin/bunnymark";

// The status stays -1 when the process can't be started; otherwise it's the raw value from
// pclose(), where 0 means a normal exit with code 0.
struct RunResult {
    int status = -1;
    std::string out;
};

// Runs the program through the shell from its own folder, without a window or sound device. The
// args are pasted in unquoted so that they split into words, which means a path inside them needs
// its own quotes. Standard error is discarded, leaving just standard output to compare.
RunResult runBunnymark(const std::string& args) {
    const std::string cmd = "cd '" + std::string(QB_BINARY_DIR) + "/bin' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                            "QUORLET_NO_MESSAGE_BOX=1 '" + kBinary + "' " + args + " 2>/dev/null";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    // fgets() takes up to 511 characters at a time, so a longer line arrives in pieces that are
    // joined again in out. Reading goes on to the end of the output before pclose() waits for the
    // exit.
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    r.status = pclose(p);
    return r;
}

// The name becomes part of the gtest name, so it must be unique in the list and made of letters,
// digits or underscores.
struct Case {
    const char* name;
    const char* args;
    const char* expected;
};

class BunnymarkExampleTest : public ::testing::TestWithParam<Case> {};

TEST_P(BunnymarkExampleTest, ClicksAddBunniesAndPTogglesThePause) {
    if (!std::filesystem::exists(kBinary)) GTEST_SKIP() << "bunnymark is not built";
    const Case& c = GetParam();
    const RunResult r = runBunnymark(std::string("--count 5 --frames 14 ") + c.args);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("kite-bunnymark count=5 frames=14 fps="), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
}

// The program starts with 5 bunnies and a click adds 100, so one click ends at 105 and two at 205.
// P flips the pause, so pressing it twice ends at paused=0. The last case shows that clicks still
// add bunnies during a pause.
INSTANTIATE_TEST_SUITE_P(Input, BunnymarkExampleTest,
                         ::testing::Values(Case{"OneClick", "--click 640,360@5", "bunnies=105 paused=0\n"},
                                           Case{"TwoClicks", "--click 10,10@5 --click 1200,700@9",
                                                "bunnies=205 paused=0\n"},
                                           Case{"Pause", "--key P@5", "bunnies=5 paused=1\n"},
                                           Case{"PauseAndResume", "--key P@5 --key P@9", "bunnies=5 paused=0\n"},
                                           Case{"ClickWhilePaused", "--key P@5 --click 100,100@9",
                                                "bunnies=105 paused=1\n"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(BunnymarkExample, WithoutInputPrintsOneLine) {
    if (!std::filesystem::exists(kBinary)) GTEST_SKIP() << "bunnymark is not built";
    const RunResult r = runBunnymark("--count 50 --frames 3 --width 640 --height 360");
    ASSERT_EQ(r.status, 0) << r.out;
    // Searching backwards from position 0 can match just at the start, which makes this a prefix
    // test. It also rules out empty output, for which the newline check below would hold.
    EXPECT_EQ(r.out.rfind("kite-bunnymark count=50 frames=3 fps=", 0), 0u) << r.out;
    // The first newline must be the last character, so there is exactly one line and it's
    // terminated.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
}

// The frame shows every bunny where the shared world has moved it: the
// middle of its white body is white, and the black between them is not
// (but for the engine's cursor, at the top left corner without a motion).
TEST(BunnymarkExample, TheLastFrameShowsTheBunnies) {
    if (!std::filesystem::exists(kBinary)) GTEST_SKIP() << "bunnymark is not built";
    constexpr int kCount = 50, kFrames = 4;
    const auto shot = testing_support::artefactPath("bunnymark.png");
    // A picture left by an earlier run would otherwise be read if this run failed to write one.
    std::filesystem::remove(shot);
    const RunResult r = runBunnymark("--count " + std::to_string(kCount) + " --frames " + std::to_string(kFrames) +
                                     " --width 1280 --height 720 --screenshot '" + shot.string() + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    platform::BitmapDataPtr frame = testing_support::readPngFile(shot);
    ASSERT_TRUE(frame) << shot;
    ASSERT_EQ(frame->width(), 1280);
    ASSERT_EQ(frame->height(), 720);

    // One step per frame, then the draw.
    bunnies::World world;
    // The test repeats the simulation in its own process. Count and number of steps must match the
    // arguments given to the program, or the expected positions drift away from the picture.
    world.add(kCount);
    for (int i = 0; i < kFrames; ++i) world.step();
    // A bunny counts as seen if the pixel 13 right and 29 down from its position is within 15 of
    // white per channel (0xFF - 0xF0). At least 45 of the 50 must be seen.
    int shown = 0;
    for (const bunnies::Bunny& b : world.bunnies)
        if (testing_support::nearRgb(frame->getPixel32(int(b.x) + 13, int(b.y) + 29), 0xFFFFFFu, 0xFF - 0xF0)) ++shown;
    // Another bunny's eye or outline may cover a body here and there.
    EXPECT_GE(shown, kCount * 9 / 10) << shown << " of " << kCount << " bunnies seen; frame in " << shot;

    int white = 0, background = 0;
    for (int y = 0; y < 720; y += 4)
        for (int x = 0; x < 1280; x += 4) {
            // Starts out true in the top left 32 x 32 pixels to leave out the cursor. The loop
            // then adds each bunny's box, widened by one pixel so that edges drawn at fractional
            // positions don't count as background.
            bool covered = x < 32 && y < 32;
            for (const bunnies::Bunny& b : world.bunnies)
                covered |= x >= b.x - 1 && x <= b.x + bunnies::kBunnyW + 1 && y >= b.y - 1 &&
                           y <= b.y + bunnies::kBunnyH + 1;
            if (covered) continue;
            ++background;
            if (testing_support::nearRgb(frame->getPixel32(x, y), 0xFFFFFFu, 0xFF - 0xF0)) ++white;
        }
    // Without this, a world that covered all sampled points would pass with nothing checked.
    EXPECT_GT(background, 0);
    EXPECT_EQ(white, 0) << "white found away from every bunny; frame in " << shot;
}

TEST(BunnymarkExample, RefusesBadOptions) {
    if (!std::filesystem::exists(kBinary)) GTEST_SKIP() << "bunnymark is not built";
    // In order: a negative count, no frames, a click without a second coordinate, a key other than
    // P, and an option whose value is absent.
    for (const char* args : {"--count -3", "--frames 0", "--click 5@2", "--key Q@1", "--width"})
        EXPECT_NE(runBunnymark(args).status, 0) << args;
}

} // namespace
