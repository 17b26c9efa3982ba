#pragma once

#include <SDL_video.h>

#include <memory>

namespace platform {

// The X server's own view of a window of SDL's x11 driver. SDL takes a size
// it asked for as granted: without a window manager, full screen leaves the
// window as it was while SDL reports the screen's size. This asks the server.
class X11Window {
public:
    // Null unless the window is on the x11 driver.
    static std::unique_ptr<X11Window> attach(SDL_Window* window);
    ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    // The window's size on the server; false when the server has none.
    bool querySize(int& width, int& height);

private:
    explicit X11Window(SDL_Window* window);
    SDL_Window* window_;
};

} // namespace platform
