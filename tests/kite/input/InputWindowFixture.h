#pragma once

#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <SDL.h>

// A real offscreen window whose SDL events reach its stage, as the game's do.
class InputWindowFixture : public ::testing::Test {
protected:
    std::unique_ptr<platform::Application> app;
    platform::Window* window = nullptr;

    void openWindow(int width = 320, int height = 180) {
        app = std::make_unique<platform::Application>();
        platform::WindowAttributes a;
        a.width = width;
        a.height = height;
        a.title = "input";
        window = &app->createWindow(a);
        window->translator().setMouseCapture([](bool) {});
        app->runFrames(2); // lets the driver's own start-up events pass
    }
    platform::Stage& stage() { return *window->stage(); }
    Uint32 windowId() const { return SDL_GetWindowID(window->sdlWindow()); }

    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void pushKey(bool down, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = windowId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        e.key.keysym.mod = mod;
        push(e);
    }
    void pushMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = windowId();
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    void pushButton(bool down, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = windowId();
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    void pushWheel(int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = windowId();
        e.wheel.y = y;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        push(e);
    }
};
