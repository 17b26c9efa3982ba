/*
 * Renders outlined sprites in a real offscreen game and checks chosen pixels of the finished
 * frame. Each scene describes a target, an effect and the colours expected at given places.
 * renderOutline() builds a game for one graphics context, puts the scene into it and returns the
 * frame. The test runs every scene with OpenGL and with software drawing against the same
 * expectations, so both ways of drawing have to place the outline alike.
 */
#include "kite/addons/effects/chainable/KtEffectSprite.h"

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtMake.h"
#include "kite/KtState.h"
#include "kite/addons/effects/chainable/KtOutlineEffect.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "platform/display/BitmapData.h"
#include "support/Artefacts.h"
#include "support/OffscreenGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kite;
using testing_support::OffscreenGame;

namespace {

constexpr uint32_t kOutlineBackground = 0xFF203040u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlue = 0xFF2050E0u;
constexpr int kOutlineW = 240, kH = 160;

// One outlined target drawn at (100, 80), and pixels of the frame that must
// show the background, the outline or the target.
struct OutlineScene {
    std::string name;
    // A function and not a bitmap, as apply() disposes bitmaps it is given and the scene is
    // rendered once per context. The effect is made anew for the same reason: it keeps its outline
    // and dirty flag between draws.
    std::function<platform::BitmapDataPtr()> target;
    std::function<KtOutlineEffectPtr()> effect;
    // Coordinates are those of the whole frame, so the target's top-left pixel is at (100, 80).
    struct Expect { int x, y; uint32_t color; };
    std::vector<Expect> expect;
};

void PrintTo(const OutlineScene& scene, std::ostream* os) { *os << scene.name; }

platform::BitmapDataPtr solid(int w, int h) { return platform::BitmapData::create(w, h, true, kBlue); }

// The points sit on both sides of each edge. In normal10 the target covers columns 100 to 159 and
// the outline 90 to 169, so 90 is white and 89 background. In fastTwoRings the copies up and to
// the left cover 90 to 93 and 95 to 98, so (94, 74) falls in the gap between them.
std::vector<OutlineScene> outlineScenes() {
    std::vector<OutlineScene> all;
    // The hub's hover outline in small: NORMAL, white, 10 thick around 60 x 30.
    all.push_back({"normal10", [] { return solid(60, 30); },
                   [] { return std::make_shared<KtOutlineEffect>(KtOutlineMode::NORMAL, kWhite, 10); },
                   {{100, 80, kBlue}, {159, 109, kBlue}, {95, 95, kWhite}, {90, 95, kWhite}, {89, 95, kOutlineBackground},
                    {130, 70, kWhite}, {130, 69, kOutlineBackground}, {169, 119, kWhite}, {170, 95, kOutlineBackground},
                    {91, 71, kWhite}, {130, 120, kOutlineBackground}}});
    // FAST with quality 0.2: two rings of diagonal copies, 5 and 10 away.
    all.push_back({"fastTwoRings", [] { return solid(4, 4); },
                   [] { return std::make_shared<KtOutlineEffect>(KtOutlineMode::FAST, kWhite, 10, 0, 0.2); },
                   {{101, 81, kBlue}, {96, 76, kWhite}, {106, 86, kWhite}, {91, 71, kWhite}, {113, 93, kWhite},
                    {94, 74, kOutlineBackground}, {101, 76, kOutlineBackground}, {96, 81, kOutlineBackground}, {89, 69, kOutlineBackground}}});
    // PIXEL_BY_PIXEL: squares of 6 x 6 for the two pixels above the threshold only.
    all.push_back({"pixelByPixelThreshold",
                   [] {
                       // The alphas lie below, at and above the threshold of 0x80, so the last two
                       // pixels get squares. The third pixel's square starts at 100 + 2 - 3 = 99,
                       // which makes column 98 background.
                       auto b = platform::BitmapData::create(4, 1, true, 0);
                       b->setPixel32(0, 0, 0x40FFFFFFu);
                       b->setPixel32(1, 0, 0x80FFFFFFu);
                       b->setPixel32(2, 0, 0xC0FFFFFFu);
                       b->setPixel32(3, 0, kBlue);
                       return b;
                   },
                   [] { return std::make_shared<KtOutlineEffect>(KtOutlineMode::PIXEL_BY_PIXEL, kWhite, 3, 0x80); },
                   {{99, 77, kWhite}, {105, 82, kWhite}, {98, 78, kOutlineBackground}, {106, 80, kOutlineBackground},
                    {100, 83, kOutlineBackground}, {103, 80, kBlue}}});
    // A negative thickness draws the target alone, where it is.
    all.push_back({"negativeThickness", [] { return solid(20, 10); },
                   [] { return std::make_shared<KtOutlineEffect>(KtOutlineMode::NORMAL, kWhite, -5); },
                   {{100, 80, kBlue}, {119, 89, kBlue}, {99, 80, kOutlineBackground}, {120, 85, kOutlineBackground}}});
    return all;
}

class KtOutlineRenderTest : public ::testing::TestWithParam<OutlineScene> {};

// Returns null and sets *why when the context cannot be had. The game ends with this function,
// while the returned frame lives on.
platform::BitmapDataPtr renderOutline(const OutlineScene& scene, const std::string& contextType, std::string* why) {
    OffscreenGame run(kOutlineW, kH, contextType, [&] {
        auto state = kite::make<KtState>();
        return state;
    });
    if (!run.ok()) {
        *why = run.why();
        return nullptr;
    }
    KtG::cameras->set_bgColor(kOutlineBackground);
    // The target is handed to the effect sprite alone and not added to the state; otherwise it
    // would also be drawn by itself.
    auto target = make<KtSprite>(0, 0, KtGraphicSource(scene.target()));
    auto outlined = make<KtEffectSprite>(target, std::vector<IKtEffectPtr>{scene.effect()});
    outlined->setPosition(100, 80);
    run.game()._state->add(outlined);
    // By the second step the outline is already built, so the frame also shows that drawing again
    // changes nothing.
    run.step(2);
    return run.frame();
}

} // namespace

TEST_P(KtOutlineRenderTest, TheOutlineIsWhereItBelongsWithQuadsAndWithBlitting) {
    const OutlineScene& scene = GetParam();
    for (const char* context : {"opengl", "software"}) {
        SCOPED_TRACE(context);
        std::string why;
        auto frame = renderOutline(scene, context, &why);
        if (!frame) {
            // A missing context is a failure here, not a skip, but the loop still goes on to the
            // other one.
            ADD_FAILURE_AT(__FILE__, __LINE__) << "no frame";
            continue;
        }
        // Saved ahead of the pixel checks, so there is a picture to look at when they fail.
        testing_support::saveFrame(
            *frame, testing_support::artefactPath("outline-" + scene.name + "-" + context + ".png").string());
        // The frame's alpha is forced to 0xFF before comparing, so that only red, green and blue
        // count.
        for (const auto& e : scene.expect)
            EXPECT_EQ(frame->getPixel32(e.x, e.y) | 0xFF000000u, e.color)
                << "at " << e.x << "," << e.y << std::hex << ": " << frame->getPixel32(e.x, e.y);
    }
}

// Scene names become part of the test names, so GoogleTest requires them to be unique and made of
// letters, digits and underscores. They also name the saved pictures.
INSTANTIATE_TEST_SUITE_P(Scenes, KtOutlineRenderTest, ::testing::ValuesIn(outlineScenes()),
                         [](const ::testing::TestParamInfo<OutlineScene>& info) { return info.param.name; });
