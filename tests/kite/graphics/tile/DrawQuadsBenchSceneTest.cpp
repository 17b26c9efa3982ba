// The drawQuads benchmark's scene, drawn as the benchmark draws it, read back:
// a benchmark whose batch drew nothing, or drew it all in one place or in one
// colour, would measure the wrong work.
#include "../../../../bench/support/DrawQuadsScene.h"
#include "platform/display/RenderTestSupport.h"
#include "support/Artefacts.h"
#include "support/GLTestContext.h"
#include "support/OffscreenGame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

using namespace platform;
using namespace bench_support;

namespace {

TEST(DrawQuadsBenchSceneTest, TheBatchCoversTheTargetInManyColours) {
    testing_support::GLTestContext context(64, 64);
    if (!context.ok()) GTEST_SKIP() << "no OpenGL: " << context.error();
    context.makeCurrent();

    // The scene as it is measured.
    DrawQuadsScene scene(kDrawQuadsCount);
    OpenGLRenderer renderer(OpenGLRenderer::Target::OFFSCREEN);
    scene.record();
    renderer.render(*scene.stage);
    BitmapDataPtr frame = renderer.readPixels();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width(), kDrawQuadsWidth);
    ASSERT_EQ(frame->height(), kDrawQuadsHeight);
    testing_support::saveFrame(*frame, testing_support::artefactPath("drawquads.png").string());
    EXPECT_FALSE(frameIsBlank(*frame, scene.stage->color()));

    // Placed over the whole target: each cell of an 8 x 4 grid mostly covered
    // (the stage is white, and no quad keeps white: its colour is scaled).
    constexpr int kCols = 8, kRows = 4;
    const int cellW = kDrawQuadsWidth / kCols, cellH = kDrawQuadsHeight / kRows;
    std::set<std::uint32_t> colours;
    long reddish = 0, bluish = 0;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kCols; ++col) {
            long covered = 0;
            for (int y = row * cellH; y < (row + 1) * cellH; ++y)
                for (int x = col * cellW; x < (col + 1) * cellW; ++x) {
                    const std::uint32_t p = frame->getPixel32(x, y);
                    covered += (p & 0xFFFFFF) != scene.stage->color();
                    colours.insert(p);
                    reddish += display_test::channelOf(p, 16) > display_test::channelOf(p, 0) + 64;
                    bluish += display_test::channelOf(p, 0) > display_test::channelOf(p, 16) + 64;
                }
            EXPECT_GT(covered, static_cast<long>(cellW) * cellH / 2) << "cell " << col << ", " << row;
        }
    // Each quad's own colour transform reached its pixels: the white texture
    // came out in many colours, among them both reds and blues.
    const long pixels = static_cast<long>(kDrawQuadsWidth) * kDrawQuadsHeight;
    EXPECT_GT(colours.size(), 10000u);
    EXPECT_GT(reddish, pixels / 100);
    EXPECT_GT(bluish, pixels / 100);
}

} // namespace
