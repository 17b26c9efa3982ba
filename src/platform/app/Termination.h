#pragma once

namespace platform {

// How the program ends when it is told to from outside, and how long its end
// may take. SIGTERM and SIGINT end it as a close of its window does: the loop
// ends with 0 after the exit listeners, once. From the moment it is asked to
// end (a signal, or the loop over and the program being taken down) it ends
// within a few seconds whatever it waits for: past the bound the X
// connection is cut, so a request that waits for a lost window or a server
// that does not answer fails and the process ends with the code it was to
// end with (the exit listeners run first if they have not); past a second
// bound the process ends as it stands.
class Termination {
public:
    // Once per process, first thing in the program's own entry (a signal
    // before it would end the process by the signal); tests that drive an
    // Application themselves leave signals to their runner. The two signals
    // are unblocked in the calling thread, so one held back pending by
    // whoever started the program is taken as a request to end.
    static void install();
    // Only the two handlers, with nothing else set up: for the program's
    // earliest code (before the libraries' start-up code, see main.cpp),
    // async-signal-safe. A signal taken before install() is kept for it.
    static void takeSignals();
    static bool installed();
    // A signal has asked the program to end; the loop ends as on a close.
    static bool requested();
    // The loop is over with this code and the program is being taken down.
    static void shuttingDown(int code);
    // The program is down: what is left is the process's own exit (or an
    // error's report, perhaps a message box the player reads), which no
    // bound cuts short.
    static void ended();

    // While the exit listeners run (they write the saves), the last bound
    // waits for them.
    class ListenersRunning {
    public:
        ListenersRunning();
        ~ListenersRunning();
        ListenersRunning(const ListenersRunning&) = delete;
        ListenersRunning& operator=(const ListenersRunning&) = delete;
    };

    // The bounds, in milliseconds: from the request to the cut, and from the
    // cut to the end as it stands.
    static constexpr int kCutAfterMs = 2000;
    static constexpr int kEndAfterCutMs = 1000;
};

} // namespace platform
