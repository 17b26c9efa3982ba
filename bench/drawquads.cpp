// One drawQuads batch of 100,000 textured quads with per-vertex alpha and
// colour, drawn by the OpenGL renderer into a 1280 x 720 offscreen target.
// Reports the CPU time spent building and uploading vertex data per quad
// and the whole frame time. The quads go through the engine's own shader
// (KtGraphicsShader), without the rest of the engine.
#include "kite/graphics/tile/KtGraphicsShader.h"
#include "platform/display/OpenGLRenderer.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/GLHeaders.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

using namespace platform;

namespace {

constexpr int kQuads = 100000;

// A hidden window with a current GL 3.3 core context (offscreen driver by default).
struct Context {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    Context() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        window = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) gl = SDL_GL_CreateContext(window);
    }
    ~Context() {
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

struct Batch {
    std::vector<double> rects, transforms, alphas, multipliers, offsets;
    Batch() {
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> pos(0, 1260), posY(0, 700), unit(0, 1), angle(-3.14, 3.14);
        for (int i = 0; i < kQuads; ++i) {
            double x = std::floor(unit(rng) * 15) * 16;
            rects.insert(rects.end(), {x, 0, 16, 16});
            double a = angle(rng), s = 0.5 + unit(rng);
            transforms.insert(transforms.end(),
                              {std::cos(a) * s, std::sin(a) * s, -std::sin(a) * s, std::cos(a) * s, pos(rng), posY(rng)});
            double al = 0.3 + 0.7 * unit(rng);
            double r = unit(rng), g = unit(rng), b = unit(rng), o = unit(rng) * 60;
            for (int v = 0; v < 4; ++v) {
                alphas.push_back(al);
                multipliers.insert(multipliers.end(), {r, g, b, 1});
                offsets.insert(offsets.end(), {o, 0, 0, 0});
            }
        }
    }
};

void BM_DrawQuads(benchmark::State& state) {
    Context ctx;
    if (!ctx.gl) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    auto stage = Stage::create(1280, 720);
    auto canvas = std::make_shared<Sprite>();
    stage->addChild(canvas);
    auto texture = BitmapData::create(256, 16, true, 0xFFFFFFFF);
    // The engine's own quad shader, as every graphic draws with it.
    kite::KtGraphicsShader shader;
    shader.data().input("bitmap")->input = texture;
    shader.hasTransform()->boolValue = {true};
    shader.hasColorTransform()->boolValue = {true};
    Batch batch;
    OpenGLRenderer renderer(OpenGLRenderer::Target::OFFSCREEN);

    double vertexSeconds = 0, recordSeconds = 0, frameSeconds = 0;
    // The best frame shows the cost without the noise of a busy machine.
    double bestVertex = 1e9, bestFrame = 1e9;
    // What the engine does per frame: refill the values, snapshot, draw.
    auto record = [&] {
        canvas->graphics().clear();
        shader.alpha()->value = batch.alphas;
        shader.colorMultiplier()->value = batch.multipliers;
        shader.colorOffset()->value = batch.offsets;
        canvas->graphics().beginShaderFill(shader);
        canvas->graphics().drawQuads(batch.rects, nullptr, &batch.transforms);
        canvas->graphics().endFill();
    };
    // Warm-up frames: first-touch page faults are not per-frame costs.
    for (int i = 0; i < 3; ++i) {
        record();
        renderer.render(*stage);
        glFinish();
    }
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        record();
        recordSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        renderer.render(*stage);
        glFinish();
        vertexSeconds += renderer.stats().vertexSeconds;
        double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        frameSeconds += frame;
        bestVertex = std::min(bestVertex, renderer.stats().vertexSeconds);
        bestFrame = std::min(bestFrame, frame);
    }
    double frames = static_cast<double>(state.iterations());
    state.counters["build_upload_ns_per_quad"] = vertexSeconds / frames / kQuads * 1e9;
    state.counters["record_ns_per_quad"] = recordSeconds / frames / kQuads * 1e9;
    state.counters["frame_ms"] = frameSeconds / frames * 1e3;
    state.counters["best_build_upload_ns_per_quad"] = bestVertex / kQuads * 1e9;
    state.counters["best_frame_ms"] = bestFrame * 1e3;
    state.SetItemsProcessed(state.iterations() * kQuads);
}

} // namespace

BENCHMARK(BM_DrawQuads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

BENCHMARK_MAIN();
