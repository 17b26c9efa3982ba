/*
 * Gathers quads into flat parallel lists and draws them as one batch. addQuad appends the region,
 * placement, alpha and, for a coloured batch, the colour values of one quad; render hands regions
 * and placements to the canvas but leaves the per-vertex values here. The lists must therefore
 * stay in step from one reset to the next, counting the quads that rendered_ holds.
 */
#include "kite/graphics/tile/KtDrawQuadsItem.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/tile/KtGraphicsShader.h"
#include "kite/math/KtMatrix.h"
#include "kite/math/KtRect.h"
#include "platform/display/GraphicsCommands.h"
#include "platform/display/Sprite.h"
#include "platform/geom/ColorTransform.h"

namespace kite {

KtDrawQuadsItem::KtDrawQuadsItem() { type = KtDrawItemType::TILES; }

KtDrawQuadsItem* KtDrawQuadsItem::create() { return adopt(std::make_unique<KtDrawQuadsItem>()); }

namespace {

// Appends without the value-initialising resize: with the capacity that
// reset keeps, each value is a store and a size step, inline.
[[gnu::always_inline]] inline void append4(std::vector<double>& list, double a, double b, double c, double d) {
    list.push_back(a);
    list.push_back(b);
    list.push_back(c);
    list.push_back(d);
}

} // namespace

// Each quad adds 4 region values, 6 placement values and 4 alphas, plus 16 multipliers and 16
// offsets when the batch has colour. A frame without a rectangle adds nothing to any list, so the
// lists stay aligned.
void KtDrawQuadsItem::addQuad(const KtFrame& frame, const KtMatrix& matrix, const platform::ColorTransform* transform) {
    const KtRect* region = frame.get_frame();
    if (!region) return;
    append4(rects, region->x, region->y, region->width, region->height);
    append4(transforms, matrix.a, matrix.b, matrix.c, matrix.d);
    transforms.push_back(matrix.tx);
    transforms.push_back(matrix.ty);
    const double alpha = transform ? transform->alphaMultiplier : 1.0;
    append4(alphas, alpha, alpha, alpha, alpha);
    // The colour flags must be set before the first quad and stay put until reset; a quad added
    // while both are false would leave the colour lists shorter than the alphas.
    if (!colored && !hasColorOffsets) return;
    if (!colorMultipliers) colorMultipliers = std::make_unique<std::vector<double>>();
    if (!colorOffsets) colorOffsets = std::make_unique<std::vector<double>>();
    const double red = transform ? transform->redMultiplier : 1.0;
    const double green = transform ? transform->greenMultiplier : 1.0;
    const double blue = transform ? transform->blueMultiplier : 1.0;
    const double offsets[4] = {transform ? transform->redOffset : 0.0, transform ? transform->greenOffset : 0.0,
                               transform ? transform->blueOffset : 0.0, transform ? transform->alphaOffset : 0.0};
    for (int vertex = 0; vertex < 4; ++vertex) {
        // The fourth multiplier stays 1 because the quad's alpha already travels in alphas and
        // would otherwise be applied twice.
        append4(*colorMultipliers, red, green, blue, 1.0);
        append4(*colorOffsets, offsets[0], offsets[1], offsets[2], offsets[3]);
    }
}

int KtDrawQuadsItem::numQuads() const {
    // With 2 quads moved out by a render and 12 values in rects, this gives 3 + 2 = 5.
    return static_cast<int>(rects.size() / 4 + (rendered_ ? rendered_->count : 0));
}

// Clearing keeps the lists' capacity, so a reused item can take as many quads again without
// allocating.
void KtDrawQuadsItem::reset() {
    KtDrawBaseItem::reset();
    rendered_.reset();
    rects.clear();
    transforms.clear();
    alphas.clear();
    if (colorMultipliers) colorMultipliers->clear();
    if (colorOffsets) colorOffsets->clear();
}

void KtDrawQuadsItem::render(KtCamera& camera) {
    if ((rects.empty() && !rendered_) || !camera.canvas) return;
    KtGraphicsShader* painter =
        prepareShader(camera, shader, alphas, colorMultipliers.get(), colorOffsets.get(), false);
    // Leaving here keeps the quads in their lists and counts no draw call.
    if (!painter) return;
    platform::Graphics& canvasGraphics = camera.canvas->graphics();
    canvasGraphics.overrideBlendMode(blend);
    canvasGraphics.beginShaderFill(*painter);
    if (rendered_ && !rects.empty()) {
        // Quads taken after an earlier render join the ones it moved out, so
        // that the batch stays in step with the per-vertex values.
        const std::size_t quads = rendered_->count;
        // The earlier quads go in front because their alphas and colours come first. With 2
        // rendered and 1 new, rects grows from 4 values to 12 and transforms from 6 to 18,
        // matching the 12 alphas.
        rects.insert(rects.begin(), rendered_->rects.begin(), rendered_->rects.begin() + 4 * quads);
        transforms.insert(transforms.begin(), rendered_->transforms.begin(), rendered_->transforms.begin() + 6 * quads);
        rendered_.reset();
    }
    // Moved, not copied: the frame's quads are handed over once.
    if (!rects.empty()) rendered_ = canvasGraphics.drawQuadsMoving(rects, transforms);
    else canvasGraphics.drawQuads(rendered_);
    KtDrawBaseItem::render(camera);
}

} // namespace kite
