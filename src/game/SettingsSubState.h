#pragma once

#include "kite/KtSubState.h"

#include <memory>
#include <string>

namespace kite {
class KtSlider;
class KtText;
} // namespace kite

namespace game {

// Two sliders over a translucent black: "Sound" for the global volume and
// "Music" for the music group's. They act while dragged; "Close" stores both
// in the engine save ("volume", "musicVolume") and writes it.
class SettingsSubState : public kite::KtSubState {
public:
    static constexpr uint32_t BG_COLOR = 0x90000000;

    void init();
    void create() override;
    // Closes, then stores the volumes when the engine save is bound.
    void close() override;
    // A caption above the slider, added to this overlay.
    std::shared_ptr<kite::KtText> makeLabel(const std::shared_ptr<kite::KtSlider>& slider, const std::string& text);

    const char* className() const override { return "SettingsSubState"; }
};

} // namespace game
