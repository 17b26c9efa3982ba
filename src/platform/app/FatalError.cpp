#include "platform/app/FatalError.h"
#include "platform/util/Log.h"
#include "platform/util/WrapLines.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace platform {

bool canShowMessageBox() {
    if (std::getenv("QUORLET_NO_MESSAGE_BOX") != nullptr) return false;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return false;
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

std::string messageBoxText(const std::string& text) {
    return wrapLines(text, kMessageBoxLineLength, kMessageBoxPathLength);
}

void reportFatalError(const std::string& text) {
    // Straight to stderr, not through a sink: whatever else is broken, this
    // prints, on one line and with no byte a terminal would obey.
    writeStderr("Error: " + printable(text) + "\n");
    // The box is as wide as its longest line: wrapped, it fits a small screen.
    if (canShowMessageBox())
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", messageBoxText(text).c_str(), nullptr);
}

int runGuarded(const std::function<int()>& body) {
    try {
        return body();
    } catch (const EndingError& e) {
        reportFatalError(e.what());
        return e.exitCode();
    } catch (const std::exception& e) {
        reportFatalError(e.what());
    } catch (...) {
        reportFatalError("unknown error");
    }
    return kFatalExitCode;
}

} // namespace platform
