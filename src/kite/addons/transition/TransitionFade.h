#pragma once

#include "kite/addons/transition/TransitionEffect.h"
#include "kite/tweens/KtTweenValues.h"

#include <memory>
#include <string>

namespace kite {

class KtRect;
class KtTween;

// The "fade" effect: one sprite, back, over the region, animated by one
// tween of the data's duration. Without a direction it fades back's
// opacity; with one it slides a colour-to-transparent wipe across the
// screen, horizontally, vertically or diagonally.
class TransitionFade : public TransitionEffect {
public:
    // The engine image scaled for diagonal wipes.
    static constexpr const char* GRADIENT_ASSET = "kite/images/transitions/diagonal_gradient.png";

    // The effect's only member.
    std::shared_ptr<KtSprite> back;

    void init(const TransitionDataPtr& data);

    void start(int32_t status) override;
    std::shared_ptr<KtSprite> makeSprite(double dirX, double dirY, const KtRect& region);
    // The diagonal gradient at 2.5 canvas widths by one canvas height, made
    // once per canvas size and kept in the graphic cache for the run.
    KtGraphicPtr getGradient();
    // Sets sprite's start value at once and puts the end value into values.
    void setTweenValues(bool isIn, double dirX, double dirY, KtSprite& sprite, KtTweenValues& values);
    // The tween has ended (null when a zero duration needed no tween).
    void finishTween(KtTween* tween);
    // Also cancels the running tween or its zero-duration stand-in.
    void destroy() override;

    const char* className() const override { return "kite.addons.transition.TransitionFade"; }

private:
    std::shared_ptr<KtTween> tween_;
    std::shared_ptr<KtTimer> instantTimer_;

    void stopAnimation();
    // A straight wipe: a line of solid colour, the half that leads when
    // hiding a gradient to transparent, stretched over the region.
    void makeStraightWipe(KtSprite& sprite, bool horizontal, bool positive, const KtRect& region);
};

} // namespace kite
