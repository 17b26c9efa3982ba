/*
 * Lays out the unlock overlay when it is created: heading, optional item and "OK" are measured
 * first, then stacked around the middle of the canvas, and the panel is sized to fit them. init
 * only stores the item, so it has to run before create.
 */
#include "game/area/UnlockSubstate.h"

#include "game/AssetKeys.h"
#include "game/ui/Button.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/text/KtText.h"

#include <algorithm>
#include <cmath>

namespace area {

void UnlockSubstate::init(const std::shared_ptr<kite::KtSprite>& item) {
    KtSubState::init();
    icon = item;
}

void UnlockSubstate::create() {
    KtSubState::create();
    if (kite::KtG::sound) kite::KtG::sound->play(std::string(game::AssetKeys::SOUND_COMPONENT_UNLOCK));

    const double W = kite::KtG::width;
    const double H = kite::KtG::height;

    auto heading = kite::make<kite::KtText>(0.0, 0.0, 0.0, std::string("Unlocked!"));
    heading->setFormat(std::string(game::AssetKeys::FONT), 100, 0xFF000000, std::string("center"));
    // The width depends on the font and size, so the format is set before centring.
    heading->set_x(W * 0.5 - heading->get_width() * 0.5);

    const double iconWidth = icon ? icon->get_width() : 0;
    const double iconHeight = icon ? icon->get_height() : 0;
    if (icon) icon->set_x(W * 0.5 - iconWidth * 0.5);

    // The overlay owns the button and the button owns this handler; a shared pointer here would
    // close a ring that keeps the overlay alive.
    std::weak_ptr<kite::KtSubState> self = std::static_pointer_cast<kite::KtSubState>(shared_from_this());
    auto ok = kite::make<ui::Button>("OK", ui::ButtonType::LARGE, [self] {
        if (auto overlay = self.lock()) overlay->close();
    });
    ok->set_x(W * 0.5 - ok->get_width() * 0.5);

    // Spaced by a third of the summed heights each, not by their own heights.
    const double total = heading->get_height() + iconHeight + ok->get_height();
    // Heights of 90, 90 and 120 give steps of 100, so "OK" ends 20 pixels into the lower margin.
    // Without an item the middle step stays empty.
    const double third = total / 3;
    const double top = H * 0.5 - total * 0.5;
    heading->set_y(top);
    if (icon) icon->set_y(top + third);
    ok->set_y(top + 2 * third);

    const double widest = std::max({heading->get_width(), iconWidth, ok->get_width()});
    panel = kite::make<kite::KtSprite>(0.0, 0.0);
    // Adding 0.5 before the floor rounds to the nearest pixel: a widest part of 350.4 gives 450.
    panel->makeGraphic(static_cast<int32_t>(std::floor(widest + 2 * MARGIN + 0.5)),
                       static_cast<int32_t>(std::floor(total + 2 * MARGIN + 0.5)), PANEL_COLOR);
    panel->setPosition(W * 0.5 - panel->get_width() * 0.5, H * 0.5 - panel->get_height() * 0.5);

    // The panel is made last, since it needs the sizes, but added first so that it lies behind the
    // rest.
    add(panel);
    add(heading);
    if (icon) add(icon);
    add(ok);
}

void UnlockSubstate::destroy() {
    KtSubState::destroy();
    icon = nullptr;
    panel = nullptr;
}

} // namespace area
