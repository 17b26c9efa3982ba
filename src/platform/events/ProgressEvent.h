#pragma once

#include "platform/events/Event.h"

namespace platform {

// Loading progress: bytes loaded so far out of the expected total.
class ProgressEvent : public Event {
public:
    static constexpr const char* PROGRESS = "progress";

    explicit ProgressEvent(std::string type = PROGRESS, bool bubbles = false, bool cancelable = false,
                           double bytesLoaded_ = 0, double bytesTotal_ = 0)
        : Event(std::move(type), bubbles, cancelable), bytesLoaded(bytesLoaded_), bytesTotal(bytesTotal_) {}

    double bytesLoaded;
    double bytesTotal;
};

} // namespace platform
