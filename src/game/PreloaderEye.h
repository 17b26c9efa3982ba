#pragma once

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

#include <memory>

namespace game {

// One of the loading screen's eyes: a white eyeball whose pupil turns
// towards the mouse. Its position is its centre.
class PreloaderEye : public platform::Sprite {
public:
    std::shared_ptr<platform::Shape> back;
    std::shared_ptr<platform::Shape> front;
    // How far the pupil's centre moves from the eye's centre.
    double lookDist = 0;

    // size: the eyeball's diameter. Make it with kite::make<PreloaderEye>(size).
    void init(double size);

    void update();
    void destroy();
};

} // namespace game
