#pragma once

#include <string>
#include <sys/types.h>

namespace testing_support {

// A virtual X display of its own (Xvfb, with no window manager or with
// openbox), for tests of what a real window system does that the offscreen
// driver cannot: full screen granted or not, a window resized, moved or
// destroyed by another client. Its start waits on the suite's time scale
// (TimeScale.h), generously: a display that is slow to start must not turn
// a test into a skip.
//
//   XDisplay x;                              // or XDisplay x(XDisplay::WithWindowManager);
//   if (!x.available()) GTEST_SKIP() << x.whyUnavailable();
//   x.use();   // SDL in this process now opens its windows there
class XDisplay {
public:
    enum WindowManager { NoWindowManager, WithWindowManager };

    explicit XDisplay(int width = 1920, int height = 1080, WindowManager wm = NoWindowManager);
    explicit XDisplay(WindowManager wm) : XDisplay(1920, 1080, wm) {}
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool available() const { return !name_.empty(); }
    const std::string& whyUnavailable() const { return why_; }
    // ":N", empty when unavailable.
    const std::string& name() const { return name_; }
    // The Xvfb process, for a test that makes the server stop answering
    // (SIGSTOP, then SIGCONT); -1 when unavailable.
    pid_t serverPid() const { return pid_; }
    // Points DISPLAY at this display and SDL_VIDEODRIVER at x11 for this
    // process (before SDL's video starts); both are put back on destruction.
    // SDL's video keeps its connection (and the GL driver it loaded) for the
    // rest of the process: one display per test process, as CTest runs each
    // case on its own.
    void use();

private:
    // Starts openbox on the display and waits until it manages the screen
    // and shows a window mapped then: a window a test maps from then on is
    // shown.
    bool startWindowManager();

    pid_t pid_ = -1;
    pid_t wmPid_ = -1;
    std::string name_;
    std::string why_;
    bool used_ = false;
    bool hadDisplay_ = false, hadDriver_ = false;
    std::string oldDisplay_, oldDriver_;
};

} // namespace testing_support
