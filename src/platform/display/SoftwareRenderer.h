#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/Renderer.h"

namespace platform {

class DisplayObject;

// Composites the display list on the CPU into a BitmapData, which the app
// layer shows through the window surface.
class SoftwareRenderer : public Renderer {
public:
    SoftwareRenderer();
    ~SoftwareRenderer() override;

    std::string contextType() const override { return "software"; }
    void render(Stage& stage) override;
    BitmapDataPtr readPixels() override;
    // The frame itself (stage size, opaque), valid until the next render.
    const BitmapDataPtr& frame() const { return frame_; }

    // Composites a subtree into target: what BitmapData::draw of a display
    // object does. matrix maps the object's space to target pixels.
    static void drawObject(const DisplayObject& object, BitmapData& target, const Matrix& matrix,
                           const ColorTransform* colorTransform, BlendMode blendMode, const Rectangle* clipRect,
                           bool smoothing);

private:
    BitmapDataPtr frame_;
};

} // namespace platform
