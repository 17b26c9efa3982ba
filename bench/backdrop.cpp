// The per-frame cost of one backdrop over a 1920 x 1080 camera without a
// window: a 200 x 150 image repeated on both axes, drawn with quads copy by
// copy (the game's way), with quads through the backdrop's buffer, and with
// blitting through the buffer and copy by copy. Each way while still, while
// scrolling (moved 1.5 pixels a frame, as the creator's parallax does) and,
// for the buffered ways, while its scale changes every frame (the buffer is
// then repainted each frame: what keeping it saves). Prints the time per
// frame and the buffer repaints per frame (goal: 0 while still or scrolling).

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtStatics.h"
#include "kite/addons/display/KtBackdrop.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

namespace {

using namespace kite;

enum Way { QUADS = 0, QUADS_BUFFERED = 1, BLIT_BUFFERED = 2, BLIT_COPIES = 3 };
enum Motion { STILL = 0, SCROLLING = 1, RESCALING = 2 };

struct Scene {
    std::shared_ptr<KtBackdrop> backdrop;
    bool blit;

    explicit Scene(Way way) : blit(way == BLIT_BUFFERED || way == BLIT_COPIES) {
        resetStatics();
        KtG::renderTile = !blit;
        KtG::renderBlit = blit;
        auto camera = KtG::cameras->add(make<KtCamera>(0, 0, 1920, 1080));
        camera->pixelPerfectRender = blit;
        KtG::camera = camera;
        auto image = platform::BitmapData::create(200, 150, true, 0);
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                image->setPixel32(x, y, 0xFF000000u | static_cast<uint32_t>(x << 16 | y << 8));
        backdrop = make<KtBackdrop>(KtGraphicSource(image));
        backdrop->drawBlit = way == QUADS_BUFFERED || way == BLIT_BUFFERED;
    }
    ~Scene() {
        backdrop->destroy();
        resetStatics();
    }

    // Which bitmap the buffer is and how often it was changed.
    std::pair<const void*, uint64_t> painting() const {
        if (!backdrop->_blitGraphic) return {nullptr, 0};
        const auto& bitmap = backdrop->_blitGraphic->get_bitmap();
        return {bitmap.get(), bitmap->version()};
    }

    void frame(Motion motion, int n) {
        // As at each frame's lock pass: the items go back to the free lists.
        KtG::camera->clearDrawStack();
        if (motion == SCROLLING) backdrop->set_x(-1.5 * n);
        if (motion == RESCALING) backdrop->scale->set(n % 2 ? 1.0 : 0.999, 1.0);
        backdrop->draw();
    }
};

void BM_Backdrop(benchmark::State& state) {
    const Way way = static_cast<Way>(state.range(0));
    const Motion motion = static_cast<Motion>(state.range(1));
    Scene scene(way);
    int n = 0;
    scene.frame(motion, n++);
    long repaints = 0, frames = 0;
    for (auto _ : state) {
        const auto before = scene.painting();
        scene.frame(motion, n++);
        repaints += scene.painting() != before;
        ++frames;
    }
    state.counters["repaints/frame"] = static_cast<double>(repaints) / static_cast<double>(frames);
}

BENCHMARK(BM_Backdrop)
    ->ArgNames({"way", "motion"})
    ->Args({QUADS, STILL})
    ->Args({QUADS, SCROLLING})
    ->Args({QUADS_BUFFERED, STILL})
    ->Args({QUADS_BUFFERED, SCROLLING})
    ->Args({QUADS_BUFFERED, RESCALING})
    ->Args({BLIT_BUFFERED, STILL})
    ->Args({BLIT_BUFFERED, SCROLLING})
    ->Args({BLIT_BUFFERED, RESCALING})
    ->Args({BLIT_COPIES, STILL})
    ->Args({BLIT_COPIES, SCROLLING})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
