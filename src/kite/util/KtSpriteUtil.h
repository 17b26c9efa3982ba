#pragma once

#include "platform/display/BlendMode.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace kite {

class KtSprite;

// Line style of the drawing utilities; absent fields take defaults, which
// are written back into the caller's record.
struct LineStyleOptions {
    std::optional<double> thickness;
    std::optional<uint32_t> color;
    std::optional<bool> pixelHinting;
    std::optional<platform::LineScaleMode> scaleMode;
    std::optional<platform::CapsStyle> capsStyle;
    std::optional<platform::JointStyle> jointStyle;
    std::optional<double> miterLimit;
};

// How the drawn shape is put into the sprite's pixels.
struct DrawStyleOptions {
    std::optional<platform::Matrix> matrix;
    std::optional<platform::ColorTransform> colorTransform;
    std::optional<platform::BlendMode> blendMode;
    std::optional<platform::Rectangle> clipRect;
    std::optional<bool> smoothing;
};

// Draws lines and rectangles into a sprite's graphic through one shared
// vector canvas. The bitmap may be shared through the graphic cache, so every
// sprite showing it sees the drawing; drawings accumulate. Not reentrant.
class KtSpriteUtil {
public:
    // The shared canvas and its drawing surface; replaceable.
    static std::shared_ptr<platform::Sprite> canvasSprite;
    static platform::Graphics* canvasGraphics;

    static KtSprite* drawLine(KtSprite* sprite, double startX, double startY, double endX, double endY,
                              LineStyleOptions* lineStyle = nullptr, DrawStyleOptions* drawStyle = nullptr);
    static KtSprite* drawRect(KtSprite* sprite, double x, double y, double width, double height,
                              uint32_t fillColor = 0xFFFFFFFF, LineStyleOptions* lineStyle = nullptr,
                              DrawStyleOptions* drawStyle = nullptr);
    static KtSprite* updateSpriteGraphic(KtSprite* sprite, DrawStyleOptions* drawStyle = nullptr);

private:
    static void applyLineStyle(LineStyleOptions& lineStyle);
};

} // namespace kite
