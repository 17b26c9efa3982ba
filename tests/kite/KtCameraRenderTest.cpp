#include "kite/KtCamera.h"
#include "kite/graphics/tile/KtDrawBaseItem.h"
#include "support/CameraScene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

using testing_support::CameraScene;
using testing_support::SceneDraw;
using testing_support::SceneImage;

namespace {

// 2 x 2 blocks of four colours, some translucent, in 8 x 8 tiles, so that
// halving and doubling sample the same colours on both paths.
SceneImage sheet() {
    SceneImage image;
    image.key = "sheet";
    image.width = 32;
    image.height = 16;
    image.tileWidth = 8;
    image.tileHeight = 8;
    image.pixel = [](int x, int y) -> std::uint32_t {
        static const std::uint32_t colours[] = {0xFFE04030, 0xFF30C050, 0xC02050E0, 0xFFF0E0A0, 0x80FFFFFF};
        int tile = (x / 8) + 4 * (y / 8);
        int block = ((x % 8) / 2 + (y % 8) / 2 + tile) % 5;
        return colours[block];
    };
    return image;
}

SceneImage bar() {
    SceneImage image;
    image.key = "bar";
    image.width = 24;
    image.height = 6;
    image.tileWidth = 24;
    image.tileHeight = 6;
    image.pixel = [](int x, int) -> std::uint32_t { return x < 12 ? 0xFFFFFFFF : 0xFF4080C0; };
    return image;
}

SceneDraw at(const std::string& image, int frame, double x, double y) {
    SceneDraw d;
    d.image = image;
    d.frame = frame;
    d.x = x;
    d.y = y;
    return d;
}

std::vector<SceneDraw> rowOfTiles(double y) {
    std::vector<SceneDraw> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(at("sheet", i, 4 + i * 18, y));
    return draws;
}

CameraScene baseScene(const std::string& name) {
    CameraScene scene;
    scene.name = name;
    scene.bgColor = 0xFF203040;
    scene.images = {sheet(), bar()};
    scene.draws = rowOfTiles(6);
    scene.draws.push_back(at("bar", 0, 30, 100));
    return scene;
}

std::vector<CameraScene> scenes() {
    std::vector<CameraScene> all;
    all.push_back(baseScene("plain"));

    CameraScene scrolled = baseScene("scroll");
    scrolled.scrollX = 14;
    scrolled.scrollY = -10;
    SceneDraw half = at("sheet", 3, 60, 60);
    half.scrollFactor = 0.5;
    scrolled.draws.push_back(half);
    all.push_back(scrolled);

    CameraScene zoomIn = baseScene("zoomIn");
    zoomIn.zoom = 2;
    SceneDraw big = at("sheet", 5, 50, 40);
    big.scaleX = 2;
    big.scaleY = 2;
    zoomIn.draws.push_back(big);
    all.push_back(zoomIn);

    CameraScene zoomOut = baseScene("zoomOut");
    zoomOut.zoom = 0.5;
    zoomOut.draws.push_back(at("bar", 0, 200, 150));
    zoomOut.draws.push_back(at("sheet", 6, -60, -40));
    all.push_back(zoomOut);

    CameraScene turned = baseScene("rotationAndFlips");
    for (int i = 0; i < 4; ++i) {
        SceneDraw d = at("sheet", i, 20 + i * 30, 40);
        d.angle = 90 * i;
        d.originX = 4;
        d.originY = 4;
        turned.draws.push_back(d);
    }
    SceneDraw fx = at("sheet", 1, 20, 70);
    fx.flipX = true;
    SceneDraw fy = at("sheet", 2, 50, 70);
    fy.flipY = true;
    SceneDraw both = at("bar", 0, 80, 70);
    both.flipX = true;
    both.flipY = true;
    both.scaleX = 2;
    SceneDraw slanted = at("bar", 0, 60, 90);
    slanted.angle = 30;
    turned.draws.insert(turned.draws.end(), {fx, fy, both, slanted});
    all.push_back(turned);

    CameraScene tinted = baseScene("tintAndAlpha");
    SceneDraw red = at("sheet", 0, 20, 40);
    red.transform = platform::ColorTransform(1, 0.25, 0.25, 1);
    SceneDraw faded = at("sheet", 1, 40, 40);
    faded.transform = platform::ColorTransform(1, 1, 1, 0.5);
    SceneDraw offset = at("bar", 0, 60, 40);
    offset.transform = platform::ColorTransform(0.5, 0.5, 0.5, 0.75, 60, 0, 0, 0);
    SceneDraw scaledTint = at("sheet", 2, 100, 40);
    scaledTint.scaleX = 2;
    scaledTint.transform = platform::ColorTransform(0.5, 1, 0.5, 0.8);
    tinted.draws.insert(tinted.draws.end(), {red, faded, offset, scaledTint});
    all.push_back(tinted);

    CameraScene blended = baseScene("blend");
    const platform::BlendMode modes[] = {platform::BlendMode::ADD, platform::BlendMode::MULTIPLY,
                                         platform::BlendMode::SCREEN, platform::BlendMode::NORMAL};
    for (int i = 0; i < 4; ++i) {
        SceneDraw d = at("sheet", i, 10 + i * 36, 12);
        d.blend = modes[i];
        d.scaleX = d.scaleY = 2;
        blended.draws.push_back(d);
    }
    all.push_back(blended);

    CameraScene clearColour = baseScene("translucentBackground");
    clearColour.bgColor = 0x80FF8000;
    all.push_back(clearColour);

    // The camera's tint reaches the quads only through the batch shader,
    // which leaves the canvas's colour alone; the background agrees.
    CameraScene tintedCamera = baseScene("cameraColour");
    tintedCamera.cameraColor = 0xFF80FF40;
    tintedCamera.draws.clear();
    all.push_back(tintedCamera);

    CameraScene flash = baseScene("flash");
    flash.steps = 20;
    flash.setUp = [](kite::KtCamera& camera) { camera.flash(0xFFFFFFFF, 1); };
    all.push_back(flash);

    CameraScene fade = baseScene("fade");
    fade.steps = 30;
    fade.setUp = [](kite::KtCamera& camera) { camera.fade(0x00FF0000, 1); }; // no alpha: drawn as opaque
    all.push_back(fade);
    return all;
}

// Kept beside the test binary when frames disagree, to look at.
void savePng(const platform::BitmapData& frame, const std::string& file) {
    auto bytes = frame.encode(frame.rect());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

class CameraRenderAgreementTest : public ::testing::TestWithParam<CameraScene> {};

std::string sceneName(const ::testing::TestParamInfo<CameraScene>& info) { return info.param.name; }

} // namespace

namespace testing_support {
void PrintTo(const CameraScene& scene, std::ostream* os) { *os << scene.name; }
} // namespace testing_support

// The same draws through the quad path (read back from OpenGL) and through
// the blit path (read back from the CPU renderer) give the same frame.
TEST_P(CameraRenderAgreementTest, QuadsAndBlittingGiveTheSameFrame) {
    const CameraScene& scene = GetParam();
    std::string why;
    testing_support::SceneStats quadStats, blitStats;
    auto quads = testing_support::renderCameraScene(scene, "opengl", &why, &quadStats);
    if (!quads) GTEST_SKIP() << "no OpenGL: " << why;
    auto blitted = testing_support::renderCameraScene(scene, "software", nullptr, &blitStats);
    ASSERT_TRUE(blitted);
    EXPECT_TRUE(quadStats.drewWithQuads);
    EXPECT_FALSE(blitStats.drewWithQuads);
    if (!scene.draws.empty()) {
        EXPECT_GT(quadStats.drawCalls, 0);
    }
    // Runs of draws that share graphic, colour use, blend and smoothing are one batch each.
    const std::map<std::string, int> batches = {{"plain", 2}, {"tintAndAlpha", 6}, {"blend", 6}};
    if (auto it = batches.find(scene.name); it != batches.end()) {
        EXPECT_EQ(quadStats.drawCalls, it->second);
    }
    ASSERT_EQ(quads->width(), scene.width);
    ASSERT_EQ(blitted->width(), scene.width);
    const int total = scene.width * scene.height;
    const int differing = testing_support::countDifferingPixels(*quads, *blitted, 3);
    // Only the edges of the slanted bar may sample differently.
    EXPECT_LE(differing, total / 200) << differing << " pixels differ";
    if (differing > total / 200 || std::getenv("QB_KEEP_FRAMES")) {
        savePng(*quads, scene.name + "-quads.png");
        savePng(*blitted, scene.name + "-blit.png");
    }
    // The draws really reached the frame: without them it looks different.
    if (scene.draws.empty()) return;
    CameraScene empty = scene;
    empty.draws.clear();
    auto background = testing_support::renderCameraScene(empty, "software");
    EXPECT_GT(testing_support::countDifferingPixels(*blitted, *background, 8), total / 100);
}

INSTANTIATE_TEST_SUITE_P(Scenes, CameraRenderAgreementTest, ::testing::ValuesIn(scenes()), sceneName);
