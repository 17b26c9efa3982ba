#pragma once

#include "kite/animation/KtBaseAnimation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kite {

// A named list of indices into a sprite's frames, played at a frame rate,
// once or looped, forwards or reversed. A frame's own duration, when it has
// one, replaces 1 / frameRate for that frame.
//
// Positions (curFrame) index `frames`; a position outside the list shows
// index 0. A negative entry of the list shows no frame of its own (the
// controller passes no frame, and the sprite falls back to its first one).
class KtAnimation : public KtBaseAnimation {
public:
    // Seconds each frame is shown unless it carries its own duration;
    // 0 when frameRate is not above 0.
    double frameDuration = 0;
    // Completed or stopped.
    bool finished = true;
    // Time does not advance while set.
    bool paused = true;
    // After the last position the animation goes on at loopPoint.
    bool looped = true;
    // Forwards: the position after the last one. Reversed: the position
    // after which the last one follows.
    int32_t loopPoint = 0;
    bool reversed = false;
    // The sprite is mirrored while this animation is current.
    bool flipX = false;
    bool flipY = false;
    // Indices into the sprite's frames, in playing order. Empty once destroyed.
    std::vector<int32_t> frames;
    // This animation's own speed factor.
    double timeScale = 1;
    // Seconds spent on the current position.
    double _frameTimer = 0;

    KtAnimation(KtAnimationController* parent_, std::optional<std::string> name_, std::vector<int32_t> frames_,
                double frameRate_ = 0, bool looped_ = true, bool flipX_ = false, bool flipY_ = false);

    double get_frameRate() const { return frameRate_; }
    double set_frameRate(double value);
    int32_t get_curFrame() const { return curFrame_; }
    // Moves to a position; past the end of an unlooped list it finishes.
    // Returns the argument.
    int32_t set_curFrame(int32_t frame);
    // The entry at a position; 0 outside the list.
    int32_t frameAt(int32_t position) const;
    int32_t numPositions() const;

    double getCurrentFrameDuration() const;
    // Starts, or only unpauses when it is running in the same direction and
    // not forced. A negative frame starts at a random position; reversed
    // counts frame from the end.
    void play(bool force = false, bool reversed = false, int32_t frame = 0);
    void stop();
    void update(double elapsed);
    void destroy() override;

    KtPropertyRef findProperty(std::string_view name) override;

private:
    double frameRate_ = 0;
    int32_t curFrame_ = 0;

    int32_t nextPosition() const;
    void reportFinished();
};

} // namespace kite
