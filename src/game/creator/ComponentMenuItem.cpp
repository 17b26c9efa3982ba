/*
 * Builds a menu picture with its overlays as sprites around a corner that starts at (0, 0), then
 * moves them all together. After init, setStats may add the points of an unlocked item, and set_x
 * and set_y carry every member along by the same distance. Each step, update tests the mouse
 * against the square at that corner and runs the callback on a press. The locked flag from init
 * decides which overlays appear and whether the mouse counts.
 */
#include "game/creator/ComponentMenuItem.h"

#include "game/AssetKeys.h"
#include "game/QuorletGame.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtNumeric.h"
#include "kite/math/KtPoint.h"
#include "kite/text/KtText.h"

#include <string>

namespace creator {

namespace {

std::shared_ptr<kite::KtText> numberText(double x, double y, int32_t value, double height, uint32_t colour) {
    auto text = kite::make<kite::KtText>(x, y, 0.0, std::to_string(value));
    text->setFormat(std::string(game::AssetKeys::FONT), kite::roundToInt32(height), colour);
    return text;
}

} // namespace

void ComponentMenuItem::init(const std::string& image, bool locked_, int32_t cost, game::QuorletLocation location,
                             double size_) {
    size = size_;
    locked = locked_;
    x_ = 0;
    y_ = 0;
    statIconSize = size / 6;
    KtTypedGroup::init();

    img = kite::make<kite::KtSprite>(0.0, 0.0, image);
    img->setGraphicSize(size, 0);
    // Makes the width and height read on the next line those of the scaled picture; centring
    // relies on it.
    img->updateHitbox();
    img->setPosition(x_ + size / 2 - img->get_width() / 2, y_ + size / 2 - img->get_height() / 2);
    add(img);
    if (!locked) return;

    // Scaled without a new hitbox: centring by the unscaled size puts the
    // scaled lock in the middle of the square.
    auto lock = kite::make<kite::KtSprite>(0.0, 0.0, std::string(game::AssetKeys::LOCKED));
    lock->setGraphicSize(size, 0);
    lock->setPosition(x_ + size / 2 - lock->get_width() / 2, y_ + size / 2 - lock->get_height() / 2);
    add(lock);

    auto icon = kite::make<kite::KtSprite>(0.0, size - 1.5 * statIconSize);
    if (auto key = game::QuorletGame::getIconForLocation(location)) icon->loadGraphic(*key);
    icon->setGraphicSize(statIconSize, statIconSize);
    icon->updateHitbox();
    add(icon);

    auto costText = numberText(0, size - 1.6 * statIconSize, cost, statIconSize, 0xFF000000u);
    add(costText);

    // The span adds a tenth of both widths as the gap. For an icon of 20, a text of 30 and a size
    // of 128 it is 55: the icon starts at 36.5 and the text at 61.5, 5 pixels after the icon ends,
    // and the pair is centred on 64.
    double span = 1.1 * (icon->get_width() + costText->get_width());
    icon->set_x(size / 2 - span / 2);
    costText->set_x(icon->get_x() + span - costText->get_width());
}

void ComponentMenuItem::setStats(int32_t working, int32_t cooking, int32_t mining) {
    // Needs init to have run, as the flag and both sizes come from there. A locked item already
    // uses its lower edge for the cost.
    if (locked) return;
    makeStat(game::AssetKeys::ICON_OFFICE, working, x_, y_, 0);
    makeStat(game::AssetKeys::ICON_KITCHEN, cooking, x_, y_, 1);
    makeStat(game::AssetKeys::ICON_MINE, mining, x_, y_, 2);
}

void ComponentMenuItem::makeStat(const std::string& icon, int32_t value, double x, double y, int32_t index) {
    // Each box fills 90 percent of a third, with 5 percent free on both sides. At size 170 the
    // second box starts at about 59.5 and is 51 wide.
    double third = size / 3;
    double left = x + third * 0.05 + third * index;
    double top = y + size - statIconSize;

    auto box = kite::make<kite::KtSprite>(left, top);
    box->makeGraphic(kite::roundToInt32(third * 0.9), kite::roundToInt32(statIconSize), 0x90000000u);
    add(box);

    auto picture = kite::make<kite::KtSprite>(left, top, icon);
    picture->setGraphicSize(statIconSize, statIconSize);
    picture->updateHitbox();
    add(picture);

    add(numberText(picture->get_x() + picture->get_width() + 0.1 * statIconSize,
                   picture->get_y() - 0.1 * statIconSize, value, statIconSize, 0xFFFFFFFFu));
}

void ComponentMenuItem::setColour(uint32_t colour) {
    // Before init nothing is recorded, so the same colour still takes effect later. The first tint
    // after init is applied even when it is white, since colour_ starts empty.
    if (!img || colour_ == colour) return;
    colour_ = colour;
    img->setColorTransform(((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                           (colour & 0xFF) / 255.0, 1);
}

double ComponentMenuItem::set_x(double value) {
    // Members shift by the difference and keep their offsets: moving from 0 to 236 takes a sprite
    // at 10 to 246. A member added later must be placed relative to the current x_, as setStats
    // does.
    double delta = value - x_;
    forEach([delta](const std::shared_ptr<kite::KtSprite>& member) { member->set_x(member->get_x() + delta); });
    x_ = value;
    return value;
}

double ComponentMenuItem::set_y(double value) {
    double delta = value - y_;
    forEach([delta](const std::shared_ptr<kite::KtSprite>& member) { member->set_y(member->get_y() + delta); });
    y_ = value;
    return value;
}

void ComponentMenuItem::update(double elapsed) {
    KtTypedGroup::update(elapsed);
    if (locked) return;
    const auto& mouse = kite::KtG::get_mouse();
    if (!mouse) return;
    kite::KtPoint* at = mouse->getPosition();
    // Both coordinates are copied out before the point goes back to its pool, where it may be
    // reused.
    double mx = at->get_x(), my = at->get_y();
    at->put();
    // Strict on every side, and always the 128 square from the corner.
    if (x_ < mx && mx < x_ + HOVER_SIZE && y_ < my && my < y_ + HOVER_SIZE) {
        // Only raised here, never lowered, so an item that isn't hovered can't cancel the request
        // of one that is.
        game::QuorletGame::cursorGrab = true;
        if (mouse->get_justPressed() && callback) callback(mx, my);
    }
}

} // namespace creator
