#pragma once

#include "platform/display/Sprite.h"

namespace platform {

// A sprite with one frame: what a loaded document's root needs.
class MovieClip : public Sprite {
public:
    int currentFrame() const { return 1; }
    int totalFrames() const { return 1; }
    void play() {}
    void stop() {}
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

} // namespace platform
