/*
 * Sizes the canvas from one window side and derives the other from the canvas ratio.
 */
#include "kite/system/scaleModes/RatioScaleMode.h"

#include "kite/KtG.h"
#include "kite/math/KtPoint.h"

#include "kite/math/KtNumeric.h"

namespace kite {

void RatioScaleMode::updateGameSize(int width, int height) {
    double ratio = static_cast<double>(KtG::width) / KtG::height;
    double windowRatio = static_cast<double>(width) / height;
    // A 400x200 canvas (ratio 2) in a 1000x400 window (2.5) is fitted by height, giving 800x400;
    // fillScreen flips the choice to 1000x500.
    bool fitByWidth = ratio > windowRatio;
    if (fillScreen) fitByWidth = !fitByWidth;
    if (fitByWidth) {
        gameSize->set_x(width);
        gameSize->set_y(floorToInt32(gameSize->get_x() / ratio));
    } else {
        gameSize->set_y(height);
        gameSize->set_x(floorToInt32(gameSize->get_y() * ratio));
    }
}

} // namespace kite
