/*
 * Renders a repeated backdrop once with OpenGL and once in software, checks that the two frames
 * agree, and compares both with a computed pattern where the scene has one. backdropScenes() lists
 * the cases, cameraScene() turns one into a scene whose setUp builds the backdrop inside the
 * running game, and the parameterised test renders and compares. Pattern works out the expected
 * colour of a screen pixel without the renderer, so an error shared by both methods can still
 * show.
 */
#include "kite/addons/display/KtBackdrop.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtMake.h"
#include "kite/KtState.h"
#include "kite/addons/AddonTestSupport.h"
#include "kite/math/KtPoint.h"
#include "support/CameraScene.h"
#include "support/OffscreenGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using kite::BackdropBlitMode;
using kite::KtBackdrop;
using testing_support::CameraScene;

namespace {

// Its blue byte is 0x40 while that of imagePixel() is 0x80, so a gap cannot be mistaken for part
// of the image.
constexpr uint32_t kBackground = 0xFF203040u;

// Pixel (u, v) of the w x h image: its own colour, so a misplaced copy shows.
uint32_t imagePixel(int u, int v) {
    // Pixel (3, 5) becomes 0xFF060A80. Doubling limits both coordinates to 127; the largest image
    // here, 100 x 80, reaches 198 and 158.
    return 0xFF000080u | (static_cast<uint32_t>(u * 2) << 16) | (static_cast<uint32_t>(v * 2) << 8);
}

testing_support::SceneImage tileImage(int w = 20, int h = 16) {
    testing_support::SceneImage image;
    image.key = "tile";
    // The tile size equals the image size, so the whole image is one tile.
    image.width = image.tileWidth = w;
    image.height = image.tileHeight = h;
    image.pixel = imagePixel;
    return image;
}

// The pattern an untransformed backdrop of a w x h image at (x, y) with
// spacing (sx, sy) and a whole-number scale leaves at screen pixel (px, py).
struct Pattern {
    double x = 0, y = 0;
    int w = 20, h = 16;
    double sx = 0, sy = 0;
    int scale = 1;
    bool acrossOnly = false, downOnly = false;

    uint32_t at(int px, int py) const {
        const double stepX = (w + sx) * scale, stepY = (h + sy) * scale;
        double ox = px - x, oy = py - y;
        // Wraps the offset into the range from 0 up to stepX; floor makes this hold left of the
        // origin too. With x = 7, px = 0 and a step of 20, ox is -7, floor(-7 / 20) is -1, and ox
        // becomes 13. An axis that does not repeat keeps its raw offset.
        if (!downOnly) ox -= std::floor(ox / stepX) * stepX;
        if (!acrossOnly) oy -= std::floor(oy / stepY) * stepY;
        const int u = static_cast<int>(std::floor(ox / scale)), v = static_cast<int>(std::floor(oy / scale));
        // Catches the gaps as well as the space around a copy that does not repeat: width 20 and
        // spacing 10 give a step of 30, and offsets 20 to 29 are background.
        if (u < 0 || v < 0 || u >= w || v >= h) return kBackground;
        return imagePixel(u, v);
    }
};

// Every fourth pixel outside the mouse cursor's corner shows the pattern.
void expectPattern(const platform::BitmapData& frame, const Pattern& pattern) {
    int wrong = 0;
    for (int py = 0; py < frame.height(); py += 3)
        for (int px = 0; px < frame.width(); px += 4) {
            if (px < 32 && py < 40) continue;
            // Each mismatch is counted but only the first three are printed, to keep the output
            // short. The order of the conditions matters, since ++wrong must run only on a
            // mismatch.
            if (frame.getPixel32(px, py) != pattern.at(px, py) && ++wrong <= 3)
                ADD_FAILURE() << "at " << px << "," << py << ": " << std::hex << frame.getPixel32(px, py)
                              << " instead of " << pattern.at(px, py);
        }
    EXPECT_EQ(wrong, 0);
}

// The scenes below use positional initialisers, so a new field belongs at the end; reordering the
// fields would change what those lists mean.
struct BackdropScene {
    std::string name;
    int axes = KtBackdrop::REPEAT_XY;
    std::function<void(KtBackdrop&, kite::KtCamera&)> setUp;
    // Unset: only the two methods are compared.
    std::optional<Pattern> pattern;
    int steps = 1;
    int width = 160, height = 120;
    testing_support::SceneImage image = tileImage();
    // Both methods draw through the buffer.
    bool buffered = false;
};

// GoogleTest finds this overload by argument type and prints the name instead of the object's raw
// bytes.
void PrintTo(const BackdropScene& scene, std::ostream* os) { *os << scene.name; }

CameraScene cameraScene(const BackdropScene& b) {
    CameraScene scene;
    scene.name = b.name;
    scene.width = b.width;
    scene.height = b.height;
    scene.bgColor = kBackground;
    scene.images = {b.image};
    scene.steps = b.steps;
    // Holds its own copy of b, so the scene does not depend on the caller's object. The backdrop
    // is made inside the call because the scene is rendered twice and the two runs must not share
    // one.
    scene.setUp = [b](kite::KtCamera& camera) {
        auto backdrop = kite::make<KtBackdrop>(kite::KtGraphicSource(std::string("tile")), b.axes);
        // Set before the scene's own setUp, which therefore has the last word.
        if (b.buffered) backdrop->drawBlit = true;
        if (b.setUp) b.setUp(*backdrop, camera);
        kite::KtG::game->_state->add(backdrop);
    };
    return scene;
}

Pattern pattern(double x, double y) {
    Pattern p;
    p.x = x;
    p.y = y;
    return p;
}

std::vector<BackdropScene> backdropScenes() {
    std::vector<BackdropScene> all;
    auto at = [](double x, double y) { return [x, y](KtBackdrop& b, kite::KtCamera&) { b.setPosition(x, y); }; };
    // The second value chooses the repeat axes: 0x01 across, 0x10 down, 0x11 both and 0x00
    // neither.
    all.push_back({"plain", 0x11, at(7, -3), pattern(7, -3)});
    all.push_back({"plainThroughTheBuffer", 0x11, at(7, -3), pattern(7, -3), 1, 160, 120, tileImage(), true});
    {
        // The creator's backdrop at x = -384: the first copy starts at the
        // greatest x below 0 that is a whole number of widths from -384.
        BackdropScene creator{"creatorAtMinus384", 0x11, at(-384, 0), pattern(-384, 0), 1, 1920, 1080,
                              tileImage(100, 80)};
        // The pattern's size must follow the image's. At px = 0 the offset is 384, and 384 - 3 x
        // 100 = 84, so the screen starts at image column 84 and the first copy at x = -84.
        creator.pattern->w = 100;
        creator.pattern->h = 80;
        all.push_back(creator);
    }
    {
        Pattern p = pattern(3, 2);
        p.sx = 10;
        p.sy = 6;
        all.push_back({"spacing", 0x11,
                       [](KtBackdrop& b, kite::KtCamera&) {
                           b.setPosition(3, 2);
                           b.spacing->set(10, 6);
                       },
                       p});
        // Takes the setUp of the scene added last, so this line must stay right behind that
        // push_back.
        BackdropScene buffered{"spacingThroughTheBuffer", 0x11, all.back().setUp, p};
        buffered.buffered = true;
        all.push_back(buffered);
    }
    {
        // Scale 2 about the frame's centre: copies 2 x (20 + 10) = 60 apart.
        Pattern p = pattern(-10, -8);
        // The 20 x 16 image grows to 40 x 32 about its centre, which moves its top left corner by
        // 10 and 8, hence the origin (-10, -8). Only x has spacing, so the rows are 32 apart.
        p.sx = 10;
        p.scale = 2;
        auto scaled = [](KtBackdrop& b, kite::KtCamera&) {
            b.scale->set(2, 2);
            b.spacing->set(10, 0);
        };
        all.push_back({"scale2", 0x11, scaled, p});
        all.push_back({"scale2ThroughTheBuffer", 0x11, scaled, p, 1, 160, 120, tileImage(), true});
    }
    // Pattern takes whole-number scales only, so here the two methods are just compared with each
    // other.
    all.push_back({"scaleHalf", 0x11, [](KtBackdrop& b, kite::KtCamera&) { b.scale->set(0.5, 0.5); }, std::nullopt});
    {
        // Without repetition down, y = 50 and a height of 16 leave one band in rows 50 to 65.
        Pattern p = pattern(5, 50);
        p.acrossOnly = true;
        all.push_back({"acrossOnly", 0x01, at(5, 50), p});
        Pattern q = pattern(30, 9);
        q.downOnly = true;
        all.push_back({"downOnly", 0x10, at(30, 9), q});
        BackdropScene acrossBuffered{"acrossOnlyThroughTheBuffer", 0x01, at(5, 50), p};
        acrossBuffered.buffered = true;
        all.push_back(acrossBuffered);
    }
    all.push_back({"turned30", 0x11, [](KtBackdrop& b, kite::KtCamera&) { b.set_angle(30); }, std::nullopt});
    all.push_back({"tintAndAlpha", 0x11,
                   [](KtBackdrop& b, kite::KtCamera&) {
                       b.set_color(0x80FF80);
                       b.set_alpha(0.6);
                   },
                   std::nullopt});
    all.push_back({"tintThroughTheBuffer", 0x11, [](KtBackdrop& b, kite::KtCamera&) { b.set_color(0x80FF80); },
                   std::nullopt, 1, 160, 120, tileImage(), true});
    all.push_back({"flipX", 0x11, [](KtBackdrop& b, kite::KtCamera&) { b.set_flipX(true); }, std::nullopt});
    // Scroll factor 0.5 under a camera scrolled by (14, 8): shifted by (7, 4).
    all.push_back({"scrollFactor", 0x11,
                   [](KtBackdrop& b, kite::KtCamera& camera) {
                       b.scrollFactor->set(0.5, 0.5);
                       camera.scroll->set(14, 8);
                   },
                   pattern(-7, -4)});
    // 60 and 30 pixels a second for six steps.
    all.push_back(
        {"velocity", 0x11, [](KtBackdrop& b, kite::KtCamera&) { b.velocity->set(60, 30); }, pattern(6, 3), 6});
    // A buffer of two copies a side, smaller than the view, drawn enough times.
    all.push_back({"maxTiles2", 0x11,
                   [](KtBackdrop& b, kite::KtCamera&) {
                       // Two copies of 20 x 16 a side make 40 x 32 pixels, so 160 x 120 needs four
                       // of them across and four down, the last one cut off.
                       b.blitMode = BackdropBlitMode::MAX_TILES(2);
                       b.setPosition(-9, 5);
                   },
                   pattern(-9, 5), 1, 160, 120, tileImage(), true});
    {
        // A step of 0 or less draws nothing (instead of looping for ever).
        Pattern nothing = pattern(5000, 5000);
        // Turns off wrapping down the screen: py - 5000 is negative in the whole frame, so at()
        // gives the background for each pixel. The first scene has a step of 20 - 20 = 0 across,
        // the second one of 16 - 30 = -14 down.
        nothing.acrossOnly = true;
        all.push_back({"stepZero", 0x11, [](KtBackdrop& b, kite::KtCamera&) { b.spacing->set(-20, 0); }, nothing});
        all.push_back({"stepNegative", 0x11, [](KtBackdrop& b, kite::KtCamera&) { b.spacing->set(0, -30); }, nothing, 1,
                       160, 120, tileImage(), true});
    }
    {
        Pattern single = pattern(40, 30);
        // With both flags set neither axis wraps in at(), which leaves a single copy in columns 40
        // to 59 and rows 30 to 45.
        single.acrossOnly = single.downOnly = true;
        all.push_back({"noRepeat", 0x00, at(40, 30), single});
    }
    return all;
}

class KtBackdropRenderTest : public ::testing::TestWithParam<BackdropScene> {};

} // namespace

// Both render methods draw the backdrop alike, and as the pattern says.
TEST_P(KtBackdropRenderTest, QuadsAndBlittingDrawTheSamePattern) {
    const BackdropScene& b = GetParam();
    CameraScene scene = cameraScene(b);
    std::string why;
    auto quads = testing_support::renderCameraScene(scene, "opengl", &why);
    // Skips the scene altogether, so without OpenGL the software frame is not checked against the
    // pattern either.
    if (!quads) GTEST_SKIP() << "no OpenGL: " << why;
    auto blitted = testing_support::renderCameraScene(scene, "software");
    ASSERT_TRUE(blitted);
    const int total = scene.width * scene.height;
    const int differing = testing_support::countDifferingPixels(*quads, *blitted, 3);
    // Up to half a percent may differ: 96 of the 19200 pixels in a 160 x 120 scene.
    EXPECT_LE(differing, total / 200) << differing << " pixels differ";
    // Frames are kept when the comparison fails, and for any scene while the variable is set,
    // whatever its value.
    if (b.name == "creatorAtMinus384" || differing > total / 200 || std::getenv("QB_KEEP_FRAMES")) {
        testing_support::saveFrame(*quads, "backdrop-" + b.name + "-quads.png");
        testing_support::saveFrame(*blitted, "backdrop-" + b.name + "-blit.png");
    }
    if (!b.pattern) return;
    {
        // The trace lasts until the end of its block, so each check gets its own block and a
        // failure names the right method.
        SCOPED_TRACE("quads");
        expectPattern(*quads, *b.pattern);
    }
    {
        SCOPED_TRACE("blitting");
        expectPattern(*blitted, *b.pattern);
    }
}

// The scene's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, KtBackdropRenderTest, ::testing::ValuesIn(backdropScenes()),
                         [](const ::testing::TestParamInfo<BackdropScene>& info) { return info.param.name; });
