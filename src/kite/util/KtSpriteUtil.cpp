/*
 * Draws a shape on one shared vector canvas, then stamps that canvas into the sprite's pixels.
 * Both draw calls clear the canvas first, set the styles, add the shape and end in
 * updateSpriteGraphic, which copies whatever the canvas holds at that moment.
 */
#include "kite/util/KtSpriteUtil.h"

#include "kite/KtSprite.h"

namespace kite {

std::shared_ptr<platform::Sprite> KtSpriteUtil::canvasSprite = std::make_shared<platform::Sprite>();
// Must stay below canvasSprite, whose surface it takes during initialisation. Code that replaces
// the sprite has to set this pointer as well, or shapes land on one surface and another is
// stamped.
platform::Graphics* KtSpriteUtil::canvasGraphics = &KtSpriteUtil::canvasSprite->graphics();

namespace {

// The top byte as a fraction: 0x80FF0000 gives 128 / 255, about 0.502.
double alphaOf(uint32_t argb) { return double(argb >> 24) / 255.0; }

} // namespace

KtSprite* KtSpriteUtil::drawLine(KtSprite* sprite, double startX, double startY, double endX, double endY,
                                 LineStyleOptions* lineStyle, DrawStyleOptions* drawStyle) {
    LineStyleOptions defaults;
    if (!lineStyle) lineStyle = &defaults;
    if (!lineStyle->thickness) lineStyle->thickness = 1;
    // Filled in before applyLineStyle, whose own fallback is opaque black, so a line without a
    // color comes out white.
    if (!lineStyle->color) lineStyle->color = 0xFFFFFFFF;
    canvasGraphics->clear();
    applyLineStyle(*lineStyle);
    canvasGraphics->moveTo(startX, startY);
    canvasGraphics->lineTo(endX, endY);
    canvasGraphics->endFill();
    return updateSpriteGraphic(sprite, drawStyle);
}

KtSprite* KtSpriteUtil::drawRect(KtSprite* sprite, double x, double y, double width, double height,
                                 uint32_t fillColor, LineStyleOptions* lineStyle, DrawStyleOptions* drawStyle) {
    canvasGraphics->clear();
    if (lineStyle) applyLineStyle(*lineStyle);
    // Only the value 0 skips the fill; 0x00FF0000 still begins one, with alpha 0.
    if (fillColor != 0) canvasGraphics->beginFill(fillColor & 0xFFFFFF, alphaOf(fillColor));
    canvasGraphics->drawRect(x, y, width, height);
    canvasGraphics->endFill();
    return updateSpriteGraphic(sprite, drawStyle);
}

void KtSpriteUtil::applyLineStyle(LineStyleOptions& s) {
    // Used for this call only, like the scale, caps and joint fallbacks below, and not written
    // back.
    uint32_t color = s.color.value_or(0xFF000000);
    if (!s.thickness) s.thickness = 1;
    if (!s.pixelHinting) s.pixelHinting = false;
    if (!s.miterLimit) s.miterLimit = 3;
    canvasGraphics->lineStyle(*s.thickness, color & 0xFFFFFF, alphaOf(color), *s.pixelHinting,
                        s.scaleMode.value_or(platform::LineScaleMode::NORMAL),
                        s.capsStyle.value_or(platform::CapsStyle::ROUND),
                        s.jointStyle.value_or(platform::JointStyle::ROUND), *s.miterLimit);
}

KtSprite* KtSpriteUtil::updateSpriteGraphic(KtSprite* sprite, DrawStyleOptions* drawStyle) {
    DrawStyleOptions defaults;
    if (!drawStyle) drawStyle = &defaults;
    if (!drawStyle->smoothing) drawStyle->smoothing = false;
    // A sprite without pixels gets no drawing but is still marked dirty and returned.
    if (auto pixels = sprite->get_pixels()) {
        pixels->draw(*canvasSprite, drawStyle->matrix ? &*drawStyle->matrix : nullptr,
                     drawStyle->colorTransform ? &*drawStyle->colorTransform : nullptr,
                     drawStyle->blendMode.value_or(platform::BlendMode::NORMAL),
                     drawStyle->clipRect ? &*drawStyle->clipRect : nullptr, *drawStyle->smoothing);
    }
    sprite->dirty = true;
    return sprite;
}

} // namespace kite
