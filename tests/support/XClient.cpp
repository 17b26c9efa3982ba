/*
 * Looks at and acts on windows through an Xlib connection of its own, opened in the constructor
 * and held in display_ until the destructor closes it. Requests on a window that may vanish at any
 * moment run under a Quiet guard, so an X error ends as a 0, false or null result, or as nothing
 * at all. Lookups walk the window tree down from the root. Input takes one of two paths: events
 * sent to one window with XSendEvent, or real pointer input played through XTEST. Actions on an
 * existing window end in a round trip, which proves the server handled the request, not that the
 * program behind the window has reacted.
 */
#include "support/XClient.h"

#include "support/TimeScale.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

namespace {

// Xlib's error handler is one for the whole process, and the game under test
// may have its own: ours is in place only while a call of ours runs, and the
// call waits for the server's answer, so its errors arrive meanwhile.
int swallow(Display*, XErrorEvent*) { return 0; }

// Scope guard for the error handler. Requests are buffered and their errors come back later, so
// the destructor must sync before it restores the old handler; the other way round, a late
// BadWindow would reach the old handler, and Xlib's default one ends the process.
class Quiet {
public:
    explicit Quiet(Display* display) : display_(display), previous_(XSetErrorHandler(swallow)) {}
    ~Quiet() {
        // Null is for a caller that closes the connection inside the guard's scope, as ~XClient
        // does: there is nothing left to sync with by now.
        if (display_) XSync(display_, False);
        XSetErrorHandler(previous_);
    }

private:
    Display* display_;
    XErrorHandler previous_;
};

// The EWMH title (UTF-8), which some programs set alone (SDL's message box);
// none when the window has no such title.
std::optional<std::string> netTitleOf(Display* display, Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so 1024 reads at most 4096 bytes of title. A window without
    // the property still gives Success, but with null data.
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) !=
            Success ||
        !data)
        return std::nullopt;
    std::optional<std::string> title;
    // If the property has another type than the one asked for, the server reports the real type
    // and no items, so type and format are checked before the bytes count as a title.
    if (type == utf8 && format == 8) title.emplace(reinterpret_cast<char*>(data), count);
    XFree(data);
    return title;
}

// Depth first, a window before its children, and children in the server's stacking order from the
// bottom up; of two siblings with the same title the lower one wins. A window that has a WM_NAME
// is judged by that alone, even if its _NET_WM_NAME would match. One with neither matches no
// title, not even an empty one, since an empty optional never equals a string.
Window findByTitle(Display* display, Window window, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        const bool match = title == name;
        XFree(name);
        if (match) return window;
    } else if (netTitleOf(display, window) == title) {
        return window;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    // Fails when the window went away during the walk; its branch then counts as not found and the
    // search goes on with its siblings.
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = findByTitle(display, children[i], title);
    if (children) XFree(children);
    return found;
}

// The window's title, as findByTitle reads it; empty when it has none.
std::string titleOf(Display* display, Window window) {
    std::string title;
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
        return title;
    }
    return netTitleOf(display, window).value_or("");
}

// The process id the window claims, 0 when it claims none or the property has an unexpected form.
long pidOf(Display* display, Window window) {
    const Atom netPid = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, netPid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        // Xlib hands out format 32 items as C longs, also where a long has 64 bits, so the data
        // must be read as long and not as a 32-bit integer.
        if (type == XA_CARDINAL && format == 32 && count == 1) pid = *reinterpret_cast<long*>(data);
        XFree(data);
    }
    return pid;
}

// Adds a line for each titled window and only counts the others in untitled. Children of an
// untitled window are still visited one level deeper, so a titled window at depth 2 is indented by
// four spaces even if no line stands for its parent.
void describeTree(Display* display, Window window, int depth, std::string& out, int& untitled) {
    const std::string title = titleOf(display, window);
    if (title.empty()) {
        ++untitled;
    } else {
        XWindowAttributes a;
        // Zeroed so that a window that vanished after its title was read prints as gone with
        // 0x0+0+0 rather than with stray values.
        std::memset(&a, 0, sizeof a);
        const bool exists = XGetWindowAttributes(display, window, &a) != 0;
        const char* state = !exists                         ? "gone"
                            : a.map_state == IsViewable     ? "viewable"
                            : a.map_state == IsUnviewable   ? "mapped, a parent unmapped"
                                                            : "unmapped";
        char id[32];
        std::snprintf(id, sizeof id, "0x%lx", window);
        out += std::string(2 * depth, ' ') + id + " \"" + title + "\" " + state + " " + std::to_string(a.width) +
               "x" + std::to_string(a.height) + "+" + std::to_string(a.x) + "+" + std::to_string(a.y);
        if (const long pid = pidOf(display, window)) out += " pid " + std::to_string(pid);
        out += "\n";
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) describeTree(display, children[i], depth + 1, out, untitled);
    if (children) XFree(children);
}

} // namespace

// XOpenDisplay gives null on failure; connected() tells, and the other methods check for it before
// they use the connection.
XClient::XClient(const std::string& display) {
    display_ = XOpenDisplay(display.c_str());
}

XClient::~XClient() {
    if (!display_) return;
    // Built with null because the guard outlives XCloseDisplay below, and a sync on a closed
    // display would use freed memory. The explicit XSync takes its place and collects the last
    // errors while they are still swallowed.
    Quiet quiet(nullptr);
    XSync(display_, False);
    XCloseDisplay(display_);
}

unsigned long XClient::windowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version from the struct to know its layout and refuses the call if it is not
    // filled in first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return info.info.x11.window;
}

unsigned long XClient::root() { return display_ ? DefaultRootWindow(display_) : 0; }

unsigned long XClient::findWindow(const std::string& title) {
    if (!display_) return 0;
    Quiet quiet(display_);
    return findByTitle(display_, DefaultRootWindow(display_), title);
}

// Looks at least once, then every 50 ms until the deadline. A window that exists but is not yet
// viewable, itself or a parent being unmapped, counts as not there. baseMs goes unscaled to both
// deadlineIn and noteWaitRanOut, so it must not be scaled by the caller.
unsigned long XClient::waitForWindow(const std::string& title, int baseMs) {
    const auto deadline = deadlineIn(std::chrono::milliseconds(baseMs));
    for (;;) {
        if (const unsigned long w = findWindow(title)) {
            XWindowAttributes a;
            std::memset(&a, 0, sizeof a);
            Quiet quiet(display_);
            if (XGetWindowAttributes(display_, w, &a) && a.map_state == IsViewable) return w;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            noteWaitRanOut(std::chrono::milliseconds(baseMs));
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::string XClient::describeWindows() {
    if (!display_) return "no connection to the display\n";
    Quiet quiet(display_);
    std::string out;
    int untitled = 0;
    describeTree(display_, DefaultRootWindow(display_), 0, out, untitled);
    return out + std::to_string(untitled) + " windows without a title\n";
}

// Only flushes, so the window may not be on the screen yet when its id is returned; waitForWindow
// can wait for that. The window belongs to this connection and goes when the XClient is destroyed.
unsigned long XClient::showWindow(const std::string& title, int width, int height) {
    if (!display_) return 0;
    const Window w = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, width, height, 0, 0, 0xFFFFFF);
    // Named before it is mapped, so the title is there when a window manager first handles the
    // window.
    XStoreName(display_, w, title.c_str());
    XMapWindow(display_, w);
    XFlush(display_);
    return w;
}

bool XClient::geometry(unsigned long window, Geometry& out) {
    XWindowAttributes a;
    std::memset(&a, 0, sizeof a);
    if (!display_) return false;
    Quiet quiet(display_);
    if (!XGetWindowAttributes(display_, window, &a)) return false;
    // Width and height leave out the window's border, which frame() adds. On failure out keeps its
    // old values.
    out = {a.x, a.y, a.width, a.height};
    return true;
}

bool XClient::frame(unsigned long window, Geometry& out) {
    if (!display_) return false;
    Quiet quiet(display_);
    // The top-level window that holds it: a window manager's frame, or the
    // window itself where there is none.
    Window top = window;
    for (;;) {
        Window rootOf = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, top, &rootOf, &parent, &children, &count)) return false;
        if (children) XFree(children);
        // The parent is 0 only when the given window is the root itself; otherwise the climb stops
        // at the root's direct child, whose position is therefore a screen position.
        if (parent == 0 || parent == rootOf) break;
        top = parent;
    }
    XWindowAttributes a;
    std::memset(&a, 0, sizeof a);
    if (!XGetWindowAttributes(display_, top, &a)) return false;
    // The border lies outside the width on both sides: 800 wide with a border of 1 gives 802.
    out = {a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
    return true;
}

platform::BitmapDataPtr XClient::image(unsigned long window) {
    Geometry g;
    if (!geometry(window, g) || g.width <= 0 || g.height <= 0) return nullptr;
    Quiet quiet(display_);
    // Gives null, through a swallowed BadMatch, when the window is not viewable, reaches off the
    // screen or shrank since geometry() read its size. Other windows lying over it show up in the
    // picture.
    XImage* img = XGetImage(display_, window, 0, 0, g.width, g.height, AllPlanes, ZPixmap);
    if (!img) return nullptr;
    auto out = platform::BitmapData::create(g.width, g.height, false, 0xFF000000);
    // The low 24 bits are taken as the colour and the alpha is forced to opaque: 0x00336699
    // becomes 0xFF336699.
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            out->setPixel32(x, y, 0xFF000000u | static_cast<std::uint32_t>(XGetPixel(img, x, y) & 0xFFFFFF));
    XDestroyImage(img);
    return out;
}

namespace {

// Fills what motion and button events have in common. The root coordinates and the time stay 0,
// and the fields after the state differ by type, so the callers set those through the matching
// union member.
XEvent pointerEvent(Display* display, int type, unsigned long window, int x, int y) {
    XEvent e;
    std::memset(&e, 0, sizeof e);
    // Pointer events share their fields up to the state.
    XButtonEvent& b = e.xbutton;
    b.type = type;
    b.display = display;
    b.window = window;
    b.root = DefaultRootWindow(display);
    b.x = x;
    b.y = y;
    return e;
}

} // namespace

void XClient::move(unsigned long window, int x, int y) {
    if (!display_) return;
    Quiet quiet(display_);
    XEvent e = pointerEvent(display_, MotionNotify, window, x, y);
    e.xmotion.same_screen = True;
    // Goes to the clients that selected motion on the window, or else on up to an ancestor where
    // one did. The real pointer stays where it is, so pointer() does not change.
    XSendEvent(display_, window, True, PointerMotionMask, &e);
    sync();
}

void XClient::sendButton(unsigned long window, bool down, int x, int y) {
    if (!display_) return;
    Quiet quiet(display_);
    XEvent e = pointerEvent(display_, down ? ButtonPress : ButtonRelease, window, x, y);
    e.xbutton.button = Button1;
    // The state tells which buttons were down just before the event: none for the press, the left
    // one for its release.
    e.xbutton.state = down ? 0 : Button1Mask;
    e.xbutton.same_screen = True;
    XSendEvent(display_, window, True, down ? ButtonPressMask : ButtonReleaseMask, &e);
    sync();
}

void XClient::press(unsigned long window, int x, int y) { sendButton(window, true, x, y); }
void XClient::release(unsigned long window, int x, int y) { sendButton(window, false, x, y); }

std::pair<int, int> XClient::pointer() {
    if (!display_) return {0, 0};
    Window root = 0, child = 0;
    int x = 0, y = 0, inX = 0, inY = 0;
    unsigned int mask = 0;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &inX, &inY, &mask);
    return {x, y};
}

std::pair<int, int> XClient::screenPoint(unsigned long window, int x, int y) {
    if (!display_) return {0, 0};
    Quiet quiet(display_);
    int screenX = 0, screenY = 0;
    Window child = 0;
    // The server adds up the offsets of all parents, so no walk up the tree is needed. If the
    // window is gone the result stays 0, 0.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &screenX, &screenY, &child);
    return {screenX, screenY};
}

void XClient::warpPointer(int screenX, int screenY) {
    if (!display_) return;
    Quiet quiet(display_);
    XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, screenX, screenY);
    sync();
}

bool XClient::canMovePointer() {
    int event = 0, error = 0, major = 0, minor = 0;
    return display_ && XTestQueryExtension(display_, &event, &error, &major, &minor);
}

// XTEST input goes to whatever lies under the pointer, so a window covering the point gets the
// click instead. The two pauses make the call last at least 300 ms at scale 1 and 900 ms at scale
// 3.
void XClient::pointerClick(unsigned long window, int x, int y) {
    if (!display_) return;
    Quiet quiet(display_);
    int screenX = 0, screenY = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &screenX, &screenY, &child);
    // Paused between the steps as a hand is, so the game sees the move in
    // one frame and the press and release in later ones (scaled: a slower
    // build's frames take longer).
    auto settle = [this] {
        sync();
        sleepScaled(std::chrono::milliseconds(150));
    };
    // Screen -1 means the one the pointer is on.
    XTestFakeMotionEvent(display_, -1, screenX, screenY, CurrentTime);
    settle();
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    settle();
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    sync();
}

void XClient::movePointer(unsigned long window, int x, int y) {
    if (!display_) return;
    Quiet quiet(display_);
    int screenX = 0, screenY = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &screenX, &screenY, &child);
    XTestFakeMotionEvent(display_, -1, screenX, screenY, CurrentTime);
    sync();
}

void XClient::pointerTap() {
    if (!display_) return;
    Quiet quiet(display_);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    // Both events sit in Xlib's buffer until here and leave together; a sync between them would
    // part the press from the release.
    XFlush(display_);
}

void XClient::moveResize(unsigned long window, int x, int y, int width, int height) {
    if (!display_) return;
    Quiet quiet(display_);
    // Under a window manager this is a request that it may alter or refuse, so read geometry()
    // afterwards instead of relying on the size asked for.
    XMoveResizeWindow(display_, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    sync();
}

void XClient::requestClose(unsigned long window) {
    if (!display_) return;
    Quiet quiet(display_);
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers to the client that created the window, whatever
    // it selected. The program decides itself whether to close.
    XSendEvent(display_, window, False, NoEventMask, &e);
    sync();
}

void XClient::iconify(unsigned long window) {
    if (!display_) return;
    Quiet quiet(display_);
    XIconifyWindow(display_, window, DefaultScreen(display_));
    sync();
}

void XClient::unmap(unsigned long window) {
    if (!display_) return;
    Quiet quiet(display_);
    XUnmapWindow(display_, window);
    sync();
}

void XClient::map(unsigned long window) {
    if (!display_) return;
    Quiet quiet(display_);
    XMapWindow(display_, window);
    sync();
}

void XClient::destroy(unsigned long window) {
    if (!display_) return;
    Quiet quiet(display_);
    // Removes only the window and its children; the program keeps its connection, unlike with
    // killClient.
    XDestroyWindow(display_, window);
    sync();
}

void XClient::killClient(unsigned long window) {
    if (!display_) return;
    Quiet quiet(display_);
    // Any resource id names its owner, so all of that program's windows are affected, not just
    // this one.
    XKillClient(display_, window);
    sync();
}

// Waits until the server has handled everything sent so far; False keeps queued events. Call it
// under a Quiet guard, since errors arrive here.
void XClient::sync() { XSync(display_, False); }

} // namespace testing_support
