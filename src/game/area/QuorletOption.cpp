/*
 * Builds a quorlet's card from a square, a scaled copy of the picture, three stat boxes and two
 * buttons in the same place. The flag set by set_placed decides which button shows. A click on
 * either goes through onButton to the area's callback, which gets the whole card and reads from it
 * what to do. Placing and removing are left to that callback; the card does not change its own
 * flag on a click.
 */
#include "game/area/QuorletOption.h"

#include "game/AssetKeys.h"
#include "game/area/InteractiveQuorlet.h"
#include "game/area/QuorletPicture.h"
#include "game/ui/Button.h"
#include "kite/KtMake.h"
#include "kite/math/KtPoint.h"
#include "kite/text/KtText.h"

#include <algorithm>

namespace area {

namespace {

// The card's 230 pixels in thirds; each box takes 90 % of its third.
constexpr double kStatColumn = QuorletOption::SIZE / 3;
// A third is 76.67 pixels and the inset 3.83, so the boxes start at 3.83, 80.5 and 157.17 and the
// last ends at 226.17, inside the 230.
constexpr double kStatInset = kStatColumn * 0.05;
constexpr int32_t kBoxWidth = 69;
constexpr int32_t kBoxHeight = 40;
constexpr double kButtonTop = 150;

} // namespace

void QuorletOption::init(double x, double y, const game::QuorletPtr& quorletRecord, bool isPlaced,
                         std::function<void(QuorletOption&)> onOption, const std::optional<std::string>& placeText,
                         const std::optional<std::string>& removeText) {
    KtTypedGroup::init();
    quorlet = quorletRecord;
    callback = std::move(onOption);

    card = kite::make<kite::KtSprite>(x, y);
    card->makeGraphic(static_cast<int32_t>(SIZE), static_cast<int32_t>(SIZE), CARD_COLOR);
    add(card);

    picture = quorlet ? copyPicture(*quorlet) : nullptr;
    if (picture) {
        // copyPicture never gives an empty picture, so the scale is finite.
        double s = std::min(PICTURE_WIDTH / picture->get_width(), PICTURE_HEIGHT / picture->get_height());
        picture->scale->set(s, s);
        // The hitbox must take the new scale before the centring below reads the size. A picture
        // of 414 x 135 gets the scale min(0.5, 1) = 0.5 and becomes 207 x 67.5.
        picture->updateHitbox();
        picture->set_x(x + SIZE * 0.5 - picture->get_width() * 0.5);
        picture->set_y(y + 75 - picture->get_height() * 0.5);
        add(picture);
    }

    const game::QuorletStats stats = quorlet ? quorlet->stats : game::QuorletStats{};
    // Added after the picture because the two can overlap: a picture 135 high centred on 75
    // reaches down to 142.5, while the boxes start at 110.
    makeStat(game::AssetKeys::ICON_OFFICE, stats.working, x, y, 0);
    makeStat(game::AssetKeys::ICON_KITCHEN, stats.cooking, x, y, 1);
    makeStat(game::AssetKeys::ICON_MINE, stats.mining, x, y, 2);

    // Both buttons share this handler, so the callback tells placing from removing by the card's
    // flag.
    auto clicked = [this] { onButton(); };
    placeButton = kite::make<ui::Button>(placeText.value_or("Place"), ui::ButtonType::SMALL, clicked);
    placeButton->setPosition(x + SIZE * 0.5 - placeButton->get_width() * 0.5, y + kButtonTop);
    add(placeButton);

    removeButton = kite::make<ui::Button>(removeText.value_or("Remove"), ui::ButtonType::SMALL, clicked);
    // Takes the first button's corner instead of being centred by its own width, so labels of
    // different lengths share the left edge.
    removeButton->setPosition(placeButton->get_x(), placeButton->get_y());
    removeButton->setMode(false);
    add(removeButton);

    // Has to come after both buttons exist, as it sets their visibility.
    set_placed(isPlaced);
}

void QuorletOption::makeStat(const std::string& icon, int32_t value, double x, double y, int32_t index) {
    const double bx = x + kStatInset + index * kStatColumn;
    // The box ends exactly where the buttons begin: 150 - 40 = 110, plus its height of 40.
    const double by = y + kButtonTop - kBoxHeight;

    auto box = kite::make<kite::KtSprite>(bx, by);
    box->makeGraphic(kBoxWidth, kBoxHeight, BOX_COLOR);
    add(box);

    auto iconSprite = kite::make<kite::KtSprite>(bx, by, icon);
    iconSprite->setGraphicSize(40, 40);
    iconSprite->updateHitbox();
    add(iconSprite);

    auto number = kite::make<kite::KtText>(iconSprite->get_x() + iconSprite->get_width() + 4, iconSprite->get_y() - 4,
                                           0.0, std::to_string(value));
    number->setFormat(std::string(game::AssetKeys::FONT), 40, 0xFFFFFFFF);
    add(number);
}

// Changes only the flag and the visible button and does not run the callback. The null checks let
// it be called before init and after destroy.
bool QuorletOption::set_placed(bool value) {
    if (placeButton) placeButton->set_visible(!value);
    if (removeButton) removeButton->set_visible(value);
    placed = value;
    return value;
}

void QuorletOption::onButton() {
    // A killed card (a released quorlet) takes no more clicks.
    if (!get_exists() || !get_alive() || !callback) return;
    callback(*this);
}

void QuorletOption::destroy() {
    // The buttons call back into the card: cut them off first.
    callback = nullptr;
    KtTypedGroup::destroy();
    quorlet = nullptr;
    // Only the card's hold on the walker is dropped here; the walker is not a member of this
    // group.
    interactiveQuorlet = nullptr;
    placeButton = removeButton = nullptr;
    card = picture = nullptr;
}

} // namespace area
