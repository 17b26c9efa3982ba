/*
 * Translates SDL key symbols and key positions into key codes, typed characters and key locations.
 * keyCode and charCode try the symbol first and turn to usSymbol, which goes by position, when the
 * symbol gives them nothing. keypadChar serves both charCode and keyLocation, so a symbol added
 * there also becomes a number pad key. The only lasting state is a lookup table, built on first
 * use and constant afterwards.
 */
#include "platform/ui/Keyboard.h"

#include <unordered_map>

namespace platform {

namespace {

// Several SDL keys may share one code: both Shift keys give 16, and only keyLocation tells them
// apart.
const std::unordered_map<SDL_Keycode, int>& symbolCodes() {
    static const std::unordered_map<SDL_Keycode, int> table = [] {
        std::unordered_map<SDL_Keycode, int> t = {
            {SDLK_BACKSPACE, Keyboard::BACKSPACE}, {SDLK_TAB, Keyboard::TAB},
            {SDLK_RETURN, Keyboard::ENTER}, {SDLK_RETURN2, Keyboard::ENTER}, {SDLK_KP_ENTER, Keyboard::ENTER},
            {SDLK_LGUI, Keyboard::WINDOWS}, {SDLK_RGUI, Keyboard::WINDOWS},
            {SDLK_LSHIFT, Keyboard::SHIFT}, {SDLK_RSHIFT, Keyboard::SHIFT},
            {SDLK_LCTRL, Keyboard::CONTROL}, {SDLK_RCTRL, Keyboard::CONTROL},
            {SDLK_LALT, Keyboard::ALTERNATE}, {SDLK_RALT, Keyboard::ALTERNATE},
            {SDLK_PAUSE, Keyboard::BREAK}, {SDLK_CAPSLOCK, Keyboard::CAPS_LOCK},
            {SDLK_ESCAPE, Keyboard::ESCAPE}, {SDLK_SPACE, Keyboard::SPACE},
            {SDLK_PAGEUP, Keyboard::PAGE_UP}, {SDLK_PAGEDOWN, Keyboard::PAGE_DOWN},
            {SDLK_END, Keyboard::END}, {SDLK_HOME, Keyboard::HOME},
            {SDLK_LEFT, Keyboard::LEFT}, {SDLK_UP, Keyboard::UP}, {SDLK_RIGHT, Keyboard::RIGHT},
            {SDLK_DOWN, Keyboard::DOWN}, {SDLK_INSERT, Keyboard::INSERT}, {SDLK_DELETE, Keyboard::DELETE},
            {SDLK_KP_MULTIPLY, Keyboard::NUMPAD_MULTIPLY}, {SDLK_KP_PLUS, Keyboard::NUMPAD_ADD},
            {SDLK_KP_MINUS, Keyboard::NUMPAD_SUBTRACT}, {SDLK_KP_PERIOD, Keyboard::NUMPAD_DECIMAL},
            {SDLK_KP_DECIMAL, Keyboard::NUMPAD_DECIMAL}, {SDLK_KP_DIVIDE, Keyboard::NUMPAD_DIVIDE},
            {SDLK_NUMLOCKCLEAR, Keyboard::NUM_LOCK}, {SDLK_SCROLLLOCK, Keyboard::SCROLL_LOCK},
            {SDLK_SEMICOLON, Keyboard::SEMICOLON}, {SDLK_EQUALS, Keyboard::PLUS}, {SDLK_PLUS, Keyboard::PLUS},
            {SDLK_COMMA, Keyboard::COMMA}, {SDLK_MINUS, Keyboard::MINUS}, {SDLK_PERIOD, Keyboard::PERIOD},
            {SDLK_SLASH, Keyboard::SLASH}, {SDLK_BACKQUOTE, Keyboard::BACKQUOTE},
            {SDLK_LEFTBRACKET, Keyboard::LEFTBRACKET}, {SDLK_BACKSLASH, Keyboard::BACKSLASH},
            {SDLK_RIGHTBRACKET, Keyboard::RIGHTBRACKET}, {SDLK_QUOTE, Keyboard::QUOTE},
            {SDLK_PRINTSCREEN, Keyboard::PRINT_SCREEN}, {SDLK_APPLICATION, Keyboard::MENU},
            {SDLK_MENU, Keyboard::MENU},
        };
        // SDL's letter symbols are the consecutive characters 'a' to 'z', so 'c' is i = 2 and gets
        // 65 + 2 = 67.
        for (int i = 0; i < 26; ++i) t[SDLK_a + i] = Keyboard::A + i;
        for (int i = 0; i < 10; ++i) t[SDLK_0 + i] = Keyboard::NUMBER_0 + i;
        // SDL numbers the keypad digits 1 to 9 and then 0, so they are listed here in digit order
        // instead of being counted up from SDLK_KP_0.
        const SDL_Keycode pad[10] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                     SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
        for (int i = 0; i < 10; ++i) t[pad[i]] = Keyboard::NUMPAD_0 + i;
        for (int i = 0; i < 12; ++i) t[SDLK_F1 + i] = Keyboard::F1 + i;
        // In SDL's numbering F13 does not follow F12, so the loop above cannot reach it; its code
        // is 112 + 12 = 124.
        t[SDLK_F13] = Keyboard::F1 + 12;
        t[SDLK_F14] = Keyboard::F1 + 13;
        t[SDLK_F15] = Keyboard::F1 + 14;
        return t;
    }();
    return table;
}

// The US-layout symbol of a key position, for layouts whose symbol has no
// code of its own (the digit row of AZERTY types "&", "é", ...).
SDL_Keycode usSymbol(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return SDLK_a + (sc - SDL_SCANCODE_A);
    // Scancodes place 0 after 9, while the character '0' comes before '1', so 0 has a case of its
    // own below.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return SDLK_1 + (sc - SDL_SCANCODE_1);
    switch (sc) {
    case SDL_SCANCODE_0: return SDLK_0;
    case SDL_SCANCODE_MINUS: return SDLK_MINUS;
    case SDL_SCANCODE_EQUALS: return SDLK_EQUALS;
    case SDL_SCANCODE_LEFTBRACKET: return SDLK_LEFTBRACKET;
    case SDL_SCANCODE_RIGHTBRACKET: return SDLK_RIGHTBRACKET;
    case SDL_SCANCODE_BACKSLASH: return SDLK_BACKSLASH;
    case SDL_SCANCODE_NONUSBACKSLASH: return SDLK_BACKSLASH;
    case SDL_SCANCODE_SEMICOLON: return SDLK_SEMICOLON;
    case SDL_SCANCODE_APOSTROPHE: return SDLK_QUOTE;
    case SDL_SCANCODE_GRAVE: return SDLK_BACKQUOTE;
    case SDL_SCANCODE_COMMA: return SDLK_COMMA;
    case SDL_SCANCODE_PERIOD: return SDLK_PERIOD;
    case SDL_SCANCODE_SLASH: return SDLK_SLASH;
    // Other positions give the current layout's symbol, which may again be one without a code; the
    // callers check the result once more.
    default: return SDL_GetKeyFromScancode(sc);
    }
}

// The two strings pair up by index and must stay equally long: ';' at index 15 becomes ':'. A
// character not listed comes back unchanged.
char shiftedUs(char c) {
    static const char* plain = "1234567890-=[]\\;',./`";
    static const char* shifted = "!@#$%^&*()_+{}|:\"<>?~";
    for (int i = 0; plain[i]; ++i)
        if (plain[i] == c) return shifted[i];
    return c;
}

// 0 means the symbol has no keypad character, which lets callers use the result as a test. Num
// Lock plays no part.
std::uint32_t keypadChar(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_KP_0: return '0';
    case SDLK_KP_1: return '1';
    case SDLK_KP_2: return '2';
    case SDLK_KP_3: return '3';
    case SDLK_KP_4: return '4';
    case SDLK_KP_5: return '5';
    case SDLK_KP_6: return '6';
    case SDLK_KP_7: return '7';
    case SDLK_KP_8: return '8';
    case SDLK_KP_9: return '9';
    case SDLK_KP_MULTIPLY: return '*';
    case SDLK_KP_PLUS: return '+';
    case SDLK_KP_MINUS: return '-';
    case SDLK_KP_PERIOD: case SDLK_KP_DECIMAL: return '.';
    case SDLK_KP_DIVIDE: return '/';
    case SDLK_KP_ENTER: return 13;
    default: return 0;
    }
}

} // namespace

int Keyboard::keyCode(SDL_Keycode sym, SDL_Scancode scancode) {
    const auto& table = symbolCodes();
    auto it = table.find(sym);
    if (it != table.end()) return it->second;
    // On AZERTY the "é" key has no entry, but its position is that of the US 2, so it gets code
    // 50.
    it = table.find(usSymbol(scancode));
    return it != table.end() ? it->second : 0;
}

std::uint32_t Keyboard::charCode(SDL_Keycode sym, SDL_Scancode scancode, std::uint16_t mods) {
    // Keypad symbols lie far above the ASCII range, so they must be caught before the range check
    // below; Shift does not alter them.
    if (std::uint32_t c = keypadChar(sym)) return c;
    switch (sym) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN: case SDLK_RETURN2: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_SPACE: return 32;
    case SDLK_DELETE: return 127;
    default: break;
    }
    SDL_Keycode s = sym;
    // Only printable ASCII passes. "é" (233) becomes '2' by its position, while F1 stays out of
    // range after the fallback and gives 0.
    if (s < 32 || s > 126) s = usSymbol(scancode);
    if (s < 32 || s > 126) return 0;
    const bool shift = (mods & KMOD_SHIFT) != 0;
    char c = static_cast<char>(s);
    if (c >= 'a' && c <= 'z') {
        const bool caps = (mods & KMOD_CAPS) != 0;
        // Shift and Caps Lock cancel each other: 'a' with either one gives 'A' (97 - 97 + 65 =
        // 65), with both it stays 'a'.
        return (shift != caps) ? static_cast<std::uint32_t>(c - 'a' + 'A') : static_cast<std::uint32_t>(c);
    }
    // Caps Lock is not consulted here, so it leaves digits and punctuation alone.
    return static_cast<unsigned char>(shift ? shiftedUs(c) : c);
}

KeyLocation Keyboard::keyLocation(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_LSHIFT: case SDLK_LCTRL: case SDLK_LALT: case SDLK_LGUI: return KeyLocation::LEFT;
    case SDLK_RSHIFT: case SDLK_RCTRL: case SDLK_RALT: case SDLK_RGUI: return KeyLocation::RIGHT;
    default: break;
    }
    // Num Lock types nothing, so keypadChar gives 0 for it and it has to be named; keypad Enter
    // passes through its 13.
    if (keypadChar(sym) != 0 || sym == SDLK_NUMLOCKCLEAR) return KeyLocation::NUM_PAD;
    return KeyLocation::STANDARD;
}

} // namespace platform
