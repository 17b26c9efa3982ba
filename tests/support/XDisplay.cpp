#include "support/XDisplay.h"

#include "support/TimeScale.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {

bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

void remember(const char* name, bool& had, std::string& old) {
    const char* v = std::getenv(name);
    had = v != nullptr;
    if (had) old = v;
}

void restore(const char* name, bool had, const std::string& old) {
    if (had) ::setenv(name, old.c_str(), 1);
    else ::unsetenv(name);
}

} // namespace

XDisplay::XDisplay(int width, int height, WindowManager wm) {
    if (!onPath("Xvfb")) {
        why_ = "Xvfb is not installed";
        return;
    }
    if (wm == WithWindowManager && !onPath("openbox")) {
        why_ = "openbox is not installed";
        return;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        why_ = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid_ = ::fork();
    if (pid_ == 0) {
        // A test that crashes (what some of them look for) takes its server along.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Xvfb picks a free display itself and writes its number to the pipe.
        int out = ::dup(fds[1]);
        int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            ::dup2(devnull, STDOUT_FILENO);
            ::dup2(devnull, STDERR_FILENO);
        }
        const std::string fd = std::to_string(out);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                 "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    if (pid_ < 0) {
        ::close(fds[0]);
        why_ = std::string("fork: ") + std::strerror(errno);
        return;
    }
    std::string number;
    const auto deadline = deadlineIn(std::chrono::milliseconds(kGenerousMs));
    while (number.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buf[32];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty()) {
        why_ = "Xvfb did not start";
        if (std::chrono::steady_clock::now() >= deadline) {
            noteWaitRanOut(std::chrono::milliseconds(kGenerousMs));
            why_ += " within its wait; " + loadNote();
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return;
    }
    name_ = ":" + number;
    if (wm == WithWindowManager && !startWindowManager()) {
        name_.clear();
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

namespace {

// A window manager says it runs through a child window of the root named by
// _NET_SUPPORTING_WM_CHECK.
bool windowManagerRuns(Display* d) {
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                                          &count, &after, &data) == Success &&
                       type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return found;
}

// A window manager puts WM_STATE on each window it manages.
bool managed(Display* d, Window w) {
    const Atom state = XInternAtom(d, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(d, w, state, 0, 2, False, state, &type, &format, &count, &after, &data) ==
                           Success &&
                       type == state && count >= 1;
    if (data) XFree(data);
    return found;
}

// openbox names its check window early in its start, and a map request that
// comes after that but before it has fully started is lost: that window is
// never shown. So the window manager counts as running once it has shown a
// window of ours whose map it was asked for (redirected: the window is
// reparented before it is mapped, where a map straight through, before the
// redirect, maps it at once). Every later map request is handled then. A
// request still unanswered is asked again now and then: a lost one would
// never be.
class MapProbe {
public:
    explicit MapProbe(Display* d) : d_(d) {}
    ~MapProbe() { drop(); }
    MapProbe(const MapProbe&) = delete;
    MapProbe& operator=(const MapProbe&) = delete;

    // True once the window manager handles map requests.
    bool answered() {
        if (!window_) {
            window_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 0, 0, 1, 1, 0, 0, 0);
            XSelectInput(d_, window_, StructureNotifyMask);
            XMapWindow(d_, window_);
            asked_ = std::chrono::steady_clock::now();
            reparented_ = mappedStraight_ = false;
        }
        XSync(d_, False);
        XEvent e;
        while (XCheckWindowEvent(d_, window_, StructureNotifyMask, &e)) {
            if (e.type == ReparentNotify) reparented_ = true;
            else if (e.type == MapNotify && !reparented_) mappedStraight_ = true;
        }
        if (mappedStraight_) {
            // Mapped before the window manager took the maps over: a new one.
            drop();
            return false;
        }
        if (reparented_ && managed(d_, window_)) return true;
        if (std::chrono::steady_clock::now() - asked_ > std::chrono::milliseconds(250)) {
            XMapWindow(d_, window_);
            asked_ = std::chrono::steady_clock::now();
        }
        return false;
    }

private:
    void drop() {
        if (!window_) return;
        XDestroyWindow(d_, window_);
        XSync(d_, False);
        window_ = 0;
    }

    Display* d_;
    Window window_ = 0;
    bool reparented_ = false, mappedStraight_ = false;
    std::chrono::steady_clock::time_point asked_{};
};

} // namespace

bool XDisplay::startWindowManager() {
    wmPid_ = ::fork();
    if (wmPid_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            ::dup2(devnull, STDOUT_FILENO);
            ::dup2(devnull, STDERR_FILENO);
        }
        ::setenv("DISPLAY", name_.c_str(), 1);
        ::execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (wmPid_ < 0) {
        why_ = std::string("fork: ") + std::strerror(errno);
        return false;
    }
    Display* d = XOpenDisplay(name_.c_str());
    if (!d) {
        why_ = "the new display could not be opened";
        return false;
    }
    const auto deadline = deadlineIn(std::chrono::milliseconds(kGenerousMs));
    bool runs = false;
    {
        MapProbe probe(d);
        while (!(runs = windowManagerRuns(d) && probe.answered()) && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(wmPid_, &status, WNOHANG) == wmPid_) {
                wmPid_ = -1;
                break;
            }
            ::usleep(20000);
        }
    }
    XCloseDisplay(d);
    if (!runs) {
        why_ = "openbox did not start";
        if (wmPid_ > 0 && std::chrono::steady_clock::now() >= deadline) {
            noteWaitRanOut(std::chrono::milliseconds(kGenerousMs));
            why_ += " within its wait; " + loadNote();
        }
        if (wmPid_ > 0) {
            ::kill(wmPid_, SIGKILL);
            ::waitpid(wmPid_, nullptr, 0);
            wmPid_ = -1;
        }
    }
    return runs;
}

XDisplay::~XDisplay() {
    if (used_) {
        restore("DISPLAY", hadDisplay_, oldDisplay_);
        restore("SDL_VIDEODRIVER", hadDriver_, oldDriver_);
    }
    if (wmPid_ > 0) {
        ::kill(wmPid_, SIGTERM);
        ::waitpid(wmPid_, nullptr, 0);
    }
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

void XDisplay::use() {
    if (!available()) return;
    if (!used_) {
        remember("DISPLAY", hadDisplay_, oldDisplay_);
        remember("SDL_VIDEODRIVER", hadDriver_, oldDriver_);
        used_ = true;
    }
    ::setenv("DISPLAY", name_.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
}

} // namespace testing_support
