#pragma once

#include "kite/animation/KtBaseAnimation.h"

#include <cstdint>

namespace kite {

// For sprites whose frames hold the graphic already turned in steps of
// `baked` degrees: shows the frame that matches the sprite's angle.
class KtPrerotatedAnimation : public KtBaseAnimation {
public:
    static constexpr const char* NAME = "prerotated_animation";

    // Number of turned frames: 360 / baked to the nearest integer, 0 for a
    // baked angle of 0 (or above 720), which no angle can be shown with.
    int32_t rotations = 0;
    // Degrees between two turned frames.
    double baked = 0;

    KtPrerotatedAnimation(KtAnimationController* parent_, double baked_);

    double get_angle() const { return angle_; }
    // Picks the frame for an angle in degrees. KtError "angle must not be
    // NaN" for NaN and "Mod by 0 Error." without rotations; both leave the
    // angle and the index as they were.
    double set_angle(double value);
    // Reports to the controller whether or not this is its current animation.
    int32_t set_curIndex(int32_t value) override;

    KtPropertyRef findProperty(std::string_view name) override;

private:
    double angle_ = 0;
};

} // namespace kite
