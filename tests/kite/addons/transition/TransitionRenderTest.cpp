/*
 * Renders a four-coloured screen part-way through a transition and checks the pixels. Each scene
 * gives a transition record, a direction (in or out), a step count and a check. render() plays it
 * in an offscreen game and returns the last frame. The one parameterised test does this once per
 * context type, "opengl" then "software", compares the two frames and runs the scene's check on
 * both. Expected colours come from mix(), which blends a quarter's colour with the mask's.
 */
#include "kite/addons/transition/KtTransitionableState.h"

#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/addons/AddonTestSupport.h"
#include "kite/addons/transition/GraphicTransTile.h"
#include "kite/math/KtPoint.h"
#include "support/CameraScene.h"
#include "support/OffscreenGame.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using kite::KtTransitionableState;
using kite::TransitionData;
using kite::TransitionDataPtr;
using testing_support::OffscreenGame;

namespace {

// The scenes' sample points and opacities are worked out for this size. 1920 pixels make 60
// columns of 32 pixel tiles, so a new size means new numbers in the checks.
constexpr int kRenderW = 1920;
constexpr int kRenderH = 1080;
constexpr uint32_t kTopLeft = 0xFFE08030u;
constexpr uint32_t kTopRight = 0xFF30A0A0u;
constexpr uint32_t kBottomLeft = 0xFF8040C0u;
constexpr uint32_t kBottomRight = 0xFFF0F0F0u;

// The colour a mask of colour `over` at opacity `alpha` leaves of `under`.
uint32_t mix(uint32_t under, uint32_t over, double alpha) {
    // Starts opaque black, so the result has full alpha whatever the inputs carry. Each channel
    // moves from `under` towards `over` and is rounded by the 0.5 before the cast. 0xE0 under
    // black at 0.75 is 224 - 168 = 56, or 0x38.
    uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        double u = (under >> shift) & 0xFF, o = (over >> shift) & 0xFF;
        out |= static_cast<uint32_t>(u + (o - u) * alpha + 0.5) << shift;
    }
    return out;
}

// A screen of four coloured quarters under its transition in (or, once
// asked to leave, its transition out).
class QuartersScreen : public KtTransitionableState {
public:
    void create() override {
        auto back = kite::make<kite::KtSprite>();
        back->makeGraphic(kRenderW, kRenderH, kTopLeft, true);
        auto pixels = back->get_pixels();
        pixels->fillRect(platform::Rectangle(kRenderW / 2, 0, kRenderW / 2, kRenderH / 2), kTopRight);
        pixels->fillRect(platform::Rectangle(0, kRenderH / 2, kRenderW / 2, kRenderH / 2), kBottomLeft);
        pixels->fillRect(platform::Rectangle(kRenderW / 2, kRenderH / 2, kRenderW / 2, kRenderH / 2), kBottomRight);
        // The quarters were painted straight into the bitmap after makeGraphic, so the sprite is
        // flagged as changed.
        back->dirty = true;
        add(back);
        KtTransitionableState::create();
    }
};

struct TransitionScene {
    std::string name;
    // A factory, not a record: the scenes are built when the tests are registered, and each render
    // makes its own record once its game is starting.
    std::function<TransitionDataPtr()> data;
    // Plays as the transition out, asked for after the first step.
    bool out = false;
    // Total steps from the start of the game. For a transition out this counts the one step taken
    // before leaving is asked for.
    int steps = 30;
    std::function<void(const platform::BitmapData&)> check;
};

// GoogleTest finds this by argument type, so it must stay in the struct's namespace. Failures then
// print the scene's name.
void PrintTo(const TransitionScene& scene, std::ostream* os) { *os << scene.name; }

// Every scene lasts 1.0 second, so at 60 steps a second 30 steps are half-way.
TransitionDataPtr data(const std::string& type, double dx, double dy, uint32_t color = 0xFF000000u,
                       std::optional<kite::TransitionTileData> tiles = std::nullopt) {
    // The record keeps the point: a pooled one stays valid for the run.
    return kite::make<TransitionData>(type, color, 1.0, kite::KtPoint::get(dx, dy), tiles);
}

std::vector<TransitionScene> transitionScenes() {
    std::vector<TransitionScene> all;
    all.push_back({"fadeInHalfWay", [] { return data("fade", 0, 0); }, false, 30,
                   [](const platform::BitmapData& f) {
                       // Half black over the top-left colour 0xFFE08030 gives 0xFF704018. The
                       // tolerance of 3 leaves room for rounding and for the exact step reached.
                       EXPECT_TRUE(testing_support::nearArgb(f.getPixel32(100, 100), mix(kTopLeft, 0xFF000000u, 0.5), 3));
                       EXPECT_TRUE(testing_support::nearArgb(f.getPixel32(1800, 1000), mix(kBottomRight, 0xFF000000u, 0.5), 3));
                   }});
    // 31 steps: one to show the screen, then 30 of the transition out.
    all.push_back({"fadeOutHalfWay", [] { return data("fade", 0, 0, 0xFFFFFFFFu); }, true, 31,
                   [](const platform::BitmapData& f) {
                       EXPECT_TRUE(testing_support::nearArgb(f.getPixel32(1800, 100), mix(kTopRight, 0xFFFFFFFFu, 0.5), 3));
                   }});
    // Revealing to the right: half-way the wipe's gradient spans the screen,
    // opaque at the left edge and clear at the right.
    all.push_back({"wipeRightHalfWay", [] { return data("fade", 1, 0); }, false, 30,
                   [](const platform::BitmapData& f) {
                       // Opacity falls evenly from left to right: x = 480 is a quarter of the way
                       // across, leaving 1 - 480 / 1920 = 0.75, and x = 1440 leaves 0.25.
                       EXPECT_TRUE(testing_support::nearArgb(f.getPixel32(480, 100), mix(kTopLeft, 0xFF000000u, 0.75), 4));
                       EXPECT_TRUE(testing_support::nearArgb(f.getPixel32(1440, 900), mix(kBottomRight, 0xFF000000u, 0.25), 4));
                   }});
    all.push_back({"wipeUpHalfWay", [] { return data("fade", 0, -1); }, false, 30,
                   [](const platform::BitmapData& f) {
                       // Leaving the way it came: up, its gradient at the top.
                       EXPECT_TRUE(testing_support::nearArgb(f.getPixel32(100, 270), mix(kTopLeft, 0xFF000000u, 0.25), 4));
                       // Here opacity grows downwards: y = 270 of 1080 gives 0.25 and y = 810
                       // gives 0.75. Both points are in the left half, one in each quarter.
                       EXPECT_TRUE(testing_support::nearArgb(f.getPixel32(100, 810), mix(kBottomLeft, 0xFF000000u, 0.75), 4));
                   }});
    all.push_back({"diagonalHalfWay", [] { return data("fade", 1, 1, 0xFF2040FFu); }, false, 30,
                   [](const platform::BitmapData& f) {
                       // (The mouse cursor sits at the top-left corner.)
                       EXPECT_EQ(f.getPixel32(100, 100), 0xFF2040FFu) << "tinted by the colour";
                       EXPECT_EQ(f.getPixel32(1910, 1070), kBottomRight) << "clear below the band";
                   }});
    // Tiles revealing column by column: the first columns are done, the last
    // still wait, full.
    all.push_back({"tilesHalfWay", [] { return data("tiles", 1, 0); }, false, 40,
                   [](const platform::BitmapData& f) {
                       // Column c waits c / 60 s, so c steps, and then animates for about 23.
                       // Column 5 is done near step 28, well before step 40.
                       EXPECT_EQ(f.getPixel32(5 * 32 + 16, 100), kTopLeft);
                       // Column 50 would start only around step 50, so at step 40 it is still
                       // full.
                       EXPECT_EQ(f.getPixel32(50 * 32 + 16, 100), 0xFF000000u);
                       // One pixel from the tile's left edge, where a partly shrunk diamond would
                       // already show the screen.
                       EXPECT_EQ(f.getPixel32(50 * 32 + 1, 1000), 0xFF000000u);
                   }});
    all.push_back({"circleTilesHiding",
                   [] {
                       return data(
                           "tiles", 1, 1, 0xFFFFFFFFu,
                           kite::TransitionTileData{kite::GraphicTransTileCircle::bitmapDataClass(), 32, 32, {}});
                   },
                   true, 50,
                   [](const platform::BitmapData& f) {
                       // Point (48, 48) is in row 1, column 1. Its delay is 2 / 60 s, so it fills
                       // within about 25 of the 49 steps that follow the switch.
                       EXPECT_EQ(f.getPixel32(48, 48), 0xFFFFFFFFu) << "the first tiles are full";
                       // Row 33, column 59 waits (33 + 59) / 60 s, or 92 steps, far beyond the 49
                       // played.
                       EXPECT_EQ(f.getPixel32(1900, 1060), kBottomRight) << "the last ones not begun";
                   }});
    return all;
}

class TransitionRenderTest : public ::testing::TestWithParam<TransitionScene> {};

// Returns the frame after scene.steps steps, or null with the reason in `why` when the game could
// not be set up. The caller decides whether null means skip or fail.
platform::BitmapDataPtr render(const TransitionScene& scene, const std::string& contextType, std::string* why) {
    TransitionDataPtr made;
    OffscreenGame run(kRenderW, kRenderH, contextType, [&] {
        made = scene.data();
        return kite::make<QuartersScreen>(scene.out ? nullptr : made, scene.out ? made : nullptr);
    });
    if (!run.ok()) {
        *why = run.why();
        return nullptr;
    }
    if (scene.out) {
        // The screen must be up before it can be left, so one step comes first. The switch to an
        // empty state then sets off the transition out, and steps - 1 keeps the total at
        // scene.steps.
        run.step();
        kite::KtG::switchState(kite::make<kite::KtState>());
        run.step(scene.steps - 1);
    } else {
        run.step(scene.steps);
    }
    return run.frame();
}

} // namespace

// Half-way through, on the real frame loop: the same frame with quads (read
// back through OpenGL) and with blitting, showing what the transition should.
TEST_P(TransitionRenderTest, QuadsAndBlittingShowTheTransitionAlike) {
    const TransitionScene& scene = GetParam();
    std::string why;
    auto quads = render(scene, "opengl", &why);
    // A machine without OpenGL skips the test. The software render has no such excuse, so a null
    // there fails.
    if (!quads) GTEST_SKIP() << "no OpenGL: " << why;
    auto blitted = render(scene, "software", &why);
    ASSERT_TRUE(blitted);
    // Saved before the comparisons, so the pictures exist when one of them fails.
    testing_support::saveFrame(*quads, "transition-" + scene.name + "-quads.png");
    testing_support::saveFrame(*blitted, "transition-" + scene.name + "-blit.png");
    const int differing = testing_support::countDifferingPixels(*quads, *blitted, 3);
    // Allows 0.5 % of the frame, 1920 * 1080 / 200 = 10368 pixels.
    EXPECT_LE(differing, kRenderW * kRenderH / 200) << differing << " pixels differ";
    {
        // The same check runs twice, so the trace tells which renderer failed. The braces end it
        // before the second run.
        SCOPED_TRACE("quads");
        scene.check(*quads);
    }
    {
        SCOPED_TRACE("blitting");
        scene.check(*blitted);
    }
}

// Scene names become part of the test names, so they must be unique and use only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(HalfWay, TransitionRenderTest, ::testing::ValuesIn(transitionScenes()),
                         [](const ::testing::TestParamInfo<TransitionScene>& info) { return info.param.name; });
