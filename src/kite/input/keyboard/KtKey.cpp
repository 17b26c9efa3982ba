/*
 * Builds the list of key names and codes, and searches it in both directions. buildMap runs once,
 * on the first use of fromStringMap, and the two lookups walk that list from the front. The loops
 * rely on the codes in KtKey being consecutive within letters, digits, function keys and numpad
 * digits.
 */
#include "kite/input/keyboard/KtKey.h"

namespace kite {

namespace {

KtKey::NameMap buildMap() {
    KtKey::NameMap map;
    // Exactly the number of entries added below: 1 for ANY, 26 letters, 10 digits, 36 others, 12
    // function keys, 10 numpad digits and 5 numpad signs. A new key makes this one too small,
    // which costs a reallocation but nothing else.
    map.reserve(100);
    map.emplace_back("ANY", KtKey::ANY);
    // With i = 2 this adds "C" with 65 + 2 = 67.
    for (int i = 0; i < 26; ++i) map.emplace_back(std::string(1, static_cast<char>('A' + i)), KtKey::A + i);
    const char* digits[] = {"ZERO", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
    for (int i = 0; i < 10; ++i) map.emplace_back(digits[i], KtKey::ZERO + i);
    const std::pair<const char*, int> others[] = {
        {"PAGEUP", KtKey::PAGEUP},       {"PAGEDOWN", KtKey::PAGEDOWN},       {"HOME", KtKey::HOME},
        {"END", KtKey::END},             {"INSERT", KtKey::INSERT},           {"ESCAPE", KtKey::ESCAPE},
        {"MINUS", KtKey::MINUS},         {"PLUS", KtKey::PLUS},               {"DELETE", KtKey::DELETE},
        {"BACKSPACE", KtKey::BACKSPACE}, {"LBRACKET", KtKey::LBRACKET},       {"RBRACKET", KtKey::RBRACKET},
        {"BACKSLASH", KtKey::BACKSLASH}, {"CAPSLOCK", KtKey::CAPSLOCK},       {"SCROLL_LOCK", KtKey::SCROLL_LOCK},
        {"NUMLOCK", KtKey::NUMLOCK},     {"SEMICOLON", KtKey::SEMICOLON},     {"QUOTE", KtKey::QUOTE},
        {"ENTER", KtKey::ENTER},         {"SHIFT", KtKey::SHIFT},             {"COMMA", KtKey::COMMA},
        {"PERIOD", KtKey::PERIOD},       {"SLASH", KtKey::SLASH},             {"GRAVEACCENT", KtKey::GRAVEACCENT},
        {"CONTROL", KtKey::CONTROL},     {"ALT", KtKey::ALT},                 {"SPACE", KtKey::SPACE},
        {"UP", KtKey::UP},               {"DOWN", KtKey::DOWN},               {"LEFT", KtKey::LEFT},
        {"RIGHT", KtKey::RIGHT},         {"TAB", KtKey::TAB},                 {"WINDOWS", KtKey::WINDOWS},
        {"MENU", KtKey::MENU},           {"PRINTSCREEN", KtKey::PRINTSCREEN}, {"BREAK", KtKey::BREAK},
    };
    for (const auto& [name, code] : others) map.emplace_back(name, code);
    // Names count from 1 and codes from 0: i = 11 gives "F12" and 112 + 11 = 123.
    for (int i = 0; i < 12; ++i) map.emplace_back("F" + std::to_string(i + 1), KtKey::F1 + i);
    // Reuses the digit names, so 7 on the pad is "NUMPADSEVEN" with 96 + 7 = 103.
    for (int i = 0; i < 10; ++i) map.emplace_back(std::string("NUMPAD") + digits[i], KtKey::NUMPADZERO + i);
    const std::pair<const char*, int> pad[] = {{"NUMPADMINUS", KtKey::NUMPADMINUS},
                                               {"NUMPADPLUS", KtKey::NUMPADPLUS},
                                               {"NUMPADPERIOD", KtKey::NUMPADPERIOD},
                                               {"NUMPADMULTIPLY", KtKey::NUMPADMULTIPLY},
                                               {"NUMPADSLASH", KtKey::NUMPADSLASH}};
    for (const auto& [name, code] : pad) map.emplace_back(name, code);
    return map;
}

} // namespace

const KtKey::NameMap& KtKey::fromStringMap() {
    // A local static is initialised once even when several threads arrive together, and the
    // returned reference stays valid while the program runs.
    static const NameMap map = buildMap();
    return map;
}

std::optional<int> KtKey::fromString(std::string_view name) {
    // "NONE" is not in the list, so it gives nothing here, although toString does produce it.
    for (const auto& [key, code] : fromStringMap())
        if (key == name) return code;
    return std::nullopt;
}

std::optional<std::string> KtKey::toString(int code) {
    // Answered before the search because the list leaves NONE out.
    if (code == NONE) return std::string("NONE");
    for (const auto& [key, value] : fromStringMap())
        if (value == code) return key;
    return std::nullopt;
}

} // namespace kite
