#pragma once

#include "kite/addons/transition/TransitionData.h"
#include "kite/addons/transition/TransitionStatus.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "kite/math/KtRect.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace kite {

class KtTimer;

// The base of the transition effects: a sprite group that draws the
// transition, runs it after start and reports its end through
// finishCallback, from the timer manager, at the earliest in the step after
// its animation ended.
class TransitionEffect : public KtTypedSpriteGroup<KtSprite> {
public:
    using FinishCallback = std::function<void()>;

    // Called once when the effect has finished, and forgotten before.
    FinishCallback finishCallback;
    // Never reset.
    bool finished = false;
    bool _started = false;
    // FULL after start(IN), EMPTY after start(OUT).
    int32_t _endStatus = TransitionStatus::FULL;
    // Seconds between the end of the animation and the finish callback.
    double _finalDelayTime = 0;
    TransitionDataPtr _data;

    void init(const TransitionDataPtr& data);

    // IN hides the screen, OUT reveals it. Subclasses run this first.
    virtual void start(int32_t status);
    // Shows the picture of the status at once; nothing here.
    virtual void setStatus(int32_t status);

    // The animation is over: finish through a timer of _finalDelayTime.
    void delayThenFinish();
    void onFinish(KtTimer& timer);

    // Also cancels a finish still waiting on its timer.
    void destroy() override;

    const char* className() const override { return "kite.addons.transition.TransitionEffect"; }

protected:
    // The data's direction and region; a record already destroyed (or a
    // missing one) reads as no direction over the whole canvas.
    double directionX() const;
    double directionY() const;
    KtRect region() const;

private:
    std::shared_ptr<KtTimer> finishTimer_;
};

using TransitionEffectPtr = std::shared_ptr<TransitionEffect>;

} // namespace kite
