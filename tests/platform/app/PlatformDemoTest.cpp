/*
 * Runs the platform-demo program as a child process, once with each renderer, and compares the
 * screenshots it saves. Each picture is first checked against fixed colours at chosen points, then
 * the two are compared pixel by pixel with a small allowance. A last test checks the exit code for
 * a bad argument. The tests are skipped when the demo has not been built.
 */
#include "platform/display/BitmapData.h"
#include "support/Artefacts.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

using namespace platform;

namespace {

const std::string kDemo = std::string(QB_BINARY_DIR) + "/bin/platform-demo";

// Runs the demo with the renderer chosen ("" = the default) and returns its exit code.
int runDemo(const std::string& renderer, const std::string& screenshot) {
    // Starts from this process's environment without any QUORLET_RENDERER, so a value set by
    // whoever runs the tests cannot decide the renderer.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("QUORLET_RENDERER=", 0) != 0) env.emplace_back(*e);
    if (!renderer.empty()) env.push_back("QUORLET_RENDERER=" + renderer);
    std::vector<std::string> args = {kDemo, "--frames", "3", "--screenshot", screenshot, "--mouse", "300,160"};
    // These hold pointers into the strings of args and env, so neither list may change from here
    // until the child has been started. Both arrays must end with a null pointer.
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, kDemo.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    // A child ended by a signal has no exit code. It gives -1, which cannot be mistaken for a real
    // code, as those run from 0 to 255.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Gives the largest difference found in any of the four 8-bit channels, not their sum: 0xFF102030
// and 0xFF122530 differ by 2 and 5, so the result is 5.
int channelDistance(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift <= 24; shift += 8) {
        int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        worst = std::max(worst, d);
    }
    return worst;
}

struct Probe {
    int x, y;
    std::uint32_t rgb;
    // The largest channel difference allowed; 0 asks for the exact colour.
    int tolerance;
    const char* what;
};

void expectPicture(const BitmapData& frame, const char* renderer) {
    ASSERT_EQ(frame.width(), 640);
    ASSERT_EQ(frame.height(), 400);
    // The points fit the mouse position 300,160 that runDemo passes: the marker is centred there
    // and one of the buttons lies under it. Changing that position means changing these rows as
    // well.
    const Probe probes[] = {
        {600, 380, 0xFAFAFA, 0, "background"},
        {24, 24, 0xECEFF1, 0, "checkerboard, first cell"},
        {32, 24, 0x263238, 0, "checkerboard, second cell"},
        {108, 28, 0xF3E5F5, 0, "scaled bitmap, first cell"},
        {120, 28, 0x6A1B9A, 0, "scaled bitmap, second cell"},
        {230, 45, 0xD32F2F, 0, "rectangle"},
        {320, 52, 0x1976D2, 1, "circle"},
        {21, 160, 0x7F5EFB, 8, "gradient start"},
        {218, 160, 0xFD60E2, 8, "gradient end"},
        {260, 150, 0xFFD600, 0, "button under the mouse"},
        {380, 150, 0x5E35B1, 0, "button away from the mouse"},
        {300, 160, 0xFFFFFF, 0, "marker centre"},
        {295, 160, 0x000000, 0, "marker ring"},
        {30, 250, 0xE53935, 1, "quad 0"},
        {100, 250, 0x43A047, 1, "quad 1"},
        {170, 250, 0x1E88E5, 1, "quad 2"},
        {240, 250, 0xFAC27D, 3, "quad 3, half transparent"},
    };
    // The mask removes alpha, because the expected colours have a zero top byte that would
    // otherwise count as a difference.
    for (const auto& p : probes)
        EXPECT_LE(channelDistance(frame.getPixel32(p.x, p.y) & 0xFFFFFF, p.rgb), p.tolerance)
            << renderer << ": " << p.what << " at " << p.x << "," << p.y << " is " << std::hex
            << frame.getPixel32(p.x, p.y);
}

TEST(PlatformDemoTest, BothRenderersDrawTheSamePicture) {
    if (!std::filesystem::exists(kDemo)) GTEST_SKIP() << "examples are not built";
    // Kept for a look after the run.
    const auto gl = testing_support::artefactPath("platform-demo-opengl.png");
    const auto sw = testing_support::artefactPath("platform-demo-software.png");
    // Removes pictures left by an earlier run, so a demo that writes nothing cannot pass with an
    // old file. A file that is not there is no error.
    std::filesystem::remove(gl);
    std::filesystem::remove(sw);
    const int glCode = runDemo("", gl.string());
    const int swCode = runDemo("software", sw.string());
    ASSERT_EQ(glCode, 0);
    ASSERT_EQ(swCode, 0);
    BitmapDataPtr a = testing_support::readPngFile(gl);
    BitmapDataPtr b = testing_support::readPngFile(sw);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    expectPicture(*a, "opengl");
    expectPicture(*b, "software");
    // The loops below use a's size for both pictures, so the sizes must be equal first.
    ASSERT_EQ(a->width(), b->width());
    ASSERT_EQ(a->height(), b->height());
    std::int64_t off = 0;
    int worst = 0;
    for (int y = 0; y < a->height(); ++y)
        for (int x = 0; x < a->width(); ++x) {
            const int d = channelDistance(a->getPixel32(x, y), b->getPixel32(x, y));
            worst = std::max(worst, d);
            if (d > 2) ++off;
        }
    const std::int64_t total = std::int64_t(a->width()) * a->height();
    // Allows 5 pixels in 1000, worked out in whole numbers: 640 x 400 is 256000 pixels, so up to
    // 1280 may differ by more than 2.
    EXPECT_LE(off * 1000, total * 5) << off << " pixels differ by more than 2 (worst " << worst << ")";
}

TEST(PlatformDemoTest, BadArgumentsGiveUsage) {
    if (!std::filesystem::exists(kDemo)) GTEST_SKIP() << "examples are not built";
    pid_t pid = 0;
    // Named strings, because argv needs writable char pointers that stay valid during the call.
    std::string prog = kDemo, bad = "--frames", zero = "0";
    char* argv[] = {prog.data(), bad.data(), zero.data(), nullptr};
    ASSERT_EQ(posix_spawn(&pid, kDemo.c_str(), nullptr, nullptr, argv, environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(WEXITSTATUS(status), 64);
}

} // namespace
