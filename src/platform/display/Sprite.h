/*
 * Adds a drawing surface to a container and answers the bounds and hit-test hooks from that
 * drawing alone, while the two cursor flags are merely stored and read back here.
 */
#pragma once

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"

namespace platform {

// A container with its own vector graphics, drawn below its children.
class Sprite : public DisplayObjectContainer {
public:
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }
    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }
    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool v) { useHandCursor_ = v; }

protected:
    // Both overrides ask graphics_ without looking at the children; the point is expected in the
    // sprite's own space.
    std::optional<Rectangle> contentBounds() override { return graphics_.bounds(); }
    bool hitTestContent(const Point& local) override { return graphics_.hitTest(local); }

private:
    Graphics graphics_;
    bool buttonMode_ = false;
    bool useHandCursor_ = true;
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace platform
