#pragma once

#include "kite/KtSubState.h"

#include <memory>
#include <string>

namespace ui {
class Button;
}

namespace game {

// The hub's menu, over a translucent black: the full-screen toggle,
// "Settings" and "Credits" (each opened over this one), "Close" and the red
// "End Game". While settings or credits are open the menu is drawn but takes
// no input.
class MenuSubState : public kite::KtSubState {
public:
    static constexpr uint32_t BG_COLOR = 0x90000000;

    // Relabelled after each toggle.
    std::shared_ptr<ui::Button> fullScreenButton;

    void init();
    void create() override;
    void destroy() override;

    // The mode the toggle switches to: "Windowed" in full screen, else "Fullscreen".
    static std::string getFullscreenText();
    void toggleFullScreen();
    void showSettings();
    void showCredits();
    // Ends the application with code 0.
    static void endGame();

    const char* className() const override { return "MenuSubState"; }
};

} // namespace game
