#pragma once

#include "kite/KtBasic.h"

#include <cstdint>
#include <optional>

namespace kite {

class KtPoint;

// One view onto the world. Only what the object model reads lives here so
// far: its scroll, size, view margins and render default.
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

    ~KtCamera() override;

    void init(double x = 0, double y = 0, int32_t width = 0, int32_t height = 0);
    void destroy() override;

    const char* className() const override { return "kite.KtCamera"; }
};

} // namespace kite
