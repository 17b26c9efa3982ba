#pragma once

#include "platform/events/Event.h"

namespace platform {

// A mouse event of the stage or of the display object under the pointer.
// Coordinates are in stage pixels; localX/localY are in the target's space.
class MouseEvent : public Event {
public:
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MIDDLE_MOUSE_DOWN = "middleMouseDown";
    static constexpr const char* MIDDLE_MOUSE_UP = "middleMouseUp";
    static constexpr const char* RIGHT_MOUSE_DOWN = "rightMouseDown";
    static constexpr const char* RIGHT_MOUSE_UP = "rightMouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";
    static constexpr const char* MOUSE_LEAVE = "mouseLeave";

    explicit MouseEvent(std::string type, bool bubbles = true, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}

    double stageX = 0;
    double stageY = 0;
    double localX = 0;
    double localY = 0;
    // True while the left button is held.
    bool buttonDown = false;
    bool ctrlKey = false;
    bool shiftKey = false;
    bool altKey = false;
    // Wheel steps, positive when the wheel turns away from the user (up).
    int delta = 0;
};

} // namespace platform
