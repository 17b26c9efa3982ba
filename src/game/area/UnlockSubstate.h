#pragma once

#include "kite/KtSubState.h"

#include <memory>

namespace kite {
class KtSprite;
}

namespace area {

// "Unlocked!" over an area: a translucent grey panel in the middle of the
// canvas with the heading, the unlocked item (a gem, a part, or a text about
// the new slot) and "OK", which closes it. Announced by a sound.
class UnlockSubstate : public kite::KtSubState {
public:
    static constexpr uint32_t PANEL_COLOR = 0x80BBBBBB;
    static constexpr double MARGIN = 50;

    // The item shown; null shows the heading and "OK" only.
    std::shared_ptr<kite::KtSprite> icon;
    std::shared_ptr<kite::KtSprite> panel;

    void init(const std::shared_ptr<kite::KtSprite>& icon);
    void create() override;
    void destroy() override;

    const char* className() const override { return "area.UnlockSubstate"; }
};

} // namespace area
