/*
 * Draws an eye from two circles and, on each update, sets the pupil on a small ring around the
 * centre in the mouse's direction.
 */
#include "game/PreloaderEye.h"

#include "platform/app/Lib.h"
#include "platform/display/Stage.h"

#include <cmath>

namespace game {

void PreloaderEye::init(double size) {
    back = std::make_shared<platform::Shape>();
    back->graphics().lineStyle(15, 0x000000);
    back->graphics().beginFill(0xFFFFFF);
    back->graphics().drawCircle(0, 0, size * 0.5);
    back->graphics().endFill();
    addChild(back);

    front = std::make_shared<platform::Shape>();
    front->graphics().beginFill(0x000000);
    front->graphics().drawCircle(0, 0, size * 0.3);
    front->graphics().endFill();
    addChild(front);

    // The factor is the gap between the two radii, 0.5 - 0.3, so the pupil reaches the white
    // circle's edge and goes no further: size 100 gives radii 50 and 30 and a distance of 20.
    lookDist = size * 0.2;
}

void PreloaderEye::update() {
    if (!front) return;
    platform::Stage* stage = platform::Lib::stage();
    if (!stage) return;
    const platform::Point mouse = stage->mousePosition();
    // At the eye's centre atan2(0, 0) is 0: the pupil looks right.
    const double angle = std::atan2(mouse.y - y(), mouse.x - x());
    front->setX(std::cos(angle) * lookDist);
    front->setY(std::sin(angle) * lookDist);
}

void PreloaderEye::destroy() {
    if (back) removeChild(back.get());
    if (front) removeChild(front.get());
    back = nullptr;
    front = nullptr;
}

} // namespace game
