// The examples' --screenshot: the window's last frame written as a PNG.
#pragma once

#include "platform/app/Window.h"
#include "platform/display/BitmapData.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace examples {

// Returns 0, or an exit code after a line on stderr naming the program.
// The window must have kept its frames (Window::setKeepFrames).
inline int saveScreenshot(const platform::Window& window, const std::string& path, const char* program) {
    platform::BitmapDataPtr frame = window.lastFrame();
    if (!frame) {
        std::fprintf(stderr, "%s: the renderer gave no frame to save\n", program);
        return 2;
    }
    const std::vector<std::uint8_t> bytes = frame->encode(frame->rect());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "%s: could not write %s\n", program, path.c_str());
        return 1;
    }
    return 0;
}

} // namespace examples
