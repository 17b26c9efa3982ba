/*
 * Checks the table that ties key names to key codes, in both directions. The number and
 * distinctness of the entries are tested first, then exact lookup, and at last each name against a
 * code written out by hand or counted up from the first of a run. The tests share no state and can
 * run in any order.
 */
#include "kite/input/keyboard/KtKey.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using kite::KtKey;

TEST(KtKeyTest, TheMapHoldsAnyAndNinetyNineDistinctCodesButNotNone) {
    const auto& map = KtKey::fromStringMap();
    EXPECT_EQ(map.size(), 100u);
    EXPECT_EQ(KtKey::fromString("ANY"), -2);
    EXPECT_FALSE(KtKey::fromString("NONE"));
    std::set<int> codes;
    std::set<std::string> names;
    for (const auto& [name, code] : map) {
        codes.insert(code);
        names.insert(name);
    }
    // With no code used twice, a code can be turned back into one name without a choice.
    EXPECT_EQ(codes.size(), 100u);
    EXPECT_EQ(names.size(), 100u);
    EXPECT_FALSE(codes.count(KtKey::NONE));
}

TEST(KtKeyTest, LookupsAreExact) {
    EXPECT_EQ(KtKey::fromString("SPACE"), 32);
    EXPECT_FALSE(KtKey::fromString("space"));
    EXPECT_FALSE(KtKey::fromString("Space"));
    EXPECT_FALSE(KtKey::fromString(""));
    EXPECT_EQ(KtKey::toString(187), "PLUS");
    EXPECT_EQ(KtKey::toString(KtKey::NONE), "NONE");
    // 300 lies just below PRINTSCREEN at 301 and has no name, so the lookup comes back empty.
    EXPECT_FALSE(KtKey::toString(300));
}

// Every name with its code; the map must say the same.
TEST(KtKeyTest, EveryNameHasItsCode) {
    struct Case {
        std::string name;
        int code;
    };
    std::vector<Case> cases = {
        {"BACKSPACE", 8},      {"TAB", 9},            {"ENTER", 13},         {"WINDOWS", 15},
        {"SHIFT", 16},         {"CONTROL", 17},       {"ALT", 18},           {"BREAK", 19},
        {"CAPSLOCK", 20},      {"ESCAPE", 27},        {"SPACE", 32},         {"PAGEUP", 33},
        {"PAGEDOWN", 34},      {"END", 35},           {"HOME", 36},          {"LEFT", 37},
        {"UP", 38},            {"RIGHT", 39},         {"DOWN", 40},          {"INSERT", 45},
        {"DELETE", 46},        {"NUMPADMULTIPLY", 106}, {"NUMPADPLUS", 107}, {"NUMPADMINUS", 109},
        {"NUMPADPERIOD", 110}, {"NUMPADSLASH", 111},  {"NUMLOCK", 144},      {"SCROLL_LOCK", 145},
        {"SEMICOLON", 186},    {"PLUS", 187},         {"COMMA", 188},        {"MINUS", 189},
        {"PERIOD", 190},       {"SLASH", 191},        {"GRAVEACCENT", 192},  {"LBRACKET", 219},
        {"BACKSLASH", 220},    {"RBRACKET", 221},     {"QUOTE", 222},        {"PRINTSCREEN", 301},
        {"MENU", 302},         {"ANY", -2},
    };
    const char* digits[] = {"ZERO", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
    // Letters, digits, function keys and the number pad have codes in a row, so an index gives
    // both halves of a pair: i = 2 yields C with 67, TWO with 50, F3 with 114 and NUMPADTWO with
    // 98.
    for (int i = 0; i < 26; ++i) cases.push_back({std::string(1, char('A' + i)), 65 + i});
    for (int i = 0; i < 10; ++i) cases.push_back({digits[i], 48 + i});
    for (int i = 0; i < 12; ++i) cases.push_back({"F" + std::to_string(i + 1), 112 + i});
    for (int i = 0; i < 10; ++i) cases.push_back({std::string("NUMPAD") + digits[i], 96 + i});
    // 42 pairs come from the list and 26 + 10 + 12 + 10 from the loops. The map has 100 entries
    // too, so no name goes untested.
    ASSERT_EQ(cases.size(), 100u);
    for (const auto& c : cases) EXPECT_EQ(KtKey::fromString(c.name), c.code) << c.name;
    EXPECT_EQ(KtKey::PLUS, 187);
    EXPECT_EQ(KtKey::NUMPADPLUS, 107);
    EXPECT_EQ(KtKey::MINUS, 189);
    EXPECT_EQ(KtKey::NUMPADMINUS, 109);
}
