/*
 * Opens an Application with one window and queues made-up SDL events that carry the window's id,
 * so tests can exercise the path from SDL to the stage. openWindow() comes first, because stage(),
 * windowId() and the key, motion, button and wheel helpers read the window it sets.
 */
#pragma once

#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/display/Stage.h"
#include "support/SdlEvents.h"

#include <gtest/gtest.h>

#include <SDL.h>

// A real offscreen window whose SDL events reach its stage, as the game's do.
class InputWindowFixture : public ::testing::Test {
protected:
    std::unique_ptr<platform::Application> app;
    // Null until openWindow() runs, and not owned here: it points at the window that app created.
    platform::Window* window = nullptr;

    void openWindow(int width = 320, int height = 180) {
        app = std::make_unique<platform::Application>();
        platform::WindowAttributes a;
        a.width = width;
        a.height = height;
        a.title = "input";
        window = &app->createWindow(a);
        // An empty callback stands in for mouse capture, so pushed button events do not grab the
        // real mouse.
        window->translator().setMouseCapture([](bool) {});
        app->runFrames(2); // lets the driver's own start-up events pass
    }
    platform::Stage& stage() { return *window->stage(); }
    Uint32 windowId() const { return SDL_GetWindowID(window->sdlWindow()); }

    void push(SDL_Event e) { sdl_events::push(e); }
    void pushKey(bool down, SDL_Keycode sym, Uint16 mod = KMOD_NONE) { push(sdl_events::key(windowId(), down, sym, mod)); }
    void pushMotion(int x, int y) { push(sdl_events::motion(windowId(), x, y)); }
    void pushButton(bool down, Uint8 button, int x, int y) {
        push(sdl_events::button(windowId(), down, button, x, y));
    }
    void pushWheel(int y) { push(sdl_events::wheel(windowId(), y)); }
};
