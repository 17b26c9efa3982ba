#pragma once

namespace platform {

// A rectangle of the screen, in window units.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// What the window manager adds around a window (title bar, borders).
struct WindowFrame {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The size a window of width x height takes so that it fits the screen's
// usable area with its frame: the same where it fits, otherwise the largest
// of its shape that does (the shape kept to the pixel, rounded down). Place
// is where the window goes (its own top-left, inside the frame) so that the
// frame is centred in the area.
ScreenRect fitOnScreen(int width, int height, const ScreenRect& usable, const WindowFrame& frame);

// Whether the window at this place, with its frame, lies wholly in the area.
bool whollyInside(const ScreenRect& window, const WindowFrame& frame, const ScreenRect& usable);

} // namespace platform
