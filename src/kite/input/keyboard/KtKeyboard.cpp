/*
 * Sets up one input per keyboard key and corrects the key codes that some native platforms send.
 * init registers the codes from KtKey's list and fills the correction table; afterwards
 * resolveKeyCode turns an event into a key code by looking up its character and key code together.
 */
#include "kite/input/keyboard/KtKeyboard.h"

#include "kite/input/keyboard/KtKey.h"
#include "kite/input/keyboard/KtKeyList.h"
#include "platform/events/KeyboardEvent.h"

namespace kite {

void KtKeyboard::init(platform::Stage* stage) {
    // The base class receives a factory, so that the lists it makes are KtKeyList objects.
    KtKeyManager::init([](int status, KtKeyManager* manager) { return std::make_shared<KtKeyList>(status, manager); },
                       stage);
    // ANY is a question about all keys and not a key, so it gets no input of its own.
    for (const auto& [name, code] : KtKey::fromStringMap())
        if (code != KtKey::ANY && code != KtKey::NONE) addKey(code);
    fillNativeCorrection();
}

void KtKeyboard::fillNativeCorrection() {
    const std::pair<const char*, int> table[] = {
        {"0_64", KtKey::INSERT},         {"0_65", KtKey::END},           {"0_67", KtKey::PAGEDOWN},
        {"0_69", KtKey::NONE},           {"0_73", KtKey::PAGEUP},        {"0_266", KtKey::DELETE},
        {"123_222", KtKey::LBRACKET},    {"125_187", KtKey::RBRACKET},   {"126_233", KtKey::GRAVEACCENT},
    };
    // emplace keeps the first entry for a pair, so a duplicate added later would be ignored.
    for (const auto& [key, code] : table) _nativeCorrection.emplace(key, code);
    // Pairs "0_80" to "0_90" become F1 to F11; "0_83" gives 112 + 3 = 115, F4. These key codes are
    // also those of the letters P to Z.
    for (int i = 0; i <= 10; ++i) _nativeCorrection.emplace("0_" + std::to_string(80 + i), KtKey::F1 + i);
    // The character separates keys that type the same digit: with character 48, key code 224 is
    // the top row's ZERO and 64 is NUMPADZERO.
    const std::pair<const char*, int> rest[] = {
        {"48_224", KtKey::ZERO},         {"49_38", KtKey::ONE},          {"50_233", KtKey::TWO},
        {"51_34", KtKey::THREE},         {"52_222", KtKey::FOUR},        {"53_40", KtKey::FIVE},
        {"54_189", KtKey::SIX},          {"55_232", KtKey::SEVEN},       {"56_95", KtKey::EIGHT},
        {"57_231", KtKey::NINE},         {"48_64", KtKey::NUMPADZERO},   {"49_65", KtKey::NUMPADONE},
        {"50_66", KtKey::NUMPADTWO},     {"51_67", KtKey::NUMPADTHREE},  {"52_68", KtKey::NUMPADFOUR},
        {"53_69", KtKey::NUMPADFIVE},    {"54_70", KtKey::NUMPADSIX},    {"55_71", KtKey::NUMPADSEVEN},
        {"56_72", KtKey::NUMPADEIGHT},   {"57_73", KtKey::NUMPADNINE},   {"43_75", KtKey::NUMPADPLUS},
        {"45_77", KtKey::NUMPADMINUS},   {"47_79", KtKey::SLASH},        {"46_78", KtKey::NUMPADPERIOD},
        {"42_74", KtKey::NUMPADMULTIPLY},
    };
    for (const auto& [key, code] : rest) _nativeCorrection.emplace(key, code);
}

void KtKeyboard::onKeyUp(platform::KeyboardEvent& event) { KtKeyManager::onKeyUp(event); }

void KtKeyboard::onKeyDown(platform::KeyboardEvent& event) { KtKeyManager::onKeyDown(event); }

int KtKeyboard::resolveKeyCode(const platform::KeyboardEvent& event) const {
    const bool letter = event.keyCode >= KtKey::A && event.keyCode <= KtKey::Z;
    // Must come before the table: Ctrl+P without a character would be "0_80" and turn into F1.
    // Without Ctrl or Alt the same pair does go to the table.
    if (letter && event.charCode == 0 && (event.ctrlKey || event.altKey)) return event.keyCode;
    auto it = _nativeCorrection.find(std::to_string(event.charCode) + "_" + std::to_string(event.keyCode));
    // Pairs without a correction keep their code: a plain "a" is "97_65", which is not listed, so
    // it stays 65.
    return it == _nativeCorrection.end() ? event.keyCode : it->second;
}

} // namespace kite
