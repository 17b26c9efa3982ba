#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// A monotonic time source in nanoseconds. The platform reads time only
// through one, so tests can step it by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowNanos() const = 0;
    // True when waiting for it takes real time (the event loop sleeps only then).
    virtual bool isRealTime() const { return true; }
};
using ClockPtr = std::shared_ptr<Clock>;

// std::chrono::steady_clock.
class SteadyClock : public Clock {
public:
    std::int64_t nowNanos() const override;
};

// Time that moves only when told to.
class SteppedClock : public Clock {
public:
    explicit SteppedClock(std::int64_t startNanos = 0) : now_(startNanos) {}
    std::int64_t nowNanos() const override { return now_; }
    bool isRealTime() const override { return false; }
    void advanceMillis(double ms) { now_ += static_cast<std::int64_t>(ms * 1e6); }
    void advanceNanos(std::int64_t ns) { now_ += ns; }

private:
    std::int64_t now_;
};

} // namespace platform
