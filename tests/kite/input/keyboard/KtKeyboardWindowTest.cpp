/*
 * Follows keys from SDL events on a window to the keyboard's inputs. A pushed event is delivered
 * by the application's step, while the keyboard under test moves on only when a test updates it.
 * Each case compares the full list of keys that are not up, which shows both that the right key
 * moved and that no other did. Because the cases share one keyboard, each must end with every key
 * released. The correction table is tested below the window, with events sent straight to the
 * stage.
 */
#include "kite/KtMake.h"
#include "kite/input/KtInputStatus.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "platform/events/KeyboardEvent.h"

#include "../InputWindowFixture.h"

#include <string>
#include <vector>

using namespace kite;

namespace {

class KtKeyboardWindowTest : public InputWindowFixture {
protected:
    std::shared_ptr<KtKeyboard> keys;

    void SetUp() override {
        openWindow();
        keys = make<KtKeyboard>(); // on the application's stage
    }
    // Takes the keyboard's listeners off the application's stage, which the keyboard does not own.
    void TearDown() override { keys->destroy(); }

    // The codes of the keys that are not up.
    std::vector<int> touched() const {
        // Reads the raw status, so a key that was just released still counts as touched.
        std::vector<int> out;
        for (const auto& k : keys->keyListArray())
            if (k->current != KtInputStatus::RELEASED) out.push_back(k->ID);
        return out;
    }
    // Brings every key back to released between cases. The reset leaves a held key just released,
    // the first update keeps that status and the second ends it; with one update the key would
    // show up in the next case's list.
    void settle() {
        keys->reset();
        keys->update();
        keys->update();
    }
};

// A name from the key map and the SDL symbol that should press it. The names are string literals,
// so the pointers stay valid after the list is returned.
struct SdlKey {
    const char* name;
    SDL_Keycode sym;
};

std::vector<SdlKey> everyKey() {
    static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const char* digits[] = {"ZERO", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
    static const char* pads[] = {"NUMPADZERO", "NUMPADONE", "NUMPADTWO",   "NUMPADTHREE", "NUMPADFOUR",
                                 "NUMPADFIVE", "NUMPADSIX", "NUMPADSEVEN", "NUMPADEIGHT", "NUMPADNINE"};
    static const char* fkeys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    // Written out because SDL places the symbol of keypad 0 after that of keypad 9, so the ten
    // cannot be counted up from zero.
    const SDL_Keycode padSyms[] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                   SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
    const SDL_Keycode fSyms[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4,  SDLK_F5,  SDLK_F6,
                                 SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};
    // Symbols name the key without Shift, which is why PLUS is reached through the equals key. Of
    // the modifier keys that exist twice, the left one stands for both in this list.
    std::vector<SdlKey> keys = {
        {"PAGEUP", SDLK_PAGEUP},       {"PAGEDOWN", SDLK_PAGEDOWN},     {"HOME", SDLK_HOME},
        {"END", SDLK_END},             {"INSERT", SDLK_INSERT},         {"ESCAPE", SDLK_ESCAPE},
        {"MINUS", SDLK_MINUS},         {"PLUS", SDLK_EQUALS},           {"DELETE", SDLK_DELETE},
        {"BACKSPACE", SDLK_BACKSPACE}, {"LBRACKET", SDLK_LEFTBRACKET},  {"RBRACKET", SDLK_RIGHTBRACKET},
        {"BACKSLASH", SDLK_BACKSLASH}, {"CAPSLOCK", SDLK_CAPSLOCK},     {"SCROLL_LOCK", SDLK_SCROLLLOCK},
        {"NUMLOCK", SDLK_NUMLOCKCLEAR}, {"SEMICOLON", SDLK_SEMICOLON},  {"QUOTE", SDLK_QUOTE},
        {"ENTER", SDLK_RETURN},        {"SHIFT", SDLK_LSHIFT},          {"COMMA", SDLK_COMMA},
        {"PERIOD", SDLK_PERIOD},       {"SLASH", SDLK_SLASH},           {"GRAVEACCENT", SDLK_BACKQUOTE},
        {"CONTROL", SDLK_LCTRL},       {"ALT", SDLK_LALT},              {"SPACE", SDLK_SPACE},
        {"UP", SDLK_UP},               {"DOWN", SDLK_DOWN},             {"LEFT", SDLK_LEFT},
        {"RIGHT", SDLK_RIGHT},         {"TAB", SDLK_TAB},               {"WINDOWS", SDLK_LGUI},
        {"MENU", SDLK_APPLICATION},    {"PRINTSCREEN", SDLK_PRINTSCREEN}, {"BREAK", SDLK_PAUSE},
        {"NUMPADMINUS", SDLK_KP_MINUS}, {"NUMPADPLUS", SDLK_KP_PLUS},   {"NUMPADPERIOD", SDLK_KP_PERIOD},
        {"NUMPADMULTIPLY", SDLK_KP_MULTIPLY}, {"NUMPADSLASH", SDLK_KP_DIVIDE},
    };
    // SDL's letter and digit symbols are the characters' own values, so they run in order: i = 3
    // gives D with SDLK_d.
    for (int i = 0; i < 26; ++i) keys.push_back({letters[i], SDLK_a + i});
    for (int i = 0; i < 10; ++i) keys.push_back({digits[i], SDLK_0 + i});
    for (int i = 0; i < 10; ++i) keys.push_back({pads[i], padSyms[i]});
    for (int i = 0; i < 12; ++i) keys.push_back({fkeys[i], fSyms[i]});
    return keys;
}

} // namespace

// Each of the 99 keys, pressed and released on the window, moves its own
// input and no other.
TEST_F(KtKeyboardWindowTest, EveryKeyCodeArrivesFromTheWindow) {
    const auto cases = everyKey();
    // 41 listed keys and 26 + 10 + 10 + 12 from the loops.
    ASSERT_EQ(cases.size(), 99u);
    for (const auto& c : cases) {
        // The result is used without a check, so each name in the list must be in the key map.
        const int code = *KtKey::fromString(c.name);
        pushKey(true, c.sym);
        app->step();
        EXPECT_EQ(touched(), std::vector<int>{code}) << c.name;
        EXPECT_EQ(keys->getKey(code)->current, KtInputStatus::JUST_PRESSED) << c.name;
        // Moves the key on to pressed, so that the release below starts from a held key.
        keys->update();
        pushKey(false, c.sym);
        app->step();
        // The step delivers the release, and the first update after it still leaves the key just
        // released.
        keys->update();
        EXPECT_TRUE(keys->checkStatus(code, KtInputStatus::JUST_RELEASED)) << c.name;
        settle();
    }
}

// The (charCode, keyCode) pairs of the correction table, sent as the stage's
// key events.
TEST_F(KtKeyboardWindowTest, TheNativeCorrectionTable) {
    struct Case {
        uint32_t charCode;
        int keyCode;
        int expected;
    };
    // The key code alone does not settle the key. 222 is LBRACKET with character 123 but FOUR with
    // 52, and 65 is END with 0, NUMPADONE with 49 and A with 97.
    std::vector<Case> cases = {
        {0, 64, KtKey::INSERT},       {0, 65, KtKey::END},           {0, 67, KtKey::PAGEDOWN},
        {0, 69, KtKey::NONE},         {0, 73, KtKey::PAGEUP},        {0, 266, KtKey::DELETE},
        {123, 222, KtKey::LBRACKET},  {125, 187, KtKey::RBRACKET},   {126, 233, KtKey::GRAVEACCENT},
        {48, 224, KtKey::ZERO},       {49, 38, KtKey::ONE},          {50, 233, KtKey::TWO},
        {51, 34, KtKey::THREE},       {52, 222, KtKey::FOUR},        {53, 40, KtKey::FIVE},
        {54, 189, KtKey::SIX},        {55, 232, KtKey::SEVEN},       {56, 95, KtKey::EIGHT},
        {57, 231, KtKey::NINE},       {48, 64, KtKey::NUMPADZERO},   {49, 65, KtKey::NUMPADONE},
        {50, 66, KtKey::NUMPADTWO},   {51, 67, KtKey::NUMPADTHREE},  {52, 68, KtKey::NUMPADFOUR},
        {53, 69, KtKey::NUMPADFIVE},  {54, 70, KtKey::NUMPADSIX},    {55, 71, KtKey::NUMPADSEVEN},
        {56, 72, KtKey::NUMPADEIGHT}, {57, 73, KtKey::NUMPADNINE},   {43, 75, KtKey::NUMPADPLUS},
        {45, 77, KtKey::NUMPADMINUS}, {47, 79, KtKey::SLASH},        {46, 78, KtKey::NUMPADPERIOD},
        {42, 74, KtKey::NUMPADMULTIPLY},
    };
    // Key codes 80 to 90 without a character are F1 to F11: i = 10 takes 90 to 122, which is F11.
    for (int i = 0; i <= 10; ++i) cases.push_back({0, 80 + i, KtKey::F1 + i});
    ASSERT_EQ(cases.size(), 45u);
    // The 45 cases are distinct, so equal sizes mean that the table has no pair without a case. A
    // pair added to the table needs a case here as well.
    EXPECT_EQ(keys->nativeCorrection().size(), 45u);
    // And pairs outside the table keep their keyCode.
    cases.push_back({97, 65, KtKey::A});
    // F1 arrives here under its own code, 112, and needs no correction.
    cases.push_back({0, 112, KtKey::F1});
    cases.push_back({48, 48, KtKey::ZERO});
    for (const auto& c : cases) {
        platform::KeyboardEvent e(platform::KeyboardEvent::KEY_DOWN);
        e.charCode = c.charCode;
        e.keyCode = c.keyCode;
        stage().dispatchEvent(e);
        const std::string label = std::to_string(c.charCode) + "_" + std::to_string(c.keyCode);
        // A pair corrected to NONE must leave all keys up, so the expected list is empty.
        // Uncorrected, key code 69 would press E.
        EXPECT_EQ(touched(), c.expected == KtKey::NONE ? std::vector<int>{} : std::vector<int>{c.expected}) << label;
        settle();
    }
}

// The platform gives letters their character whatever Ctrl does, so the
// table never turns Ctrl+P into F1 or Ctrl+A into END.
TEST_F(KtKeyboardWindowTest, CtrlOrAltWithALetterOrDigitPressesThatKey) {
    // The modifiers travel only as flags on the letter's event. No event is sent for Ctrl, Shift
    // or Alt themselves, so the expected list holds a single key.
    for (Uint16 mod : {Uint16(KMOD_LCTRL), Uint16(KMOD_RCTRL | KMOD_LSHIFT), Uint16(KMOD_LALT)}) {
        for (int i = 0; i < 36; ++i) {
            // 0 to 25 are the letters and 26 to 35 the digits: i = 27 gives SDLK_1 and the code of
            // ONE, 49.
            SDL_Keycode sym = i < 26 ? SDLK_a + i : SDLK_0 + (i - 26);
            int code = i < 26 ? KtKey::A + i : KtKey::ZERO + (i - 26);
            pushKey(true, sym, mod);
            app->step();
            EXPECT_EQ(touched(), std::vector<int>{code}) << SDL_GetKeyName(sym) << " mod " << mod;
            pushKey(false, sym, mod);
            app->step();
            settle();
        }
    }
}
