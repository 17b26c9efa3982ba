#pragma once

#include "kite/KtBasic.h"

namespace game {

// Shows the pointer or the grab cursor, as QuorletGame::cursorGrab asks. The
// image is loaded only when the flag changed since the last step.
class CursorPlugin : public kite::KtBasic {
public:
    // The flag the cursor shown now was chosen for.
    bool lastCursor = false;

    void init();
    void setCursor();
    void update(double elapsed) override;

    const char* className() const override { return "CursorPlugin"; }
};

} // namespace game
