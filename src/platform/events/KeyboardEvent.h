#pragma once

#include "platform/events/Event.h"

#include <cstdint>

namespace platform {

enum class KeyLocation { STANDARD = 0, LEFT = 1, RIGHT = 2, NUM_PAD = 3 };

// A key press or release sent to the stage. keyCode is one of the codes of
// platform::Keyboard; charCode is the character the key types (0 for none).
class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    explicit KeyboardEvent(std::string type, bool bubbles = true, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable) {}

    int keyCode = 0;
    std::uint32_t charCode = 0;
    KeyLocation keyLocation = KeyLocation::STANDARD;
    bool ctrlKey = false;
    bool shiftKey = false;
    bool altKey = false;
    // True for the repeats the system sends while a key is held.
    bool repeat = false;
};

} // namespace platform
