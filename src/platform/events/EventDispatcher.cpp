#include "platform/events/EventDispatcher.h"

#include <algorithm>
#include <atomic>

namespace platform {

namespace {

// Handed out across all dispatchers, so an id never matches a listener of
// another object by accident.
ListenerId nextListenerId() {
    static std::atomic<ListenerId> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

EventDispatcher::~EventDispatcher() {
    // A dispatch still running on a snapshot must see every entry as gone.
    for (auto& [type, entries] : listeners_)
        for (auto& e : entries) e->removed = true;
}

ListenerId EventDispatcher::addEventListener(const std::string& type, EventListener listener, bool useCapture,
                                             int priority, bool /*useWeakReference*/) {
    if (!listener) return 0;
    auto entry = std::make_shared<Entry>(Entry{nextListenerId(), std::move(listener), priority, useCapture, false});
    auto& entries = listeners_[type];
    // After every entry of the same or higher priority: registration order within a priority.
    auto pos = std::find_if(entries.begin(), entries.end(),
                            [priority](const std::shared_ptr<Entry>& e) { return e->priority < priority; });
    ListenerId id = entry->id;
    entries.insert(pos, std::move(entry));
    return id;
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerId id, bool useCapture) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& entries = it->second;
    auto pos = std::find_if(entries.begin(), entries.end(), [&](const std::shared_ptr<Entry>& e) {
        return e->id == id && e->useCapture == useCapture;
    });
    if (pos == entries.end()) return;
    (*pos)->removed = true;
    entries.erase(pos);
    if (entries.empty()) listeners_.erase(it);
}

void EventDispatcher::removeAllEventListeners(const std::string& type) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    for (auto& e : it->second) e->removed = true;
    listeners_.erase(it);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    return it != listeners_.end() && !it->second.empty();
}

bool EventDispatcher::dispatchEvent(Event& event) {
    event.setTarget(this);
    event.setCurrentTarget(this);
    event.setEventPhase(EventPhase::AT_TARGET);
    invokeListeners(event, false);
    return !event.isDefaultPrevented();
}

void EventDispatcher::invokeListeners(Event& event, bool capturePhase) {
    auto it = listeners_.find(event.type());
    if (it == listeners_.end()) return;
    event.setCurrentTarget(this);
    // The snapshot fixes who is called: later additions wait for the next
    // dispatch, and the removed flag skips entries taken out meanwhile.
    std::vector<std::shared_ptr<Entry>> snapshot;
    snapshot.reserve(it->second.size());
    for (const auto& e : it->second)
        if (e->useCapture == capturePhase) snapshot.push_back(e);
    for (const auto& e : snapshot) {
        if (event.immediatePropagationStopped()) break;
        if (e->removed) continue;
        e->fn(event);
    }
}

} // namespace platform
