// Runs the bunnymark example with scripted SDL input and reads its exit lines.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

const std::string kBinary = std::string(QB_BINARY_DIR) + "/bin/bunnymark";

struct RunResult {
    int status = -1;
    std::string out;
};

RunResult runBunnymark(const std::string& args) {
    const std::string cmd = "cd '" + std::string(QB_BINARY_DIR) + "/bin' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                            "QUORLET_NO_MESSAGE_BOX=1 '" + kBinary + "' " + args + " 2>/dev/null";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    r.status = pclose(p);
    return r;
}

struct Case {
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

INSTANTIATE_TEST_SUITE_P(Input, BunnymarkExampleTest,
                         ::testing::Values(Case{"--click 640,360@5", "bunnies=105 paused=0\n"},
                                           Case{"--click 10,10@5 --click 1200,700@9", "bunnies=205 paused=0\n"},
                                           Case{"--key P@5", "bunnies=5 paused=1\n"},
                                           Case{"--key P@5 --key P@9", "bunnies=5 paused=0\n"},
                                           Case{"--key P@5 --click 100,100@9", "bunnies=105 paused=1\n"}));

TEST(BunnymarkExample, WithoutInputPrintsOneLine) {
    if (!std::filesystem::exists(kBinary)) GTEST_SKIP() << "bunnymark is not built";
    const RunResult r = runBunnymark("--count 50 --frames 3 --width 640 --height 360");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.rfind("kite-bunnymark count=50 frames=3 fps=", 0), 0u) << r.out;
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
}

TEST(BunnymarkExample, RefusesBadOptions) {
    if (!std::filesystem::exists(kBinary)) GTEST_SKIP() << "bunnymark is not built";
    for (const char* args : {"--count -3", "--frames 0", "--click 5@2", "--key Q@1", "--width"})
        EXPECT_NE(runBunnymark(args).status, 0) << args;
}

} // namespace
