// One drawQuads batch of 100,000 textured quads with per-vertex alpha and
// colour, drawn by the OpenGL renderer into a 1280 x 720 offscreen target.
// Reports the CPU time spent building and uploading vertex data per quad
// and the whole frame time. The quads go through the engine's own shader
// (KtGraphicsShader), without the rest of the engine.
#include "support/DrawQuadsScene.h"
#include "platform/display/OpenGLRenderer.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/GLHeaders.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace platform;
using namespace bench_support;

namespace {

constexpr int kQuads = kDrawQuadsCount;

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

void BM_DrawQuads(benchmark::State& state) {
    Context ctx;
    if (!ctx.gl) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    DrawQuadsScene scene(kQuads);
    OpenGLRenderer renderer(OpenGLRenderer::Target::OFFSCREEN);

    double vertexSeconds = 0, recordSeconds = 0, frameSeconds = 0;
    // The best frame shows the cost without the noise of a busy machine.
    double bestVertex = 1e9, bestFrame = 1e9;
    // Warm-up frames: first-touch page faults are not per-frame costs.
    for (int i = 0; i < 3; ++i) {
        scene.record();
        renderer.render(*scene.stage);
        glFinish();
    }
    // A frame that stayed the stage's colour would measure nothing.
    if (frameIsBlank(*renderer.readPixels(), scene.stage->color())) {
        state.SkipWithError("the batch drew nothing");
        return;
    }
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        scene.record();
        recordSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        renderer.render(*scene.stage);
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
