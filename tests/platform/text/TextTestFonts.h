#pragma once

#include "platform/text/Font.h"

#include <string>

namespace text_test {

inline const std::string kFontDir = std::string(QB_SOURCE_DIR) + "/assets/fonts/";
inline const std::string kGameFont = "assets/fonts/Schoolbell.ttf";
// The engine's pixel font (square font pixels on an 8-pixel em).
inline const std::string kPixelFont = "Kite Pixel";

// The bundled faces, never the system's: Comic Neue under the game's font key,
// Atari Small under the engine's font name and DejaVu Sans as the default face.
inline void useBundledFonts() {
    platform::Font::clearRegistered();
    platform::Font::setDefaultFontPath(kFontDir + "DejaVuSans.ttf");
    platform::Font::registerFont(kFontDir + "ComicNeue-Regular.otf", kGameFont);
    platform::Font::registerFont(kFontDir + "AtariSmall.ttf", kPixelFont);
}

} // namespace text_test
