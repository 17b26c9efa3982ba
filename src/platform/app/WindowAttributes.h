#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The render-context record of a window.
struct RenderContextAttributes {
    int antialiasing = 0;
    std::uint32_t background = 0xFFFFFF;  // RGB of the stage before anything is drawn
    int colorDepth = 32;
    bool depth = true;
    bool hardware = true;
    bool stencil = true;
    // "opengl" or "software"; unset lets the platform choose (QUORLET_RENDERER).
    std::optional<std::string> type;
    bool vsync = true;
};

// The attribute record of Application::createWindow.
struct WindowAttributes {
    bool allowHighDPI = false;
    bool alwaysOnTop = false;
    bool borderless = false;
    int frameRate = 60;
    bool fullscreen = false;
    int height = 720;
    bool hidden = false;
    bool maximized = false;
    bool minimized = false;
    bool resizable = true;
    std::string title;
    int width = 1280;
    std::optional<int> x;
    std::optional<int> y;
    RenderContextAttributes context;
};

} // namespace platform
