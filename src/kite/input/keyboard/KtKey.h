#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kite {

// The keyboard's key codes: those of the platform's keyboard events, so an
// event's keyCode finds its key directly.
struct KtKey {
    static constexpr int ANY = -2;  // status checks: any key
    static constexpr int NONE = -1; // status checks: no key; also a key to ignore

    static constexpr int A = 65, B = 66, C = 67, D = 68, E = 69, F = 70, G = 71, H = 72, I = 73, J = 74, K = 75,
                         L = 76, M = 77, N = 78, O = 79, P = 80, Q = 81, R = 82, S = 83, T = 84, U = 85, V = 86,
                         W = 87, X = 88, Y = 89, Z = 90;
    static constexpr int ZERO = 48, ONE = 49, TWO = 50, THREE = 51, FOUR = 52, FIVE = 53, SIX = 54, SEVEN = 55,
                         EIGHT = 56, NINE = 57;
    static constexpr int F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118, F8 = 119, F9 = 120,
                         F10 = 121, F11 = 122, F12 = 123;
    static constexpr int NUMPADZERO = 96, NUMPADONE = 97, NUMPADTWO = 98, NUMPADTHREE = 99, NUMPADFOUR = 100,
                         NUMPADFIVE = 101, NUMPADSIX = 102, NUMPADSEVEN = 103, NUMPADEIGHT = 104,
                         NUMPADNINE = 105;
    static constexpr int BACKSPACE = 8, TAB = 9, ENTER = 13, WINDOWS = 15, SHIFT = 16, CONTROL = 17, ALT = 18,
                         BREAK = 19, CAPSLOCK = 20, ESCAPE = 27, SPACE = 32, PAGEUP = 33, PAGEDOWN = 34, END = 35,
                         HOME = 36, LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40, INSERT = 45, DELETE = 46;
    static constexpr int NUMPADMULTIPLY = 106, NUMPADPLUS = 107, NUMPADMINUS = 109, NUMPADPERIOD = 110,
                         NUMPADSLASH = 111, NUMLOCK = 144, SCROLL_LOCK = 145, SEMICOLON = 186, PLUS = 187,
                         COMMA = 188, MINUS = 189, PERIOD = 190, SLASH = 191, GRAVEACCENT = 192, LBRACKET = 219,
                         BACKSLASH = 220, RBRACKET = 221, QUOTE = 222, PRINTSCREEN = 301, MENU = 302;

    using NameMap = std::vector<std::pair<std::string, int>>;
    // Every name with its code, ANY included and NONE not, in a fixed order;
    // built on first use and never changed.
    static const NameMap& fromStringMap();
    // Exact, case-sensitive lookup in fromStringMap.
    static std::optional<int> fromString(std::string_view name);
    // The name of a code of fromStringMap; NONE gives "NONE", others nothing.
    static std::optional<std::string> toString(int code);
};

} // namespace kite
