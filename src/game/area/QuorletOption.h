#pragma once

#include "game/QuorletRecord.h"
#include "kite/KtSprite.h"
#include "kite/group/KtTypedGroup.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
}

namespace area {

class InteractiveQuorlet;

// One quorlet's card in an area: a light grey square with the quorlet's
// picture, its working, cooking and mining points with their icons, and one
// of two buttons: the first while the quorlet does not work here ("Place"),
// the red second while it does ("Remove"). Either button hands the card to
// the area's callback.
class QuorletOption : public kite::KtTypedGroup<kite::KtSprite> {
public:
    static constexpr double SIZE = 230;
    static constexpr double PICTURE_WIDTH = 207;
    static constexpr double PICTURE_HEIGHT = 135;
    static constexpr uint32_t CARD_COLOR = 0xFFC0C0C0;
    static constexpr uint32_t BOX_COLOR = 0x90000000;

    game::QuorletPtr quorlet;
    // Whether the quorlet works in this area; written through set_placed.
    bool placed = false;
    // The quorlet's walker in this area, kept for the area.
    std::shared_ptr<InteractiveQuorlet> interactiveQuorlet;
    std::function<void(QuorletOption&)> callback;
    std::shared_ptr<ui::Button> placeButton;
    std::shared_ptr<ui::Button> removeButton;
    // The card and the picture, as added.
    std::shared_ptr<kite::KtSprite> card;
    std::shared_ptr<kite::KtSprite> picture;

    // (x, y) is the card's top-left corner; a missing label takes its default.
    void init(double x, double y, const game::QuorletPtr& quorlet, bool placed,
              std::function<void(QuorletOption&)> callback,
              const std::optional<std::string>& placeText = std::nullopt,
              const std::optional<std::string>& removeText = std::nullopt);

    bool set_placed(bool value);
    void makeStat(const std::string& icon, int32_t value, double x, double y, int32_t index);
    void onButton();
    void destroy() override;

    const char* className() const override { return "area.QuorletOption"; }
};

} // namespace area
