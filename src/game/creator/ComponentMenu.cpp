/*
 * Lays out a titled menu with optional paging buttons and a grid that fills row by row. A menu
 * built on it calls init first, then may change columns, and only then adds items, because init
 * resets the grid and addMenuItem computes each cell from the current count and columns.
 */
#include "game/creator/ComponentMenu.h"

#include "game/AssetKeys.h"
#include "game/ui/Button.h"
#include "kite/KtMake.h"
#include "kite/text/KtText.h"

#include <cmath>

namespace creator {

namespace {

std::shared_ptr<ui::Button> pagingButton(const std::string& label, ComponentMenu::Action action) {
    auto button = kite::make<ui::Button>(label, ui::ButtonType::MINI, std::move(action));
    button->sound = game::AssetKeys::SOUND_COMPONENT_TYPE_CHANGE;
    return button;
}

} // namespace

void ComponentMenu::init(const std::string& title, Action back, Action forward, double x_, double width_) {
    componentColour = 0xFFFFFFFF;
    items.clear();
    columns = 3;
    itemQty = 0;
    KtTypedGroup::init();
    width = width_;
    x = x_;

    auto text = kite::make<kite::KtText>();
    text->setFormat(std::string(game::AssetKeys::FONT), 50);
    text->set_text(title);
    // Centred by the measured width, so the font and the title have to be set before this.
    text->setPosition(x + width / 2 - text->get_width() / 2, 40);
    add(text);

    if (back) {
        auto button = pagingButton("<", std::move(back));
        // One and a half widths to the left leaves half a button of space before the title.
        button->setPosition(text->get_x() - button->get_width() * 1.5, text->get_y());
        add(button);
    }
    if (forward) {
        auto button = pagingButton(">", std::move(forward));
        button->setPosition(text->get_x() + text->get_width() + button->get_width() * 0.5, text->get_y());
        add(button);
    }
}

void ComponentMenu::addMenuItem(const ComponentMenuItemPtr& item) {
    // With 3 columns, a width of 600 and x at 0, the fifth item has itemQty 4: row 1, column 1,
    // cell 200, so it lands at x 236 and y 350.
    int32_t row = itemQty / columns;
    int32_t column = itemQty - row * columns;
    double cell = width / columns;
    // 64 is half of the usual 128 item, whatever this item's size.
    item->set_x(x + column * cell + cell / 2 - 64);
    item->set_y(150 + row * cell);
    item->setColour(componentColour);
    add(item);
    items.push_back(item);
    ++itemQty;
}

uint32_t ComponentMenu::set_componentColour(uint32_t colour) {
    for (const auto& item : items) item->setColour(colour);
    componentColour = colour;
    return colour;
}

} // namespace creator
