#include "platform/app/X11Window.h"

#include <SDL_syswm.h>

#include <cstring>

#ifdef SDL_VIDEO_DRIVER_X11
#define QB_X11_WATCH 1
#endif

namespace platform {

#ifdef QB_X11_WATCH

namespace {

bool windowInfo(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

} // namespace

std::unique_ptr<X11Window> X11Window::attach(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!window || !windowInfo(window, info)) return nullptr;
    return std::unique_ptr<X11Window>(new X11Window(window));
}

X11Window::X11Window(SDL_Window* window) : window_(window) {}

X11Window::~X11Window() = default;

bool X11Window::querySize(int& width, int& height) {
    // Asked each time: SDL may make the X window anew (a new id).
    SDL_SysWMinfo info;
    if (!windowInfo(window_, info)) return false;
    XWindowAttributes a;
    std::memset(&a, 0, sizeof a);
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return false;
    width = a.width;
    height = a.height;
    return true;
}

#else

std::unique_ptr<X11Window> X11Window::attach(SDL_Window*) { return nullptr; }
X11Window::X11Window(SDL_Window* window) : window_(window) {}
X11Window::~X11Window() = default;
bool X11Window::querySize(int&, int&) { return false; }

#endif

} // namespace platform
