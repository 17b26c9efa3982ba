#pragma once

#include "kite/graphics/tile/KtDrawBaseItem.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kite {

class KtGraphicsShader;

// A batch of textured triangles of one graphic, drawn in one shader fill and
// one triangle-list call. Cameras keep lists for them; nothing fills them yet.
class KtDrawTrianglesItem : public KtDrawBaseItem {
public:
    std::shared_ptr<KtGraphicsShader> shader;
    std::vector<double> alphas;
    std::unique_ptr<std::vector<double>> colorMultipliers;
    std::unique_ptr<std::vector<double>> colorOffsets;
    std::vector<double> vertices;
    std::vector<int32_t> indices;
    std::vector<double> uvtData;
    // Not read when rendering.
    std::vector<int32_t> colors;
    int32_t verticesPosition = 0;
    int32_t indicesPosition = 0;
    int32_t colorsPosition = 0;

    KtDrawTrianglesItem();

    // A new item, kept by the item arena for the run.
    static KtDrawTrianglesItem* create();

    int32_t get_numTriangles() const { return static_cast<int32_t>(indices.size() / 3); }

    void reset() override;
    void render(KtCamera& camera) override;
};

} // namespace kite
