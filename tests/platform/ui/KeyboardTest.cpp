/*
 * Checks how SDL key symbols, key positions and modifiers turn into the engine's key codes,
 * character codes and key locations. The functions are static and each result depends on the
 * arguments alone, so the tests need no setup and no SDL window. A key code is taken from the
 * symbol first and from the position only when the symbol has none; a character code also takes
 * Shift and Caps Lock into account.
 */
#include "platform/ui/Keyboard.h"

#include <gtest/gtest.h>

#include <set>

using platform::Keyboard;
using platform::KeyLocation;

namespace {

// One row of the key table: an SDL symbol and the key code expected for it.
struct KeyboardCase {
    SDL_Keycode sym;
    int code;
};

TEST(KeyboardTest, LettersDigitsAndFunctionKeysFollowTheirRules) {
    // SDL numbers the letters by their small characters, while the key code is that of the
    // capital: "c" is i = 2 and gives 67. The position is left unknown, so the symbol alone must
    // decide.
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(Keyboard::keyCode(SDLK_a + i, SDL_SCANCODE_UNKNOWN), 65 + i) << char('a' + i);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Keyboard::keyCode(SDLK_0 + i, SDL_SCANCODE_UNKNOWN), 48 + i);
    // Listed one by one because SDL's symbols are not consecutive: F13 does not follow F12
    // directly. The codes are, so F13 at i = 12 gives 124.
    const SDL_Keycode fkeys[15] = {SDLK_F1, SDLK_F2,  SDLK_F3,  SDLK_F4,  SDLK_F5,  SDLK_F6,  SDLK_F7, SDLK_F8,
                                   SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12, SDLK_F13, SDLK_F14, SDLK_F15};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(Keyboard::keyCode(fkeys[i], SDL_SCANCODE_UNKNOWN), 112 + i) << "F" << i + 1;
    // SDL places the pad's 0 after its 9, so counting up from SDLK_KP_0 would give wrong keys.
    const SDL_Keycode pad[10] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                 SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Keyboard::keyCode(pad[i], SDL_SCANCODE_UNKNOWN), 96 + i);
}

// Left and right modifiers share one code, as do the two Enter keys; a caller who must tell them
// apart needs keyLocation().
TEST(KeyboardTest, EveryOtherKeyHasItsEngineCode) {
    const KeyboardCase cases[] = {
        {SDLK_BACKSPACE, 8},      {SDLK_TAB, 9},           {SDLK_RETURN, 13},        {SDLK_KP_ENTER, 13},
        {SDLK_LGUI, 15},          {SDLK_RGUI, 15},         {SDLK_LSHIFT, 16},        {SDLK_RSHIFT, 16},
        {SDLK_LCTRL, 17},         {SDLK_RCTRL, 17},        {SDLK_LALT, 18},          {SDLK_RALT, 18},
        {SDLK_PAUSE, 19},         {SDLK_CAPSLOCK, 20},     {SDLK_ESCAPE, 27},        {SDLK_SPACE, 32},
        {SDLK_PAGEUP, 33},        {SDLK_PAGEDOWN, 34},     {SDLK_END, 35},           {SDLK_HOME, 36},
        {SDLK_LEFT, 37},          {SDLK_UP, 38},           {SDLK_RIGHT, 39},         {SDLK_DOWN, 40},
        {SDLK_INSERT, 45},        {SDLK_DELETE, 46},       {SDLK_KP_MULTIPLY, 106},  {SDLK_KP_PLUS, 107},
        {SDLK_KP_MINUS, 109},     {SDLK_KP_PERIOD, 110},   {SDLK_KP_DIVIDE, 111},    {SDLK_NUMLOCKCLEAR, 144},
        {SDLK_SCROLLLOCK, 145},   {SDLK_SEMICOLON, 186},   {SDLK_EQUALS, 187},       {SDLK_COMMA, 188},
        {SDLK_MINUS, 189},        {SDLK_PERIOD, 190},      {SDLK_SLASH, 191},        {SDLK_BACKQUOTE, 192},
        {SDLK_LEFTBRACKET, 219},  {SDLK_BACKSLASH, 220},   {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
        {SDLK_PRINTSCREEN, 301},  {SDLK_APPLICATION, 302},
    };
    // The key's name is added to a failure, since the loop would otherwise not say which row was
    // wrong.
    for (const auto& c : cases) EXPECT_EQ(Keyboard::keyCode(c.sym, SDL_SCANCODE_UNKNOWN), c.code) << SDL_GetKeyName(c.sym);
}

TEST(KeyboardTest, MainKeyboardPlusAndMinusDifferFromTheNumericPad) {
    // The unshifted symbol of this key is "=", yet its code is that of PLUS, 187, and not the
    // pad's 107.
    EXPECT_EQ(Keyboard::keyCode(SDLK_EQUALS, SDL_SCANCODE_EQUALS), Keyboard::PLUS);
    EXPECT_EQ(Keyboard::keyCode(SDLK_MINUS, SDL_SCANCODE_MINUS), Keyboard::MINUS);
    EXPECT_EQ(Keyboard::keyCode(SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS), Keyboard::NUMPAD_ADD);
    EXPECT_EQ(Keyboard::keyCode(SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS), Keyboard::NUMPAD_SUBTRACT);
    EXPECT_EQ(Keyboard::PLUS, 187);
    EXPECT_EQ(Keyboard::MINUS, 189);
}

TEST(KeyboardTest, ASymbolWithoutACodeFallsBackToTheKeyPosition) {
    // The digit row of a French layout types "&" and "é".
    EXPECT_EQ(Keyboard::keyCode(SDLK_AMPERSAND, SDL_SCANCODE_1), 49);
    // 0xE9 is the Unicode value of "é", which SDL uses as the symbol.
    EXPECT_EQ(Keyboard::keyCode(0xE9, SDL_SCANCODE_2), 50);
    // With neither a known symbol nor a known position the result is 0.
    EXPECT_EQ(Keyboard::keyCode(SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN), 0);
}

TEST(KeyboardTest, CharCodeIsTheTypedCharacter) {
    EXPECT_EQ(Keyboard::charCode(SDLK_a, SDL_SCANCODE_A, KMOD_NONE), 'a');
    EXPECT_EQ(Keyboard::charCode(SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT), 'A');
    EXPECT_EQ(Keyboard::charCode(SDLK_a, SDL_SCANCODE_A, KMOD_CAPS), 'A');
    // Caps Lock and Shift cancel each other out on a letter, so the small one comes back.
    EXPECT_EQ(Keyboard::charCode(SDLK_a, SDL_SCANCODE_A, KMOD_CAPS | KMOD_RSHIFT), 'a');
    EXPECT_EQ(Keyboard::charCode(SDLK_5, SDL_SCANCODE_5, KMOD_NONE), '5');
    // Shifted digits and signs follow the US layout: Shift with 5 types "%", and with "=" it types
    // "+".
    EXPECT_EQ(Keyboard::charCode(SDLK_5, SDL_SCANCODE_5, KMOD_SHIFT), '%');
    EXPECT_EQ(Keyboard::charCode(SDLK_EQUALS, SDL_SCANCODE_EQUALS, KMOD_NONE), '=');
    EXPECT_EQ(Keyboard::charCode(SDLK_EQUALS, SDL_SCANCODE_EQUALS, KMOD_SHIFT), '+');
    EXPECT_EQ(Keyboard::charCode(SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_NONE), '-');
    EXPECT_EQ(Keyboard::charCode(SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE), ' ');
    // Return counts as typing the carriage return, code 13, unlike the keys in the next test.
    EXPECT_EQ(Keyboard::charCode(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE), 13u);
    // Pad keys give the character printed on them, although their key codes differ from those of
    // the main block.
    EXPECT_EQ(Keyboard::charCode(SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NONE), '7');
    EXPECT_EQ(Keyboard::charCode(SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NONE), '+');
}

TEST(KeyboardTest, KeysThatTypeNothingHaveCharCodeZero) {
    const SDL_Keycode keys[] = {SDLK_F1, SDLK_F12, SDLK_LEFT, SDLK_HOME, SDLK_PAGEUP, SDLK_LSHIFT, SDLK_LCTRL,
                                SDLK_INSERT, SDLK_PRINTSCREEN, SDLK_CAPSLOCK};
    for (SDL_Keycode k : keys)
        EXPECT_EQ(Keyboard::charCode(k, SDL_GetScancodeFromKey(k), KMOD_NONE), 0u) << SDL_GetKeyName(k);
}

// The keyboard of the engine reads (charCode 0, keyCode 80..90) as F1..F11 and
// (0, 65) as END: a letter typed with Ctrl must keep its character.
TEST(KeyboardTest, CtrlOrAltNeverTakesTheCharacterOfALetter) {
    for (int i = 0; i < 26; ++i) {
        // For "p", i is 15 and the key code is 65 + 15 = 80; with character code 0 the engine
        // would take Ctrl+P for F1.
        SDL_Keycode sym = SDLK_a + i;
        SDL_Scancode sc = SDL_Scancode(SDL_SCANCODE_A + i);
        EXPECT_EQ(Keyboard::charCode(sym, sc, KMOD_LCTRL), std::uint32_t('a' + i));
        // Shift still applies while Ctrl is held, so the capital is kept.
        EXPECT_EQ(Keyboard::charCode(sym, sc, KMOD_LCTRL | KMOD_LSHIFT), std::uint32_t('A' + i));
        EXPECT_EQ(Keyboard::charCode(sym, sc, KMOD_RALT), std::uint32_t('a' + i));
    }
    EXPECT_EQ(Keyboard::charCode(SDLK_0, SDL_SCANCODE_0, KMOD_CTRL), '0');
}

TEST(KeyboardTest, LocationsOfModifiersAndPadKeys) {
    // Only the symbol is passed, because SDL has separate symbols for the left, right and pad
    // versions of a key.
    EXPECT_EQ(Keyboard::keyLocation(SDLK_LSHIFT), KeyLocation::LEFT);
    EXPECT_EQ(Keyboard::keyLocation(SDLK_RCTRL), KeyLocation::RIGHT);
    EXPECT_EQ(Keyboard::keyLocation(SDLK_KP_3), KeyLocation::NUM_PAD);
    EXPECT_EQ(Keyboard::keyLocation(SDLK_a), KeyLocation::STANDARD);
}

TEST(KeyboardTest, NoTwoKeysOfTheMainTableShareACodeUnlessTheyAreTwins) {
    // A set drops duplicates, so any two letters or digits with the same code would leave fewer
    // than 26 + 10 = 36 entries.
    std::set<int> codes;
    for (int sym = SDLK_a; sym <= SDLK_z; ++sym) codes.insert(Keyboard::keyCode(sym, SDL_SCANCODE_UNKNOWN));
    for (int sym = SDLK_0; sym <= SDLK_9; ++sym) codes.insert(Keyboard::keyCode(sym, SDL_SCANCODE_UNKNOWN));
    EXPECT_EQ(codes.size(), 36u);
}

} // namespace
