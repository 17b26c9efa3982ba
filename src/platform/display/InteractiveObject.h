/*
 * Adds mouse and double-click switches to a display object; the hit test here consults just the
 * mouse switch, which starts on, while double clicks start off until enabled.
 */
#pragma once

#include "platform/display/DisplayObject.h"

namespace platform {

// A display object that may receive mouse events.
class InteractiveObject : public DisplayObject {
public:
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    bool doubleClickEnabled() const { return doubleClickEnabled_; }
    void setDoubleClickEnabled(bool v) { doubleClickEnabled_ = v; }

    InteractiveObject* hitTestInteractive(const Point& global) override;

private:
    bool mouseEnabled_ = true;
    bool doubleClickEnabled_ = false;
};

} // namespace platform
