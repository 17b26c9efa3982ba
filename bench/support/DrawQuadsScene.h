#pragma once

// The drawQuads benchmark's scene, shared with the test that reads its frame
// back: a batch of 16 x 16 quads cut from a 256 x 16 white texture, turned,
// scaled and placed at random over 1280 x 720, each with its own alpha and
// colour transform, drawn through the engine's quad shader.
#include "kite/graphics/tile/KtGraphicsShader.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace bench_support {

constexpr int kDrawQuadsWidth = 1280;
constexpr int kDrawQuadsHeight = 720;
// The benchmark's batch.
constexpr int kDrawQuadsCount = 100000;

struct DrawQuadsBatch {
    int count;
    std::vector<double> rects, transforms, alphas, multipliers, offsets;

    explicit DrawQuadsBatch(int quads) : count(quads) {
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> pos(0, 1260), posY(0, 700), unit(0, 1), angle(-3.14, 3.14);
        for (int i = 0; i < quads; ++i) {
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

// The stage the batch is drawn on, and its per-frame recording.
struct DrawQuadsScene {
    std::shared_ptr<platform::Stage> stage = platform::Stage::create(kDrawQuadsWidth, kDrawQuadsHeight);
    std::shared_ptr<platform::Sprite> canvas = std::make_shared<platform::Sprite>();
    platform::BitmapDataPtr texture = platform::BitmapData::create(256, 16, true, 0xFFFFFFFF);
    // The engine's own quad shader, set up as its graphics use it.
    kite::KtGraphicsShader shader;
    DrawQuadsBatch batch;

    explicit DrawQuadsScene(int quads) : batch(quads) {
        stage->addChild(canvas);
        shader.data().input("bitmap")->input = texture;
        shader.hasTransform()->boolValue = {true};
        shader.hasColorTransform()->boolValue = {true};
    }

    // What the engine does per frame: refill the values, then record the batch.
    void record() {
        canvas->graphics().clear();
        shader.alpha()->value = batch.alphas;
        shader.colorMultiplier()->value = batch.multipliers;
        shader.colorOffset()->value = batch.offsets;
        canvas->graphics().beginShaderFill(shader);
        canvas->graphics().drawQuads(batch.rects, nullptr, &batch.transforms);
        canvas->graphics().endFill();
    }
};

// True when every pixel of the frame is the stage's colour (RGB).
inline bool frameIsBlank(const platform::BitmapData& frame, std::uint32_t rgb) {
    const std::uint32_t* p = frame.pixels();
    for (long i = 0, n = static_cast<long>(frame.width()) * frame.height(); i < n; ++i)
        if ((p[i] & 0xFFFFFF) != rgb) return false;
    return true;
}

} // namespace bench_support
