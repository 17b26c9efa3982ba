#pragma once

#include "platform/events/Event.h"

#include <SDL_events.h>
#include <SDL_mouse.h>

#include <functional>

#include <memory>
#include <vector>

namespace platform {

// Turns SDL events into the stage's events, keeping what they need between
// events: the held buttons, the pointer, focus and the last usable size.
class EventTranslator {
public:
    enum class Route { STAGE, POINTER };  // POINTER: to the object under the mouse
    struct Output {
        std::unique_ptr<Event> event;
        Route route = Route::STAGE;
    };

    // Window coordinates are multiplied by the scale to give stage pixels.
    void setScale(double sx, double sy) { scaleX_ = sx, scaleY_ = sy; }
    // The size the stage has; resizes to it again send nothing.
    void setSize(int width, int height) { width_ = width, height_ = height; }
    // Holds the mouse while a button is down, so its release is not lost
    // outside the window. The default calls SDL_CaptureMouse; tests record.
    void setMouseCapture(std::function<void(bool)> capture) { capture_ = std::move(capture); }

    // Size events are not taken from SDL: the window measures itself and
    // hands its size in pixels to resize().
    std::vector<Output> translate(const SDL_Event& e);
    // A "resize" for the stage when the size is usable and new, else null.
    // A minimised window reports 0 x 0; the stage keeps its last size.
    std::unique_ptr<Event> resize(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    double mouseX() const { return mouseX_; }
    double mouseY() const { return mouseY_; }
    bool leftButtonDown() const { return (buttons_ & 1u) != 0; }
    bool focused() const { return focused_; }
    bool quitRequested() const { return quit_; }
    void clearQuit() { quit_ = false; }

private:
    double scaleX_ = 1, scaleY_ = 1;
    int width_ = 0, height_ = 0;
    double mouseX_ = 0, mouseY_ = 0;
    unsigned buttons_ = 0;  // bit 0 left, 1 middle, 2 right
    bool focused_ = true;
    bool quit_ = false;
    std::function<void(bool)> capture_ = [](bool on) {
        // Unsupported by some video drivers (offscreen); then nothing is held.
        SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
    };

    void translateWindow(const SDL_WindowEvent& w, std::vector<Output>& out);
    void translateButton(const SDL_MouseButtonEvent& b, bool down, std::vector<Output>& out);
    std::unique_ptr<Event> mouseEvent(const char* type, bool bubbles = true) const;
    void updateCapture(unsigned before);
};

} // namespace platform
