#pragma once

#include "platform/events/Event.h"

#include <exception>
#include <string>

namespace platform {

// An error that nothing caught, sent by the stage's error handling; a
// listener that prevents its default has dealt with it.
class UncaughtErrorEvent : public Event {
public:
    static constexpr const char* UNCAUGHT_ERROR = "uncaughtError";

    UncaughtErrorEvent(std::string type, bool bubbles, bool cancelable, std::exception_ptr error)
        : Event(std::move(type), bubbles, cancelable), error(std::move(error)) {}

    // The error's message, "unknown error" for one that carries none.
    std::string text() const {
        try {
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return e.what();
        } catch (...) {
        }
        return "unknown error";
    }

    std::exception_ptr error;
};

} // namespace platform
