#pragma once

#include "kite/system/scaleModes/BaseScaleMode.h"

namespace kite {

// Keeps the canvas's aspect ratio: fits it inside the window (bars on two
// sides), or with fillScreen fills the window (the canvas overhangs).
class RatioScaleMode : public BaseScaleMode {
public:
    bool fillScreen;

    explicit RatioScaleMode(bool fillScreen = false) : fillScreen(fillScreen) {}

    void updateGameSize(int width, int height) override;
};

} // namespace kite
