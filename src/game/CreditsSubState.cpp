/*
 * Builds the credits screen in create: the close button at the bottom left, then the entries, each
 * placed at the running height lineAcc, which addCreditLine moves down.
 */
#include "game/CreditsSubState.h"

#include "game/AssetKeys.h"
#include "game/ui/Button.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/text/KtText.h"

namespace game {

const std::vector<std::string>& CreditsSubState::entries() {
    static const std::vector<std::string> lines{
        "Game by the Quorlet Brindory team",
        "Music by the Quorlet Brindory team",
        "The quorlets are characters of Velmora.\n"
        "Its terms for works with them: \"Credits\" in README.md.",
    };
    return lines;
}

void CreditsSubState::init() { KtSubState::init(BG_COLOR); }

void CreditsSubState::create() {
    KtSubState::create();
    const double H = kite::KtG::height;

    auto closeButton = kite::make<ui::Button>("Close", ui::ButtonType::LARGE, [this] { close(); });
    closeButton->set_x(20);
    closeButton->set_y(H - closeButton->get_height() - 20);
    add(closeButton);

    // On a screen 1000 high the first entry starts at 150; if it is 80 tall, the next starts at
    // 150 + 80 + 70 = 300.
    lineAcc = H * 0.15;
    for (const std::string& line : entries()) addCreditLine(line);
}

double CreditsSubState::addCreditLine(const std::string& text) {
    auto entry = kite::make<kite::KtText>(100.0, lineAcc, kite::KtG::width - 200.0);
    entry->setFormat(std::string(AssetKeys::FONT), 70, 0xFFFFFFFF, std::string("left"));
    entry->set_text(text);
    add(entry);
    // The height is read after the format and text are set, so an entry of several lines pushes
    // the next one down by its full height.
    lineAcc += entry->get_height() + 70;
    return lineAcc;
}

} // namespace game
