/*
 * Keeps the root clip, the clock and the timer's start in one function-local state, built on first
 * use; the timer therefore counts from the first call that touches it. Nothing here locks.
 */
#include "platform/app/Lib.h"

namespace platform {

namespace {

struct LibState {
    ClockPtr clock = std::make_shared<SteadyClock>();
    // Must stay below clock, which it reads while being initialised.
    std::int64_t startNanos = clock->nowNanos();
    MovieClipPtr current;
};

LibState& libState() {
    static LibState s;
    return s;
}

} // namespace

MovieClipPtr Lib::current() { return libState().current; }

void Lib::setCurrent(MovieClipPtr root) { libState().current = std::move(root); }

Stage* Lib::stage() {
    const MovieClipPtr& root = libState().current;
    return root ? root->stage() : nullptr;
}

std::int64_t Lib::getTimer64() {
    const LibState& s = libState();
    return (s.clock->nowNanos() - s.startNanos) / 1000000;
}

// At 2,147,483,648 ms the result becomes -2,147,483,648.
int Lib::getTimer() {
    // Wraps like a 32-bit counter instead of overflowing.
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(getTimer64())));
}

void Lib::setClock(ClockPtr clock) {
    LibState& s = libState();
    s.clock = clock ? std::move(clock) : std::make_shared<SteadyClock>();
    s.startNanos = s.clock->nowNanos();
}

const ClockPtr& Lib::clock() { return libState().clock; }

} // namespace platform
