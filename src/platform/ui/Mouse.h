#pragma once

namespace platform {

// The system's mouse cursor over the game window.
class Mouse {
public:
    static void hide();
    static void show();
    // What the last hide/show asked for (true before any call).
    static bool isVisible();
};

} // namespace platform
