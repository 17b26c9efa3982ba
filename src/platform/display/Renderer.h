#pragma once

#include "platform/display/BitmapData.h"

#include <string>

namespace platform {

class Stage;

// Draws a stage's display list to its target each frame.
class Renderer {
public:
    virtual ~Renderer() = default;

    // "opengl" or "software": what Stage::window().context().type reports.
    virtual std::string contextType() const = 0;
    // Clears to the stage colour and draws the display list at stage size.
    virtual void render(Stage& stage) = 0;
    // The last rendered frame, top row first.
    virtual BitmapDataPtr readPixels() = 0;
};

} // namespace platform
