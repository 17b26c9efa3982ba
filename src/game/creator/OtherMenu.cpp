/*
 * Fills a component menu with the database parts of one type. The base init sets up the title and
 * an empty grid, then the rows are filtered by type and added in sheet order, each passing its own
 * row to the callback when pressed.
 */
#include "game/creator/RowFields.h"
#include "game/creator/OtherMenu.h"

#include "game/Data.h"
#include "game/QuorletGame.h"
#include "game/QuorletStats.h"
#include "kite/KtMake.h"

namespace creator {

std::string OtherMenu::getNameForType(game::ComponentType type) {
    switch (type) {
    case game::ComponentType::EYE: return "Eyes";
    case game::ComponentType::MOUTH: return "Mouth";
    case game::ComponentType::OTHER: return "Other";
    }
    // Reached only by a value outside the three enumerators.
    return "Other";
}

void OtherMenu::init(game::ComponentType type, Action back, Action forward, AddCallback addPart, double x_,
                     double width_) {
    ComponentMenu::init(getNameForType(type), std::move(back), std::move(forward), x_, width_);
    if (!game::Data::component) return;
    for (const auto& row : game::Data::component->all()) {
        // A row without "type" hands a null value to the builder instead of raising an error here.
        if (!row.is_object() || game::ComponentTypeBuilder::build(row.value("type", platform::Json::Value())) != type)
            continue;
        int32_t cost = rowInt(row, "cost");
        // Parts are measured against the working total, gems against the mining one.
        bool locked = game::QuorletGame::bestStats.working < cost;
        auto item = kite::make<ComponentMenuItem>(rowText(row, "sprite"), locked, cost,
                                                  game::QuorletLocation::OFFICE);
        item->callback = [addPart, row](double mx, double my) {
            if (addPart) addPart(row, mx, my);
        };
        addMenuItem(item);
    }
}

} // namespace creator
