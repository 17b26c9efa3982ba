#include "kite/util/KtSpriteUtil.h"

#include "kite/KtSprite.h"

namespace kite {

std::shared_ptr<platform::Sprite> KtSpriteUtil::flashGfxSprite = std::make_shared<platform::Sprite>();
platform::Graphics* KtSpriteUtil::flashGfx = &KtSpriteUtil::flashGfxSprite->graphics();

namespace {

double alphaOf(uint32_t argb) { return double(argb >> 24) / 255.0; }

} // namespace

KtSprite* KtSpriteUtil::drawLine(KtSprite* sprite, double startX, double startY, double endX, double endY,
                                 LineStyleOptions* lineStyle, DrawStyleOptions* drawStyle) {
    LineStyleOptions defaults;
    if (!lineStyle) lineStyle = &defaults;
    if (!lineStyle->thickness) lineStyle->thickness = 1;
    if (!lineStyle->color) lineStyle->color = 0xFFFFFFFF;
    flashGfx->clear();
    applyLineStyle(*lineStyle);
    flashGfx->moveTo(startX, startY);
    flashGfx->lineTo(endX, endY);
    flashGfx->endFill();
    return updateSpriteGraphic(sprite, drawStyle);
}

KtSprite* KtSpriteUtil::drawRect(KtSprite* sprite, double x, double y, double width, double height,
                                 uint32_t fillColor, LineStyleOptions* lineStyle, DrawStyleOptions* drawStyle) {
    flashGfx->clear();
    if (lineStyle) applyLineStyle(*lineStyle);
    if (fillColor != 0) flashGfx->beginFill(fillColor & 0xFFFFFF, alphaOf(fillColor));
    flashGfx->drawRect(x, y, width, height);
    flashGfx->endFill();
    return updateSpriteGraphic(sprite, drawStyle);
}

void KtSpriteUtil::applyLineStyle(LineStyleOptions& s) {
    uint32_t color = s.color.value_or(0xFF000000);
    if (!s.thickness) s.thickness = 1;
    if (!s.pixelHinting) s.pixelHinting = false;
    if (!s.miterLimit) s.miterLimit = 3;
    flashGfx->lineStyle(*s.thickness, color & 0xFFFFFF, alphaOf(color), *s.pixelHinting,
                        s.scaleMode.value_or(platform::LineScaleMode::NORMAL),
                        s.capsStyle.value_or(platform::CapsStyle::ROUND),
                        s.jointStyle.value_or(platform::JointStyle::ROUND), *s.miterLimit);
}

KtSprite* KtSpriteUtil::updateSpriteGraphic(KtSprite* sprite, DrawStyleOptions* drawStyle) {
    DrawStyleOptions defaults;
    if (!drawStyle) drawStyle = &defaults;
    if (!drawStyle->smoothing) drawStyle->smoothing = false;
    if (auto pixels = sprite->get_pixels()) {
        pixels->draw(*flashGfxSprite, drawStyle->matrix ? &*drawStyle->matrix : nullptr,
                     drawStyle->colorTransform ? &*drawStyle->colorTransform : nullptr,
                     drawStyle->blendMode.value_or(platform::BlendMode::NORMAL),
                     drawStyle->clipRect ? &*drawStyle->clipRect : nullptr, *drawStyle->smoothing);
    }
    sprite->dirty = true;
    return sprite;
}

} // namespace kite
