#pragma once

#include "kite/graphics/tile/KtDrawBaseItem.h"

#include <memory>
#include <vector>

namespace platform {
struct ColorTransform;
struct QuadBatch;
}

namespace kite {

class KtFrame;
class KtGraphicsShader;
class KtMatrix;

// A batch of textured quads of one graphic, handed to the camera's canvas as
// one shader fill and one quad list. Per-quad alpha and colour travel as
// per-vertex shader values, so differently tinted draws still share a batch.
class KtDrawQuadsItem : public KtDrawBaseItem {
public:
    // Null: the graphic's own shader.
    std::shared_ptr<KtGraphicsShader> shader;
    // x, y, width, height of each quad's region in the graphic's bitmap.
    // A render moves the regions and placements taken so far into the
    // canvas's graphics, which leaves these lists empty until the next quad.
    std::vector<double> rects;
    // a, b, c, d, tx, ty of each quad's placement.
    std::vector<double> transforms;
    // The quad's alpha, once per vertex.
    std::vector<double> alphas;
    // Made the first time a coloured batch takes a quad; kept afterwards.
    std::unique_ptr<std::vector<double>> colorMultipliers;
    std::unique_ptr<std::vector<double>> colorOffsets;

    KtDrawQuadsItem();

    // A new item, kept by the item arena for the run. Only cameras make them.
    static KtDrawQuadsItem* create();

    // One quad: the frame's region placed by matrix, coloured by transform
    // (null means none).
    void addQuad(const KtFrame& frame, const KtMatrix& matrix, const platform::ColorTransform* transform);
    // Quads taken since the last reset, rendered or not.
    int numQuads() const;

    void reset() override;
    void render(KtCamera& camera) override;

private:
    // What the last render moved out of rects and transforms, drawn again
    // by a later render before the next reset.
    std::shared_ptr<const platform::QuadBatch> rendered_;
};

} // namespace kite
