#pragma once

#include "game/creator/ComponentMenu.h"

namespace creator {

// The gem menu: the rows of the sheet "gem" in two columns with their points,
// in a new random light tint on every visit; a gem is unlocked once the best
// mining total reaches its cost.
class GemMenu : public ComponentMenu {
public:
    void init(Action back, Action forward, AddCallback add, double x, double width);

    const char* className() const override { return "creator.GemMenu"; }
};

} // namespace creator
