// One draw of a hub location picture (460 x 420) through an effect sprite,
// against the same picture drawn as a plain sprite in the same process:
// with its effects off (the hub's pictures while not hovered) and with the
// hub's hover outline (NORMAL, white, 20 pixels, built once). The camera
// has no window: the figures are the CPU side, no texture upload. An
// unchanged picture through a built outline is kept from draw to draw; the
// "changing" case gives the target a new frame every draw (an animated
// target), which makes the picture anew each time.

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/KtStatics.h"
#include "kite/addons/effects/chainable/KtEffectSprite.h"
#include "kite/addons/effects/chainable/KtOutlineEffect.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kite;

enum Case { PLAIN = 0, EFFECTS_OFF = 1, OUTLINED = 2, OUTLINED_CHANGING = 3 };

struct Scene {
    std::shared_ptr<KtSprite> picture;
    std::shared_ptr<KtEffectSprite> effect;

    bool changing = false;

    Scene(Case c, bool quads) : changing(c == OUTLINED_CHANGING) {
        resetStatics();
        KtG::renderTile = quads;
        KtG::renderBlit = !quads;
        auto camera = KtG::cameras->add(make<KtCamera>(0, 0, 1920, 1080));
        camera->pixelPerfectRender = !quads;
        KtG::camera = camera;
        picture = make<KtSprite>(100, 100);
        picture->makeGraphic(460, 420, 0xFF808080u, true);
        // An opaque figure on a clear ground, as the location pictures are.
        auto pixels = picture->get_pixels();
        pixels->fillRect(pixels->rect(), 0);
        pixels->fillRect(platform::Rectangle(40, 30, 380, 360), 0xFF806040u);
        if (c != PLAIN) {
            auto outline = std::make_shared<KtOutlineEffect>(KtOutlineMode::NORMAL, 0xFFFFFFFF, 20);
            effect = make<KtEffectSprite>(picture, std::vector<IKtEffectPtr>{outline});
            effect->setPosition(100, 100);
            effect->effectsEnabled = c != EFFECTS_OFF;
        }
    }
    ~Scene() {
        if (effect) effect->destroy();
        picture->destroy();
        resetStatics();
    }
    void pass() {
        KtG::camera->clearDrawStack();
        if (changing) {
            picture->get_pixels()->markChanged();
            picture->dirty = true;
        }
        if (effect)
            effect->draw();
        else
            picture->draw();
    }
};

void BM_EffectSpriteDraw(benchmark::State& state) {
    Scene scene(static_cast<Case>(state.range(0)), state.range(1) != 0);
    scene.pass();
    scene.pass();
    for (auto _ : state) scene.pass();
}

BENCHMARK(BM_EffectSpriteDraw)
    ->ArgNames({"case", "quads"})
    ->Args({PLAIN, 1})
    ->Args({EFFECTS_OFF, 1})
    ->Args({OUTLINED, 1})
    ->Args({OUTLINED_CHANGING, 1})
    ->Args({PLAIN, 0})
    ->Args({EFFECTS_OFF, 0})
    ->Args({OUTLINED, 0})
    ->Args({OUTLINED_CHANGING, 0})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
