/*
 * Builds SDL events field by field and pushes them onto SDL's queue. Each builder starts from a
 * zeroed event, so fields it does not set read as 0, and takes the window id the event is to be
 * addressed to.
 */
#pragma once

// SDL events as a window would deliver them, for tests that push them onto
// the queue of a real offscreen window.

#include <gtest/gtest.h>

#include <SDL.h>

namespace sdl_events {

inline SDL_Event key(Uint32 windowId, bool down, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = windowId;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    // Looked up in SDL's current key mapping, so that code reading either the symbol or the
    // scancode sees the same key.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = mod;
    return e;
}

inline SDL_Event motion(Uint32 windowId, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = windowId;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

inline SDL_Event button(Uint32 windowId, bool down, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = windowId;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Positive y means scrolling away from the user.
inline SDL_Event wheel(Uint32 windowId, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = windowId;
    e.wheel.y = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}

inline SDL_Event window(Uint32 windowId, Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

// SDL returns 0 for an event dropped by a filter, which fails here too. The assertion leaves only
// this function; the calling test goes on.
inline void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

} // namespace sdl_events
