#pragma once

#include "kite/KtBasic.h"

#include <cstdint>
#include <optional>

namespace kite {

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

    const char* className() const override { return "kite.KtCamera"; }
};

} // namespace kite
