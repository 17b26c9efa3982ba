/*
 * Builds a column of three buttons and two corner buttons over a translucent background, each tied
 * to its action by a lambda. Settings and credits open as substates of this one, while the others
 * switch the window mode, close the menu or end the process. The full-screen button alone is kept
 * in a field, since its label changes after creation.
 */
#include "game/MenuSubState.h"

#include "game/CreditsSubState.h"
#include "game/SettingsSubState.h"
#include "game/ui/Button.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "platform/app/System.h"

namespace game {

namespace {

// Centred on (cx, cy).
void centre(ui::Button& button, double cx, double cy) {
    button.set_x(cx - button.get_width() / 2);
    button.set_y(cy - button.get_height() / 2);
}

} // namespace

void MenuSubState::init() { KtSubState::init(BG_COLOR); }

void MenuSubState::create() {
    KtSubState::create();
    const double W = kite::KtG::width;
    const double H = kite::KtG::height;

    fullScreenButton = kite::make<ui::Button>(getFullscreenText(), ui::ButtonType::LARGE, [this] { toggleFullScreen(); });
    // The three middle buttons sit at quarter steps of the height: in a game 1080 high, their
    // centres are at 270, 540 and 810.
    centre(*fullScreenButton, W * 0.5, H * 0.25);
    add(fullScreenButton);

    auto settings = kite::make<ui::Button>("Settings", ui::ButtonType::LARGE, [this] { showSettings(); });
    centre(*settings, W * 0.5, H * 0.5);
    add(settings);

    auto credits = kite::make<ui::Button>("Credits", ui::ButtonType::LARGE, [this] { showCredits(); });
    centre(*credits, W * 0.5, H * 0.75);
    add(credits);

    auto closeButton = kite::make<ui::Button>("Close", ui::ButtonType::LARGE, [this] { close(); });
    // MainState's storage notice keeps clear of both bottom corners by this same margin of 20, so
    // the two have to change together.
    closeButton->set_x(20);
    closeButton->set_y(H - closeButton->get_height() - 20);
    add(closeButton);

    auto endButton = kite::make<ui::Button>("End Game", ui::ButtonType::LARGE, [] { endGame(); });
    endButton->setMode(false);
    endButton->set_x(W - endButton->get_width() - 20);
    endButton->set_y(H - endButton->get_height() - 20);
    add(endButton);
}

void MenuSubState::destroy() {
    KtSubState::destroy();
    fullScreenButton = nullptr;
}

std::string MenuSubState::getFullscreenText() { return kite::KtG::get_fullscreen() ? "Windowed" : "Fullscreen"; }

void MenuSubState::toggleFullScreen() {
    kite::KtG::set_fullscreen(!kite::KtG::get_fullscreen());
    // Read after the switch, so the label names the mode that the next click leads to.
    if (fullScreenButton) fullScreenButton->set_text(getFullscreenText());
}

void MenuSubState::showSettings() { openSubState(kite::make<SettingsSubState>()); }

void MenuSubState::showCredits() { openSubState(kite::make<CreditsSubState>()); }

void MenuSubState::endGame() { platform::System::exit(0); }

} // namespace game
