#include "platform/app/Termination.h"
#include "platform/util/Log.h"

#include "platform/app/X11Window.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// Only what a signal handler and a thread that outlives main() may touch:
// nothing here is destroyed at the process's exit.
std::atomic<bool> isInstalled{false};
std::atomic<bool> signalled{false};
std::atomic<bool> shutting{false};
std::atomic<bool> over{false};
// Signals so far, and how many had come when the program was down.
std::atomic<int> signals{0};
std::atomic<int> signalsWhenOver{0};
std::atomic<int> shutdownCode{0};
std::atomic<int> listeners{0};
int wake[2] = {-1, -1};

void nudge() {
    const int saved = errno;
    const char byte = 1;
    // Full only when the watchdog has not read yet: it wakes all the same.
    [[maybe_unused]] const ssize_t n = ::write(wake[1], &byte, 1);
    errno = saved;
}

void onSignal(int) {
    ++signals;
    signalled.store(true);
    nudge();
}

// The code the process ends with: the loop's once it is over, else the one
// a close gives.
int endCode() { return shutting.load() ? shutdownCode.load() : 0; }

void watch() {
    using Clock = std::chrono::steady_clock;
    bool armed = false, cut = false;
    Clock::time_point deadline{};
    for (;;) {
        int timeout = -1;
        if (armed) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            timeout = left > 0 ? static_cast<int>(left) : 0;
        }
        pollfd p{wake[0], POLLIN, 0};
        if (::poll(&p, 1, timeout) > 0) {
            char buffer[64];
            while (::read(wake[0], buffer, sizeof buffer) > 0) {
            }
        }
        if (over.load()) {
            // A signal now (say, while an error's message box is up) ends
            // the process at once: nothing is left to write.
            if (signals.load() > signalsWhenOver.load()) ::_exit(endCode());
            armed = false;
            continue;
        }
        if (!armed && (signalled.load() || shutting.load())) {
            armed = true;
            deadline = Clock::now() + std::chrono::milliseconds(Termination::kCutAfterMs);
        }
        if (!armed || Clock::now() < deadline) continue;
        if (!cut) {
            cut = true;
            deadline = Clock::now() + std::chrono::milliseconds(Termination::kEndAfterCutMs);
            // A request that waits for the server now fails, and the X
            // error path ends the process on the main thread, perhaps
            // before this thread runs again: the line comes first.
            if (X11Window::canCutConnection()) {
                writeStderr("The game's end waited too long for the X server; the connection is closed\n");
                if (X11Window::cutConnection(endCode())) continue;
            }
        }
        // The saves are never cut short.
        if (listeners.load() > 0) {
            deadline = Clock::now() + std::chrono::milliseconds(50);
            continue;
        }
        writeStderr("The game's end waited too long; the game ends now\n");
        ::_exit(endCode());
    }
}

} // namespace

void Termination::takeSignals() {
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

void Termination::install() {
    if (isInstalled.exchange(true)) return;
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        isInstalled.store(false);
        return;
    }
    // One that came before: the watch's bound starts now.
    if (signalled.load()) nudge();
    try {
        std::thread(watch).detach();
    } catch (const std::exception&) {
        // No bound then; the signals still end the loop as a close does.
        log("app", "The watch over the game's end could not start");
    }
    takeSignals();
    // One that a launcher held back until now is taken here, as a close.
    sigset_t ends;
    sigemptyset(&ends);
    sigaddset(&ends, SIGTERM);
    sigaddset(&ends, SIGINT);
    ::pthread_sigmask(SIG_UNBLOCK, &ends, nullptr);
}

bool Termination::installed() { return isInstalled.load(); }

bool Termination::requested() { return signalled.load(); }

void Termination::shuttingDown(int code) {
    if (!isInstalled.load() || shutting.load()) return;
    shutdownCode.store(code);
    shutting.store(true);
    nudge();
}

void Termination::ended() {
    if (!isInstalled.load()) return;
    signalsWhenOver.store(signals.load());
    over.store(true);
    nudge();
}

Termination::ListenersRunning::ListenersRunning() { ++listeners; }
Termination::ListenersRunning::~ListenersRunning() { --listeners; }

} // namespace platform
