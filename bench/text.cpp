// Text sprites: what a changed text costs and what an unchanged one costs.
//
// BM_TextChange: a 30-character KtText in the game's heading style (the
// game's font, an OUTLINE border of size 3 in opaque black) gets a new text
// and is drawn, once per pass: the rebuild (layout, 24 border passes and the
// text into its bitmap) and the sprite's draw into a camera (a quad batch, or
// the frame-pixel copy and the blit). Goal: at most 1 ms per change.
//
// BM_TextUnchanged: the same text drawn again and again without a change.
// Its `rebuilds/pass` counter counts bitmap rebuilds per draw (goal: 0).
//
// Both run with quads and with blitting, at the game's heading size (50) and
// at the default size (8). No window: with quads the texture upload happens
// at render, outside these figures.

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtStatics.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/text/KtText.h"
#include "platform/app/AssetLibrary.h"
#include "platform/app/Assets.h"
#include "platform/app/System.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace {

using namespace kite;

enum Mode { QUADS = 0, BLIT = 1 };

// Two texts of 30 characters, as a changing counter shows them.
const std::array<std::string, 2> kTexts = {"Kitchen points: 1234 of 5000!!", "Kitchen points: 1235 of 5000!!"};

struct Scene {
    KtTextPtr text;

    Scene(Mode mode, int size) {
        resetStatics();
        KtG::renderTile = mode == QUADS;
        KtG::renderBlit = mode == BLIT;
        platform::Assets::reset();
        platform::Assets::registerLibrary(
            "default", platform::AssetLibrary::fromManifestFile(platform::System::applicationDirectory() +
                                                                "manifest/default.json"));
        auto camera = KtG::cameras->add(make<KtCamera>(0, 0, 1920, 1080));
        KtG::camera = camera;
        text = make<KtText>(100, 100, 0, kTexts[0]);
        text->setFormat(std::string("assets/fonts/Schoolbell.ttf"), size, 0xFFFFFFFF, std::string("center"),
                        KtTextBorderStyle::OUTLINE, 0xFF000000);
        text->set_borderSize(3);
        text->draw();
    }
    ~Scene() {
        text->destroy();
        resetStatics();
        platform::Assets::reset();
    }

    void frame() {
        // As at each frame's lock pass, the draw items go back to the free lists.
        KtG::camera->clearDrawStack();
        text->draw();
    }
    std::uint64_t bitmapVersion() const {
        auto graphic = text->get_graphic();
        auto bitmap = graphic ? graphic->get_bitmap() : nullptr;
        return bitmap ? bitmap->version() + reinterpret_cast<std::uintptr_t>(bitmap.get()) : 0;
    }
};

void BM_TextChange(benchmark::State& state) {
    Scene scene(static_cast<Mode>(state.range(0)), static_cast<int>(state.range(1)));
    size_t i = 0;
    for (auto _ : state) {
        scene.text->set_text(kTexts[++i % 2]);
        scene.frame();
    }
    state.counters["width"] = scene.text->get_width();
    state.counters["height"] = scene.text->get_height();
}

void BM_TextUnchanged(benchmark::State& state) {
    Scene scene(static_cast<Mode>(state.range(0)), static_cast<int>(state.range(1)));
    long rebuilds = 0, passes = 0;
    for (auto _ : state) {
        std::uint64_t before = scene.bitmapVersion();
        scene.text->set_text(kTexts[0]);  // the same text: no change
        scene.frame();
        rebuilds += scene.bitmapVersion() != before;
        ++passes;
    }
    state.counters["rebuilds/pass"] = static_cast<double>(rebuilds) / static_cast<double>(passes);
}

BENCHMARK(BM_TextChange)
    ->ArgNames({"mode", "size"})
    ->Args({QUADS, 50})
    ->Args({BLIT, 50})
    ->Args({QUADS, 8})
    ->Args({BLIT, 8})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_TextUnchanged)
    ->ArgNames({"mode", "size"})
    ->Args({QUADS, 50})
    ->Args({BLIT, 50})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
