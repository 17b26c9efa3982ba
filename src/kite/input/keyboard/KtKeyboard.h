#pragma once

#include "kite/input/KtKeyManager.h"

#include <string>
#include <unordered_map>

namespace kite {

// KtG::keys: one input for every code of KtKey, and a table that turns the
// (charCode, keyCode) pairs some native platforms send into the right key.
class KtKeyboard : public KtKeyManager {
public:
    static constexpr const char* CLASS_NAME = "kite.input.keyboard.KtKeyboard";

    // Listens on the stage, or on the application's stage when null.
    void init(platform::Stage* stage = nullptr);

    void onKeyUp(platform::KeyboardEvent& event) override;
    void onKeyDown(platform::KeyboardEvent& event) override;
    // The corrected code for "charCode_keyCode", else the event's keyCode.
    // A letter with Ctrl or Alt held stays that letter even when it comes
    // without its character: such a key is never a function key.
    int resolveKeyCode(const platform::KeyboardEvent& event) const override;

    const char* className() const override { return CLASS_NAME; }

    const std::unordered_map<std::string, int>& nativeCorrection() const { return _nativeCorrection; }

private:
    std::unordered_map<std::string, int> _nativeCorrection;

    void fillNativeCorrection();
};

} // namespace kite
