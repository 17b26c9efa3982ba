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

namespace {

// Grows list by n values and returns where they go: one size step instead of
// a range insert per quad. Capacity kept by reset makes this a plain write.
double* grow(std::vector<double>& list, size_t n) {
    const size_t at = list.size();
    list.resize(at + n);
    return list.data() + at;
}

} // namespace

void KtDrawQuadsItem::addQuad(const KtFrame& frame, const KtMatrix& matrix, const platform::ColorTransform* transform) {
    const KtRect* region = frame.get_frame();
    if (!region) return;
    double* r = grow(rects, 4);
    r[0] = region->x;
    r[1] = region->y;
    r[2] = region->width;
    r[3] = region->height;
    double* t = grow(transforms, 6);
    t[0] = matrix.a;
    t[1] = matrix.b;
    t[2] = matrix.c;
    t[3] = matrix.d;
    t[4] = matrix.tx;
    t[5] = matrix.ty;
    const double alpha = transform ? transform->alphaMultiplier : 1.0;
    double* a = grow(alphas, 4);
    a[0] = a[1] = a[2] = a[3] = alpha;
    if (!colored && !hasColorOffsets) return;
    if (!colorMultipliers) colorMultipliers = std::make_unique<std::vector<double>>();
    if (!colorOffsets) colorOffsets = std::make_unique<std::vector<double>>();
    const double red = transform ? transform->redMultiplier : 1.0;
    const double green = transform ? transform->greenMultiplier : 1.0;
    const double blue = transform ? transform->blueMultiplier : 1.0;
    const double offsets[4] = {transform ? transform->redOffset : 0.0, transform ? transform->greenOffset : 0.0,
                               transform ? transform->blueOffset : 0.0, transform ? transform->alphaOffset : 0.0};
    double* m = grow(*colorMultipliers, 16);
    double* o = grow(*colorOffsets, 16);
    for (int vertex = 0; vertex < 4; ++vertex, m += 4, o += 4) {
        m[0] = red;
        m[1] = green;
        m[2] = blue;
        m[3] = 1.0;
        for (int i = 0; i < 4; ++i) o[i] = offsets[i];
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
