#pragma once

#include <functional>

namespace platform {

// Work handed to the main thread from any thread. The event loop runs the
// queue once per turn; tests run it themselves.
class MainThread {
public:
    static void post(std::function<void()> task);
    // Runs every task queued before the call; returns how many ran.
    static int runPending();
    // Runs tasks until none is left or timeoutMs passed (waiting for workers).
    static int runUntilIdle(int timeoutMs = 5000);
    // Tasks not yet run, plus work that will post (pending workers).
    static int pendingCount();
    static bool isMainThread();
    // Workers register while they run so runUntilIdle can wait for them.
    static void beginWork();
    static void endWork();
};

} // namespace platform
