#pragma once

#include "platform/events/KeyboardEvent.h"

#include <SDL_keyboard.h>

#include <cstdint>

namespace platform {

// The key codes that keyboard events carry, and their mapping from SDL keys.
class Keyboard {
public:
    static constexpr int BACKSPACE = 8, TAB = 9, ENTER = 13, WINDOWS = 15, SHIFT = 16, CONTROL = 17,
                         ALTERNATE = 18, BREAK = 19, CAPS_LOCK = 20, ESCAPE = 27, SPACE = 32, PAGE_UP = 33,
                         PAGE_DOWN = 34, END = 35, HOME = 36, LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40,
                         INSERT = 45, DELETE = 46;
    static constexpr int NUMBER_0 = 48;  // to NUMBER_9 = 57
    static constexpr int A = 65;         // to Z = 90
    static constexpr int NUMPAD_0 = 96;  // to NUMPAD_9 = 105
    static constexpr int NUMPAD_MULTIPLY = 106, NUMPAD_ADD = 107, NUMPAD_SUBTRACT = 109,
                         NUMPAD_DECIMAL = 110, NUMPAD_DIVIDE = 111;
    static constexpr int F1 = 112;       // to F15 = 126
    static constexpr int NUM_LOCK = 144, SCROLL_LOCK = 145;
    static constexpr int SEMICOLON = 186, PLUS = 187, COMMA = 188, MINUS = 189, PERIOD = 190, SLASH = 191,
                         BACKQUOTE = 192, LEFTBRACKET = 219, BACKSLASH = 220, RIGHTBRACKET = 221, QUOTE = 222;
    static constexpr int PRINT_SCREEN = 301, MENU = 302;

    // The key code of an SDL key; 0 for a key without one. The key symbol
    // decides (so letters follow the layout); a symbol without a code falls
    // back to the key's position.
    static int keyCode(SDL_Keycode sym, SDL_Scancode scancode);
    // The character the key types: letters and digits keep their character
    // whatever Ctrl or Alt do, Shift (or Caps Lock for letters) gives the
    // shifted character; keys that type nothing give 0.
    static std::uint32_t charCode(SDL_Keycode sym, SDL_Scancode scancode, std::uint16_t mods);
    static KeyLocation keyLocation(SDL_Keycode sym);
};

} // namespace platform
