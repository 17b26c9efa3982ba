#include "platform/app/X11Window.h"
#include "platform/util/Log.h"

#include <SDL_syswm.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#ifdef SDL_VIDEO_DRIVER_X11
#define QB_X11_WATCH 1
#endif

namespace platform {

#ifdef QB_X11_WATCH

namespace {

// Xlib's handlers are process-wide, and errors about a destroyed window keep
// coming until SDL has let go of it (its own XDestroyWindow at the end among
// them), so what they need outlives any one X11Window.
struct Watch {
    Display* display = nullptr;   // SDL's connection
    SDL_Window* sdlWindow = nullptr;
    ::Window window = 0;          // the watched window's current id
    std::vector<::Window> earlier; // ids SDL has made the window under before
    bool errorOnWindow = false;   // an error named it; the next query tells why
    bool anyLost = false;
    std::vector<::Window> gone;
    // The size last asked of the server; asked again only once the server
    // has said something about the window (or an error has named it).
    bool sizeKnown = false;
    int width = 0, height = 0;
    XErrorHandler previous = nullptr;
    XIOErrorHandler previousIO = nullptr;
    std::function<void(int)> onConnectionLost;
};

// The connection's socket and the code of a cut of ours: read from another
// thread and inside the error handler.
std::atomic<int> connectionFd{-1};
std::atomic<bool> cutByUs{false};
std::atomic<int> cutCode{0};

Watch& x11Watch() {
    static Watch w;
    return w;
}

bool contains(const std::vector<::Window>& ids, ::Window id) {
    for (::Window g : ids)
        if (g == id) return true;
    return false;
}

bool isGone(::Window id) { return contains(x11Watch().gone, id); }

bool windowInfo(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

// SDL makes the X window anew (a new id) when it changes how it shows
// frames, e.g. on the first frame of the CPU renderer. Reads SDL's own
// record only: safe inside Xlib's handlers.
void refreshId() {
    Watch& w = x11Watch();
    SDL_SysWMinfo info;
    if (!w.sdlWindow || !windowInfo(w.sdlWindow, info) || info.info.x11.window == w.window) return;
    if (w.window != 0 && !contains(w.earlier, w.window)) w.earlier.push_back(w.window);
    w.window = info.info.x11.window;
    w.sizeKnown = false;
}

int onError(Display* display, XErrorEvent* error) {
    Watch& w = x11Watch();
    if (display != w.display) return w.previous ? w.previous(display, error) : 0;
    // After a window is lost, what fails next (drawing into it, SDL's own
    // clean-up) follows from the loss: the game is closing anyway.
    if (w.anyLost || isGone(error->resourceid)) return 0;
    refreshId();
    // One SDL has let go of itself, while another program destroyed it too.
    if (contains(w.earlier, error->resourceid)) return 0;
    if (w.window != 0 && error->resourceid == w.window) {
        w.errorOnWindow = true;
        return 0;
    }
    return w.previous ? w.previous(display, error) : 0;
}

int onIOError(Display* display) {
    Watch& w = x11Watch();
    if (display != w.display) return w.previousIO ? w.previousIO(display) : 0;
    static bool ending = false;
    // Cut on purpose, the program ends as it was to end.
    const bool cut = cutByUs.load();
    const int code = cut ? cutCode.load() : 1;
    if (!ending) {
        ending = true;
        if (!cut) {
            // Straight to stderr: the program ends inside this handler.
            writeStderr("Error: the connection to the X display was lost; the game ends\n");
        }
        if (w.onConnectionLost) w.onConnectionLost(code);
    }
    std::fflush(nullptr);
    // Xlib would call exit() next, running destructors over a display that
    // is gone mid-frame: end here, with the saves already written.
    ::_exit(code);
}

void markLost(::Window id) {
    Watch& w = x11Watch();
    w.anyLost = true;
    if (id != 0 && !isGone(id)) w.gone.push_back(id);
}

} // namespace

std::unique_ptr<X11Window> X11Window::attach(SDL_Window* window, std::function<void(int)> onConnectionLost) {
    SDL_SysWMinfo info;
    if (!window || !windowInfo(window, info)) return nullptr;
    Watch& w = x11Watch();
    // One window at a time: what was kept of an earlier one (perhaps on
    // another server, where ids mean other windows) no longer applies.
    w.earlier.clear();
    w.gone.clear();
    w.anyLost = false;
    w.display = info.info.x11.display;
    w.sdlWindow = window;
    w.window = info.info.x11.window;
    w.errorOnWindow = false;
    w.sizeKnown = false;
    w.onConnectionLost = std::move(onConnectionLost);
    connectionFd.store(ConnectionNumber(w.display));
    // The server's events reach us through SDL: a size it grants on its own,
    // a window destroyed, without a question every frame.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    // After SDL's video start: its own handler becomes the one other errors
    // go on to. SDL puts back the one it found when its video stops, so a
    // later window installs ours again.
    if (XErrorHandler current = XSetErrorHandler(onError); current != onError) w.previous = current;
    if (XIOErrorHandler current = XSetIOErrorHandler(onIOError); current != onIOError) w.previousIO = current;
    // A server that closes the connection between Xlib's check that it can
    // write and the write makes the write raise SIGPIPE, which would end the
    // process before the handler above could write the saves. Ignored, the
    // write fails and the handler runs. A handler someone else set stays.
    struct sigaction sa {};
    if (::sigaction(SIGPIPE, nullptr, &sa) == 0 && sa.sa_handler == SIG_DFL) {
        sa.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &sa, nullptr);
    }
    return std::unique_ptr<X11Window>(new X11Window());
}

X11Window::X11Window() = default;

void X11Window::detach() {
    Watch& w = x11Watch();
    refreshId();
    // SDL hides a window it still takes as shown before it destroys it, and
    // waits for the server's word that it is unmapped. A window that another
    // program destroyed is never unmapped again, and SDL may even take it as
    // mapped (it reads the attributes the server refused to give): the wait
    // would last for ever. The word it waits for is put in its queue; if it
    // does not wait, it drops it with the window.
    XWindowAttributes a;
    std::memset(&a, 0, sizeof a);
    if (w.display && w.window != 0 && (isGone(w.window) || !XGetWindowAttributes(w.display, w.window, &a))) {
        markLost(w.window);
        XEvent unmapped;
        std::memset(&unmapped, 0, sizeof unmapped);
        unmapped.xunmap.type = UnmapNotify;
        unmapped.xunmap.display = w.display;
        unmapped.xunmap.event = w.window;
        unmapped.xunmap.window = w.window;
        XPutBackEvent(w.display, &unmapped);
    }
    w.sdlWindow = nullptr;
}

X11Window::~X11Window() {
    Watch& w = x11Watch();
    // SDL has destroyed the window by now. The errors of destroying one that
    // is gone come here, not to the handler SDL puts back when its video stops.
    if (w.display) XSync(w.display, False);
    if (w.window != 0 && !contains(w.earlier, w.window)) w.earlier.push_back(w.window);
    w.sdlWindow = nullptr;
    w.window = 0;
    w.errorOnWindow = false;
    w.sizeKnown = false;
    w.onConnectionLost = nullptr;
}

bool X11Window::notice(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const int type = event.syswm.msg->msg.x11.event.type;
    if (type != ConfigureNotify && type != DestroyNotify) return false;
    x11Watch().sizeKnown = false;
    return true;
}

void X11Window::forgetSize() { x11Watch().sizeKnown = false; }

bool X11Window::querySize(int& width, int& height) {
    Watch& w = x11Watch();
    if (w.window == 0 || isGone(w.window)) return false;
    refreshId();
    if (w.sizeKnown && !w.errorOnWindow) {
        width = w.width;
        height = w.height;
        return true;
    }
    XWindowAttributes a;
    std::memset(&a, 0, sizeof a);
    // A round trip: errors of earlier requests (a frame shown into a window
    // already gone) arrive before its answer.
    if (!XGetWindowAttributes(w.display, w.window, &a)) {
        markLost(w.window);
        return false;
    }
    if (w.errorOnWindow) {
        w.errorOnWindow = false;
        log("window", "An X request on the game's window failed; the game goes on");
    }
    width = w.width = a.width;
    height = w.height = a.height;
    w.sizeKnown = true;
    return true;
}

bool X11Window::lost() {
    const Watch& w = x11Watch();
    if (w.window == 0 || isGone(w.window)) return true;
    if (!w.errorOnWindow) return false;
    int width = 0, height = 0;
    return !querySize(width, height);
}

bool X11Window::screenPosition(int& x, int& y) {
    const Watch& w = x11Watch();
    if (!w.display || w.window == 0 || isGone(w.window)) return false;
    refreshId();
    ::Window child = 0;
    return XTranslateCoordinates(w.display, w.window, DefaultRootWindow(w.display), 0, 0, &x, &y, &child);
}

bool X11Window::pointer(int& x, int& y) {
    const Watch& w = x11Watch();
    if (!w.display) return false;
    ::Window root = 0, child = 0;
    int inX = 0, inY = 0;
    unsigned int mask = 0;
    return XQueryPointer(w.display, DefaultRootWindow(w.display), &root, &child, &x, &y, &inX, &inY, &mask);
}

void X11Window::warpPointer(int x, int y) {
    const Watch& w = x11Watch();
    if (!w.display) return;
    XWarpPointer(w.display, None, DefaultRootWindow(w.display), 0, 0, 0, 0, x, y);
    XFlush(w.display);
}

bool X11Window::cutConnection(int code) {
    const int fd = connectionFd.load();
    if (fd < 0) return false;
    cutCode.store(code);
    cutByUs.store(true);
    return ::shutdown(fd, SHUT_RDWR) == 0;
}

bool X11Window::canCutConnection() { return connectionFd.load() >= 0; }

#else

std::unique_ptr<X11Window> X11Window::attach(SDL_Window*, std::function<void(int)>) { return nullptr; }
X11Window::X11Window() = default;
void X11Window::detach() {}
X11Window::~X11Window() = default;
bool X11Window::notice(const SDL_Event&) { return false; }
void X11Window::forgetSize() {}
bool X11Window::querySize(int&, int&) { return false; }
bool X11Window::lost() { return false; }
bool X11Window::screenPosition(int&, int&) { return false; }
bool X11Window::pointer(int&, int&) { return false; }
void X11Window::warpPointer(int, int) {}
bool X11Window::cutConnection(int) { return false; }
bool X11Window::canCutConnection() { return false; }

#endif

} // namespace platform
