#pragma once

#include <SDL_events.h>
#include <SDL_video.h>

#include <functional>
#include <memory>

namespace platform {

// The X server's own view of a window of SDL's x11 driver. SDL takes a size
// it asked for as granted: without a window manager, full screen leaves the
// window as it was while SDL reports the screen's size. And Xlib ends the
// process on an error about a window that another client has destroyed. This
// asks the server instead, and keeps errors about a lost window (and all that
// follow from it) from ending the game.
class X11Window {
public:
    // Null unless the window is on the x11 driver. onConnectionLost runs,
    // with the code the process ends with, when the connection to the X
    // server breaks (the client was killed, the server ended: 1, with an
    // error line) or was cut by cutConnection; the process ends right after
    // it, as Xlib requires.
    static std::unique_ptr<X11Window> attach(SDL_Window* window, std::function<void(int code)> onConnectionLost);
    // Before SDL destroys the window: the watch keeps its id only. A window
    // gone from the server is taken as unmapped, so SDL does not wait for it.
    void detach();
    // After SDL has destroyed the window.
    ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    // The window's size on the server; false (and lost() from then on) when
    // the window no longer exists there. Asks the server the first time and
    // after notice() or forgetSize(); the answer is kept until then.
    bool querySize(int& width, int& height);
    // Every event of the loop: the server's word that the window changed
    // (resized, moved, destroyed) makes the next querySize ask again, and
    // gives true.
    bool notice(const SDL_Event& event);
    // The next querySize asks again (after a request that may change the size).
    void forgetSize();
    // Once the window is gone, nothing more may be drawn into it. Asks the
    // server only after an error has named the window.
    bool lost();

    // Where the window's top-left corner is on the screen, as the server
    // has it (SDL's record may not have caught up with a window manager's
    // move); false when the server cannot say.
    bool screenPosition(int& x, int& y);

    // Where the pointer is on the screen; false when it is not on the
    // window's screen.
    bool pointer(int& x, int& y);
    // Puts the pointer at a point of the screen.
    void warpPointer(int x, int y);

    // From any thread: shuts the connection to the X server, so that what
    // waits for it fails and the process ends with code through the lost
    // connection's path. False when there is no connection.
    static bool cutConnection(int code);
    // From any thread: whether there is a connection to cut.
    static bool canCutConnection();
private:
    X11Window();
};

} // namespace platform
