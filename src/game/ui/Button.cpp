/*
 * Builds the game's text button on top of kite::KtButton: init wraps the caller's handler, loads
 * the image of the type, then formats the caption and centres it on that image.
 */
#include "game/ui/Button.h"

#include "game/AssetKeys.h"
#include "kite/KtG.h"
#include "kite/sound/KtSound.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"

namespace ui {

void Button::init(const std::string& label, ButtonType type_, std::function<void()> onClick) {
    sound = game::AssetKeys::SOUND_BUTTON;
    type = type_;
    // Weak: the handler lives in the button's own event.
    auto* self = this;
    std::weak_ptr<kite::KtBasic> weakSelf = weak_from_this();
    auto clicked = [self, weakSelf, onClick = std::move(onClick)] {
        // Tested before self is touched: once the button is gone the raw pointer dangles, and the
        // click is dropped.
        if (weakSelf.expired()) return;
        // Copied first: onClick may destroy this button.
        std::string key = self->sound;
        auto run = onClick;
        if (kite::KtG::sound) {
            if (auto played = kite::KtG::sound->play(key)) played->persist = true;
        }
        if (run) run();
    };
    kite::KtButton::init(0, 0, label, clicked);
    if (auto graphic = getTypeGraphic(type)) loadGraphic(*graphic);
    const auto& text = get_label();
    if (!text) return;
    text->setFormat(std::string(game::AssetKeys::FONT), 50, 0xFF000000);
    setMode(true);
    // Needs the image loaded and the text formatted, as both heights count: an image 120 high and
    // a text 60 high give 60 - 30 = 30.
    double labelY = get_height() * 0.5 - text->get_height() * 0.5;
    for (kite::KtPoint* offset : labelOffsets) offset->set_y(labelY);
}

std::optional<std::string> Button::getTypeGraphic(ButtonType type) {
    switch (type) {
    case ButtonType::LARGE: return std::string(game::AssetKeys::BUTTON_LARGE);
    case ButtonType::SMALL: return std::string(game::AssetKeys::BUTTON_SMALL);
    case ButtonType::MINI: return std::string(game::AssetKeys::BUTTON_MINI);
    }
    return std::nullopt;
}

// Keeps one colour channel of the image and multiplies the other two by 0, so light and dark parts
// stay distinct: a grey of 200 becomes a green of 200.
void Button::setMode(bool green) {
    if (green)
        setColorTransform(0, 1, 0, 1, 0, 0, 0, 0);
    else
        setColorTransform(1, 0, 0, 1, 0, 0, 0, 0);
}

} // namespace ui
