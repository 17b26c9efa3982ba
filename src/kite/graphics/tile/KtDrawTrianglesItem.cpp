/*
 * Draws a list of indexed triangles with one shader fill and empties its lists for reuse. render
 * takes the shader from prepareShader, draws, closes the fill and only then counts the call, so a
 * batch that is skipped is not counted.
 */
#include "kite/graphics/tile/KtDrawTrianglesItem.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/tile/KtGraphicsShader.h"
#include "platform/display/Sprite.h"

namespace kite {

KtDrawTrianglesItem::KtDrawTrianglesItem() { type = KtDrawItemType::TRIANGLES; }

KtDrawTrianglesItem* KtDrawTrianglesItem::create() { return adopt(std::make_unique<KtDrawTrianglesItem>()); }

void KtDrawTrianglesItem::reset() {
    KtDrawBaseItem::reset();
    vertices.clear();
    indices.clear();
    uvtData.clear();
    colors.clear();
    // The positions go back to 0 together with the lists they accompany.
    verticesPosition = indicesPosition = colorsPosition = 0;
    alphas.clear();
    if (colorMultipliers) colorMultipliers->clear();
    if (colorOffsets) colorOffsets->clear();
}

void KtDrawTrianglesItem::render(KtCamera& camera) {
    // Triangles are counted as whole groups of three indices: 7 indices count as 2, and fewer than
    // 3 draw nothing.
    if (!KtG::renderTile || get_numTriangles() <= 0 || !camera.canvas) return;
    // Texture coordinates outside 0..1 repeat the bitmap.
    KtGraphicsShader* painter =
        prepareShader(camera, shader, alphas, colorMultipliers.get(), colorOffsets.get(), true);
    if (!painter) return;
    platform::Graphics& canvasGraphics = camera.canvas->graphics();
    canvasGraphics.overrideBlendMode(blend);
    canvasGraphics.beginShaderFill(*painter);
    canvasGraphics.drawTriangles(vertices, &indices, &uvtData, platform::TriangleCulling::NONE);
    canvasGraphics.endFill();
    KtDrawBaseItem::render(camera);
}

} // namespace kite
