#pragma once

#include "game/creator/ComponentMenuItem.h"
#include "kite/KtBasic.h"
#include "kite/group/KtTypedGroup.h"
#include "platform/util/Json.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace creator {

// One of the creator's side menus: a title, "<" and ">" paging buttons when
// given callbacks, and a grid of items whose pictures all show the menu's
// colour. Only the creator's current menu is alive.
class ComponentMenu : public kite::KtTypedGroup<kite::KtBasic> {
public:
    using Action = std::function<void()>;
    // An item's database row and the mouse position at its press.
    using AddCallback = std::function<void(const platform::Json::Value&, double, double)>;

    int32_t itemQty = 0;
    int32_t columns = 3;
    double width = 0;
    // The left edge of the menu's area.
    double x = 0;
    std::vector<ComponentMenuItemPtr> items;
    // ARGB; white leaves the pictures as drawn. Written through
    // set_componentColour.
    uint32_t componentColour = 0xFFFFFFFF;

    void init(const std::string& title, Action back, Action forward, double x, double width);

    // Puts the item in the next grid cell, tinted, and adds it.
    void addMenuItem(const ComponentMenuItemPtr& item);
    uint32_t set_componentColour(uint32_t colour);

    const char* className() const override { return "creator.ComponentMenu"; }
};

using ComponentMenuPtr = std::shared_ptr<ComponentMenu>;

} // namespace creator
