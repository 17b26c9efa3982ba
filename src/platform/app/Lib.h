#pragma once

#include "platform/app/Clock.h"
#include "platform/display/MovieClip.h"

#include <cstdint>

namespace platform {

// The program's root display object and its millisecond timer.
class Lib {
public:
    // The root clip on the stage of the application's window; null before a
    // window exists (or what setCurrent gave).
    static MovieClipPtr current();
    // Set by the window; tests may set a root of their own (null clears).
    static void setCurrent(MovieClipPtr root);
    // The stage the root clip is on; null without a root or a stage.
    static Stage* stage();

    // Milliseconds since the timer started, from a monotonic clock. The int
    // form wraps around after 24.8 days; the 64-bit form does not.
    static int getTimer();
    static std::int64_t getTimer64();

    // The clock every platform timing reads; setting one restarts the timer
    // at 0. Null puts back the steady clock.
    static void setClock(ClockPtr clock);
    static const ClockPtr& clock();
};

} // namespace platform
