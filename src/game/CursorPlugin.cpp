/*
 * Keeps the mouse image in step with a shared flag, comparing it on each update with the value
 * last acted on.
 */
#include "game/CursorPlugin.h"

#include "game/AssetKeys.h"
#include "game/QuorletGame.h"
#include "kite/KtG.h"
#include "kite/input/mouse/KtMouse.h"

#include <string>

namespace game {

void CursorPlugin::init() {
    KtBasic::init();
    // Recorded before the first load, so the first update does not load the same image again.
    lastCursor = QuorletGame::cursorGrab;
    setCursor();
}

void CursorPlugin::setCursor() {
    const std::shared_ptr<kite::KtMouse>& mouse = kite::KtG::get_mouse();
    if (!mouse) return;
    mouse->load(std::string(QuorletGame::cursorGrab ? AssetKeys::CURSOR_GRAB : AssetKeys::CURSOR_POINTER));
}

void CursorPlugin::update(double elapsed) {
    KtBasic::update(elapsed);
    if (QuorletGame::cursorGrab == lastCursor) return;
    setCursor();
    lastCursor = QuorletGame::cursorGrab;
}

} // namespace game
