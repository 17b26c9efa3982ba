/*
 * Works out the shown canvas size, its scale and its offset for a window size, then moves the game
 * there. onMeasure() fixes the order, as later steps read what earlier ones stored; a subclass
 * changes the result by overriding updateGameSize().
 */
#include "kite/system/scaleModes/BaseScaleMode.h"

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/math/KtPoint.h"

#include "kite/math/KtNumeric.h"

namespace kite {

BaseScaleMode::BaseScaleMode()
    : deviceSize(KtPoint::get(0, 0)), gameSize(KtPoint::get(0, 0)), scale(KtPoint::get(0, 0)),
      offset(KtPoint::get(0, 0)) {}

void BaseScaleMode::onMeasure(int width, int height) {
    // Reset before the steps below, because updateScaleOffset() divides by these and an override
    // of updateGameSize() may read them.
    KtG::width = KtG::initialWidth;
    KtG::height = KtG::initialHeight;
    updateGameSize(width, height);
    updateDeviceSize(width, height);
    updateScaleOffset();
    updateGamePosition();
}

void BaseScaleMode::updateGameSize(int width, int height) { gameSize->set(width, height); }

void BaseScaleMode::updateDeviceSize(int width, int height) { deviceSize->set(width, height); }

void BaseScaleMode::updateScaleOffset() {
    scale->set_x(gameSize->get_x() / KtG::width);
    scale->set_y(gameSize->get_y() / KtG::height);
    updateOffsetX();
    updateOffsetY();
}

void BaseScaleMode::updateOffsetX() {
    // Negative when the canvas is larger than the window, which puts its edge outside. Centring
    // rounds up to whole pixels: a spare of 161 gives 81, and -161 gives -80.
    double spare = deviceSize->get_x() - gameSize->get_x();
    switch (horizontalAlign) {
    case KtHorizontalAlign::LEFT: offset->set_x(0); break;
    case KtHorizontalAlign::CENTER: offset->set_x(ceilToInt32(spare * 0.5)); break;
    case KtHorizontalAlign::RIGHT: offset->set_x(spare); break;
    }
}

void BaseScaleMode::updateOffsetY() {
    double spare = deviceSize->get_y() - gameSize->get_y();
    switch (verticalAlign) {
    case KtVerticalAlign::TOP: offset->set_y(0); break;
    case KtVerticalAlign::CENTER: offset->set_y(ceilToInt32(spare * 0.5)); break;
    case KtVerticalAlign::BOTTOM: offset->set_y(spare); break;
    }
}

void BaseScaleMode::updateGamePosition() {
    if (!KtG::game) return;
    KtG::game->setX(offset->get_x());
    KtG::game->setY(offset->get_y());
}

} // namespace kite
