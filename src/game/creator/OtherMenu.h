#pragma once

#include "game/ComponentType.h"
#include "game/creator/ComponentMenu.h"

#include <string>

namespace creator {

// The menu of one kind of part: the rows of the sheet "component" of that
// type; a part is unlocked once the best working total reaches its cost.
class OtherMenu : public ComponentMenu {
public:
    void init(game::ComponentType type, Action back, Action forward, AddCallback add, double x, double width);

    // "Eyes", "Mouth" or "Other".
    static std::string getNameForType(game::ComponentType type);

    const char* className() const override { return "creator.OtherMenu"; }
};

} // namespace creator
