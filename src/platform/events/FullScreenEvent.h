#pragma once

#include "platform/events/Event.h"

namespace platform {

// Sent to the stage when the window enters or leaves full screen.
class FullScreenEvent : public Event {
public:
    static constexpr const char* FULL_SCREEN = "fullScreen";

    FullScreenEvent(std::string type, bool bubbles, bool cancelable, bool fullScreen, bool interactive)
        : Event(std::move(type), bubbles, cancelable), fullScreen(fullScreen), interactive(interactive) {}

    bool fullScreen;
    bool interactive;
};

} // namespace platform
