/*
 * Fills a component menu with the gems of the database. The base init clears the grid, the tint is
 * chosen, and then each row becomes an item that is locked or shows its points. A press on an item
 * hands its row and the mouse position to the callback given to init.
 */
#include "game/creator/RowFields.h"
#include "game/creator/GemMenu.h"

#include "game/Data.h"
#include "game/QuorletGame.h"
#include "game/QuorletStats.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/math/KtRandom.h"
#include "kite/util/KtColor.h"

namespace creator {

namespace {

constexpr double kGemItemSize = 170;



} // namespace

void GemMenu::init(Action back, Action forward, AddCallback addGem, double x_, double width_) {
    ComponentMenu::init("Gem", std::move(back), std::move(forward), x_, width_);
    // Has to follow the base init, which sets 3 columns, and precede the first addMenuItem, which
    // divides the width by it.
    columns = 2;
    double r = kite::KtG::random->float_(0.5, 1.0);
    double g = kite::KtG::random->float_(0.5, 1.0);
    double b = kite::KtG::random->float_(0.5, 1.0);
    set_componentColour(kite::KtColor::fromRGBFloat(r, g, b, 1));
    if (!game::Data::gem) return;
    for (const auto& row : game::Data::gem->all()) {
        if (!row.is_object()) continue;
        int32_t cost = rowInt(row, "cost");
        // Reaching the cost is enough: a cost of 5 is unlocked at a best of 5.
        bool locked = game::QuorletGame::bestStats.mining < cost;
        auto item = kite::make<ComponentMenuItem>(rowText(row, "sprite"), locked, cost, game::QuorletLocation::MINE,
                                                  kGemItemSize);
        item->setStats(rowInt(row, "working"), rowInt(row, "cooking"), rowInt(row, "mining"));
        // The row is captured by copy, so the callback doesn't depend on the loop or the database
        // staying alive.
        item->callback = [addGem, row](double mx, double my) {
            if (addGem) addGem(row, mx, my);
        };
        addMenuItem(item);
    }
}

} // namespace creator
