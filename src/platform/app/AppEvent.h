#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

// A list of callbacks of the application side (exit, preloader progress).
// Listeners run in the order they were added; one removed while the event
// runs is not called afterwards, one added while it runs waits for the next.
template <typename... Args>
class AppEvent {
public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id add(Listener fn, bool once = false) {
        entries_.push_back({++lastId_, std::move(fn), once, false});
        return lastId_;
    }
    void remove(Id id) {
        for (auto& e : entries_)
            if (e.id == id) e.removed = true;
        if (depth_ == 0) compact();
    }
    void removeAll() {
        for (auto& e : entries_) e.removed = true;
        if (depth_ == 0) compact();
    }
    bool has() const {
        for (const auto& e : entries_)
            if (!e.removed) return true;
        return false;
    }
    void dispatch(Args... args) {
        ++depth_;
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (entries_[i].removed) continue;
            if (entries_[i].once) entries_[i].removed = true;
            Listener fn = entries_[i].fn;  // the entry may move while it runs
            fn(args...);
        }
        if (--depth_ == 0) compact();
    }

private:
    struct Entry {
        Id id;
        Listener fn;
        bool once;
        bool removed;
    };
    std::vector<Entry> entries_;
    Id lastId_ = 0;
    int depth_ = 0;
    void compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    }
};

} // namespace platform
