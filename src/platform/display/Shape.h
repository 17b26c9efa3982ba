/*
 * A display object that hands both its bounds and its hit test to the Graphics it holds by value,
 * so what is drawn there decides both.
 */
#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

namespace platform {

// Vector graphics without children or mouse input.
class Shape : public DisplayObject {
public:
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    Rectangle localBounds() override;
    bool hitTestLocal(const Point& local) override { return graphics_.hitTest(local); }

private:
    Graphics graphics_;
};

using ShapePtr = std::shared_ptr<Shape>;

} // namespace platform
