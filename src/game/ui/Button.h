#pragma once

#include "game/ui/ButtonType.h"
#include "kite/ui/KtButton.h"

#include <functional>
#include <optional>
#include <string>

namespace ui {

// Every button of the game: a text button as large as the image of its
// type, its caption in the game's font, size 50, black, centred on it. A
// click plays the click sound (it survives the state switch that the click
// may start) and then runs onClick. Green for ordinary actions; red
// (setMode(false)) for those that release, cancel, end the game or remove.
//
//   auto play = kite::make<ui::Button>("Create Quorlet", ui::ButtonType::LARGE, [] { ... });
//   play->setPosition(kite::KtG::width / 2 - play->get_width() / 2, 600);
//   add(play);
class Button : public kite::KtButton {
public:
    ButtonType type = ButtonType::LARGE;
    // Asset key of the click sound.
    std::string sound;

    Button() = default;
    ~Button() override = default;

    void init(const std::string& label, ButtonType type, std::function<void()> onClick);

    // The image key of a type; none for a value outside the enumeration.
    static std::optional<std::string> getTypeGraphic(ButtonType type);

    // true: green (ordinary actions), false: red. The caption is never tinted.
    void setMode(bool green);

    const char* className() const override { return "ui.Button"; }
};

} // namespace ui
