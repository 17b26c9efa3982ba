#pragma once

#include "kite/KtBasic.h"

#include "platform/display/BlendMode.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace platform {
class BitmapData;
class ColorTransform;
class Point;
class Rectangle;
} // namespace platform

namespace kite {

class KtFrame;
class KtGraphicsShader;
class KtMatrix;
class KtPoint;

// One view onto the world. Only what the object model reads lives here so
// far: its scroll, size, view margins and render default, and the points at
// which the frame loop prepares, clears and finishes it each frame.
class KtCamera : public KtBasic {
public:
    // The default camera list, owned by the camera front end.
    static KtCameraListPtr _defaultCameras;

    // World position of the camera's top-left corner.
    double x = 0;
    double y = 0;
    KtPoint* scroll = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    // Current and starting zoom; the view is scaled about the camera's centre.
    double zoom = 1;
    double initialZoom = 1;
    double viewMarginX = 0;
    double viewMarginY = 0;
    bool pixelPerfectRender = false;
    // Colour the camera is cleared to before each frame (32-bit ARGB).
    uint32_t bgColor = 0xFF000000;
    // Whether a translucent bgColor is blended over the previous frame.
    bool useBgAlphaBlending = false;

    ~KtCamera() override;

    void init(double x = 0, double y = 0, int32_t width = 0, int32_t height = 0);
    void destroy() override;

    // Frame hooks, called by the camera front end in this order. The camera
    // has no buffer or draw stack of its own yet, so they do nothing here.
    virtual void checkResize() {}
    virtual void lockBuffer() {}
    virtual void clearDrawStack() {}
    virtual void fill(uint32_t color, bool blendOver = true, double quadAlpha = 1.0) {
        (void)color, (void)blendOver, (void)quadAlpha;
    }
    virtual void render() {}
    virtual void drawFX() {}
    virtual void unlockBuffer() {}
    // The camera's size is applied again to what shows it.
    virtual void onResize() {}

    // Sprites draw through these two: a frame (or its painted pixels) placed
    // by a matrix, or copied untransformed to a point.
    virtual void drawPixels(const std::shared_ptr<KtFrame>& frame, const std::shared_ptr<platform::BitmapData>& pixels,
                            const KtMatrix& matrix, const platform::ColorTransform* transform = nullptr,
                            std::optional<platform::BlendMode> blend = std::nullopt, bool smoothing = false,
                            const std::shared_ptr<KtGraphicsShader>& shader = nullptr) {
        (void)frame, (void)pixels, (void)matrix, (void)transform, (void)blend, (void)smoothing, (void)shader;
    }
    virtual void copyPixels(const std::shared_ptr<KtFrame>& frame, const std::shared_ptr<platform::BitmapData>& pixels,
                            const platform::Rectangle* sourceRect, const platform::Point& destPoint,
                            const platform::ColorTransform* transform = nullptr,
                            std::optional<platform::BlendMode> blend = std::nullopt, bool smoothing = false,
                            const std::shared_ptr<KtGraphicsShader>& shader = nullptr) {
        (void)frame, (void)pixels, (void)sourceRect, (void)destPoint, (void)transform, (void)blend, (void)smoothing,
            (void)shader;
    }

    const char* className() const override { return "kite.KtCamera"; }
};

} // namespace kite
