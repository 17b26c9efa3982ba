#pragma once

#include "platform/events/Event.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

using EventListener = std::function<void(Event&)>;
// Identifies one registration; 0 is never handed out.
using ListenerId = std::uint64_t;

// Listeners per event type, ordered by priority (higher first), then by the
// order of registration. A listener removed during a dispatch is not called
// afterwards; one added during a dispatch is first called by the next one.
// Every add is its own registration (callables cannot be compared), and
// useWeakReference is accepted but has no effect.
class EventDispatcher {
public:
    EventDispatcher() = default;
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    ListenerId addEventListener(const std::string& type, EventListener listener, bool useCapture = false,
                                int priority = 0, bool useWeakReference = false);
    void removeEventListener(const std::string& type, ListenerId id, bool useCapture = false);
    // Removes every listener of the type (both phases).
    void removeAllEventListeners(const std::string& type);
    bool hasEventListener(const std::string& type) const;

    // Sends the event to this object's own listeners. Display objects override
    // it to run the capture and bubble phases along their parents. Returns
    // false when the event was cancelable and prevented.
    virtual bool dispatchEvent(Event& event);

    // Calls this object's listeners of one phase; used by the display list.
    void invokeListeners(Event& event, bool capturePhase);

private:
    struct Entry {
        ListenerId id;
        EventListener fn;
        int priority;
        bool useCapture;
        bool removed;
    };
    // Shared so a dispatch in progress keeps the entries it is calling alive
    // while listeners add or remove others.
    std::map<std::string, std::vector<std::shared_ptr<Entry>>> listeners_;
};

} // namespace platform
