#include "kite/graphics/tile/KtDrawQuadsItem.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/tile/KtGraphicsShader.h"
#include "kite/math/KtMatrix.h"
#include "kite/math/KtRect.h"
#include "platform/display/Sprite.h"
#include "platform/geom/ColorTransform.h"

namespace kite {

KtDrawQuadsItem::KtDrawQuadsItem() { type = KtDrawItemType::TILES; }

KtDrawQuadsItem* KtDrawQuadsItem::create() { return adopt(std::make_unique<KtDrawQuadsItem>()); }

void KtDrawQuadsItem::addQuad(const KtFrame& frame, const KtMatrix& matrix, const platform::ColorTransform* transform) {
    const KtRect* region = frame.get_frame();
    if (!region) return;
    rects.insert(rects.end(), {region->x, region->y, region->width, region->height});
    transforms.insert(transforms.end(), {matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty});
    const double alpha = transform ? transform->alphaMultiplier : 1.0;
    alphas.insert(alphas.end(), {alpha, alpha, alpha, alpha});
    if (!colored && !hasColorOffsets) return;
    if (!colorMultipliers) colorMultipliers = std::make_unique<std::vector<double>>();
    if (!colorOffsets) colorOffsets = std::make_unique<std::vector<double>>();
    for (int vertex = 0; vertex < 4; ++vertex) {
        if (transform) {
            colorMultipliers->insert(colorMultipliers->end(),
                                     {transform->redMultiplier, transform->greenMultiplier, transform->blueMultiplier});
            colorOffsets->insert(colorOffsets->end(), {transform->redOffset, transform->greenOffset,
                                                       transform->blueOffset, transform->alphaOffset});
        } else {
            colorMultipliers->insert(colorMultipliers->end(), {1.0, 1.0, 1.0});
            colorOffsets->insert(colorOffsets->end(), {0.0, 0.0, 0.0, 0.0});
        }
        colorMultipliers->push_back(1.0);
    }
}

void KtDrawQuadsItem::reset() {
    KtDrawBaseItem::reset();
    rects.clear();
    transforms.clear();
    alphas.clear();
    if (colorMultipliers) colorMultipliers->clear();
    if (colorOffsets) colorOffsets->clear();
}

void KtDrawQuadsItem::render(KtCamera& camera) {
    if (rects.empty() || !camera.canvas) return;
    KtGraphicsShader* painter =
        prepareShader(camera, shader, alphas, colorMultipliers.get(), colorOffsets.get(), false);
    if (!painter) return;
    platform::Graphics& canvasGraphics = camera.canvas->graphics();
    canvasGraphics.overrideBlendMode(blend);
    canvasGraphics.beginShaderFill(*painter);
    canvasGraphics.drawQuads(rects, nullptr, &transforms);
    KtDrawBaseItem::render(camera);
}

} // namespace kite
