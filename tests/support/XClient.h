#pragma once

#include "platform/display/BitmapData.h"

#include <SDL_video.h>

#include <string>
#include <utility>

struct _XDisplay;  // Xlib's Display

namespace testing_support {

// Another program on an X display: a connection of its own that looks at,
// clicks into, resizes or destroys a window, as a window manager or a tool
// like it would. Its X errors (a window already gone) are not fatal. Its
// waits take base times and scale them (TimeScale.h).
class XClient {
public:
    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
    };

    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool connected() const { return display_ != nullptr; }

    // The X id of an SDL window of this process (x11 driver), 0 otherwise.
    static unsigned long windowOf(SDL_Window* window);
    // The screen's root window: image(root()) is the whole screen.
    unsigned long root();
    // The first window with this title (WM_NAME, or _NET_WM_NAME where it has
    // no WM_NAME), 0 when none (yet).
    unsigned long findWindow(const std::string& title);
    // The same, waiting up to baseMs × timeScale() (TimeScale.h) for the
    // window to be there and shown.
    unsigned long waitForWindow(const std::string& title, int baseMs);
    // Every window of the screen with a title, a line each, indented by its
    // depth in the tree: id, title, map state, geometry and the process that
    // says it owns it (_NET_WM_PID). For a failure to show what is there.
    std::string describeWindows();
    // False when the window does not exist. Its place is within its parent
    // (under a window manager, the frame).
    bool geometry(unsigned long window, Geometry& out);
    // The window with what a window manager put around it, on the screen
    // (without one, the window itself).
    bool frame(unsigned long window, Geometry& out);
    // The window's content as the X server shows it, top row first; null
    // when it does not exist.
    platform::BitmapDataPtr image(unsigned long window);

    // Pointer and button events at a point of the window, as the server
    // would deliver them.
    void move(unsigned long window, int x, int y);
    void press(unsigned long window, int x, int y);
    void release(unsigned long window, int x, int y);
    // Where the pointer is on the screen.
    std::pair<int, int> pointer();
    // A point of the window on the screen (through a window manager's frame).
    std::pair<int, int> screenPoint(unsigned long window, int x, int y);
    // The real pointer put at a point of the screen (XWarpPointer), as a
    // mouse moved there would.
    void warpPointer(int screenX, int screenY);
    // False when the server cannot move the real pointer (no XTEST).
    bool canMovePointer();
    // The real pointer moved onto a point of the window and its left button
    // pressed and released there, as a mouse does.
    void pointerClick(unsigned long window, int x, int y);
    // The real pointer moved onto a point of the window.
    void movePointer(unsigned long window, int x, int y);
    // The left button pressed and released where the pointer is, both sent
    // in one flush, as a tap on a touchpad or a remote desktop does.
    void pointerTap();
    // A plain window of this client's, titled, mapped at once, as a program
    // shows one; 0 without a connection.
    unsigned long showWindow(const std::string& title, int width, int height);
    // What a window manager does when it grants a size.
    void moveResize(unsigned long window, int x, int y, int width, int height);
    // The window's close button (the window manager's delete request).
    void requestClose(unsigned long window);
    // Asks the window manager to minimise the window (nothing happens
    // without one).
    void iconify(unsigned long window);
    // Takes the window off the screen, as a tool may without a window
    // manager; map puts it back (and, under a window manager, restores a
    // minimised one).
    void unmap(unsigned long window);
    void map(unsigned long window);
    void destroy(unsigned long window);
    // Cuts the connection of the window's program.
    void killClient(unsigned long window);

private:
    ::_XDisplay* display_ = nullptr;
    void sendButton(unsigned long window, bool down, int x, int y);
    void sync();
};

} // namespace testing_support
