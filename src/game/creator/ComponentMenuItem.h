#pragma once

#include "game/QuorletLocation.h"
#include "kite/KtSprite.h"
#include "kite/group/KtTypedGroup.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace creator {

// One item of a creator menu: the part's or gem's picture in a square,
// tinted with the menu's colour. A locked item also shows a lock, the icon of
// the area that unlocks it and the cost; an unlocked gem shows its three
// points. Hovering an unlocked item asks for the grab cursor; pressing it
// runs the callback with the mouse position.
class ComponentMenuItem : public kite::KtTypedGroup<kite::KtSprite> {
public:
    // The side of the square that reacts to the mouse, whatever the size.
    static constexpr double HOVER_SIZE = 128;

    std::function<void(double, double)> callback;
    double size = 128;
    // The small icons' size and the texts' height.
    double statIconSize = 128.0 / 6;
    std::shared_ptr<kite::KtSprite> img;
    bool locked = false;

    void init(const std::string& image, bool locked, int32_t cost, game::QuorletLocation location,
              double size = 128);

    // Working, cooking and mining boxes; nothing on a locked item.
    void setStats(int32_t working, int32_t cooking, int32_t mining);
    void makeStat(const std::string& icon, int32_t value, double x, double y, int32_t index);
    // Multiplies the picture's channels by the colour's.
    void setColour(uint32_t colour);

    double get_x() const { return x_; }
    double get_y() const { return y_; }
    // Move the item's members with it.
    double set_x(double value);
    double set_y(double value);

    void update(double elapsed) override;

    const char* className() const override { return "creator.ComponentMenuItem"; }

private:
    double x_ = 0;
    double y_ = 0;
    // The tint applied last: the menu hands its colour over every step, and a
    // new tint repaints the picture.
    std::optional<uint32_t> colour_;
};

using ComponentMenuItemPtr = std::shared_ptr<ComponentMenuItem>;

} // namespace creator
