/*
 * Shared start and finish handling for screen transitions. init resets the state and keeps the
 * data record, start notes which end picture is wanted, and a subclass calls delayThenFinish once
 * its animation is over. The timer then leads to onFinish, which sets finished and runs the
 * callback.
 */
#include "kite/addons/transition/TransitionEffect.h"

#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/math/KtPoint.h"
#include "kite/util/KtTimer.h"

namespace kite {

void TransitionEffect::init(const TransitionDataPtr& data) {
    _finalDelayTime = 0;
    finished = false;
    _started = false;
    _data = data;
    KtTypedSpriteGroup<KtSprite>::init(0, 0, 0);
}

double TransitionEffect::directionX() const { return _data && _data->direction ? _data->direction->get_x() : 0; }
double TransitionEffect::directionY() const { return _data && _data->direction ? _data->direction->get_y() : 0; }

KtRect TransitionEffect::region() const {
    if (!_data || !_data->region) return KtRect(0, 0, KtG::width, KtG::height);
    const KtRect& r = *_data->region;
    return KtRect(r.x, r.y, r.width, r.height);
}

void TransitionEffect::start(int32_t status) {
    _started = true;
    _endStatus = status == TransitionStatus::IN ? TransitionStatus::FULL : TransitionStatus::EMPTY;
}

void TransitionEffect::setStatus(int32_t) {}

void TransitionEffect::delayThenFinish() {
    // A repeated call restarts the wait, so at most one pending timer can finish the effect.
    if (finishTimer_) finishTimer_->cancel();
    // Weak: a timer that outlives the effect must not keep it or call into it.
    std::weak_ptr<TransitionEffect> self = std::static_pointer_cast<TransitionEffect>(shared_from_this());
    finishTimer_ = make<KtTimer>();
    finishTimer_->start(_finalDelayTime, [self](KtTimer& timer) {
        if (auto effect = self.lock()) effect->onFinish(timer);
    });
}

void TransitionEffect::onFinish(KtTimer&) {
    finishTimer_ = nullptr;
    finished = true;
    if (!finishCallback) return;
    // Moved out and cleared before the call: a callback that destroys this effect does not free
    // the function being run, and one that sets a new finishCallback does not see it wiped.
    FinishCallback callback = std::move(finishCallback);
    finishCallback = nullptr;
    callback();
}

void TransitionEffect::destroy() {
    if (finishTimer_) finishTimer_->cancel();
    finishTimer_ = nullptr;
    KtTypedSpriteGroup<KtSprite>::destroy();
    finishCallback = nullptr;
}

} // namespace kite
