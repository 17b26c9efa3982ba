/*
 * Steps a list of tweens and shares ownership of them while they are in it. Each update first
 * advances the active ones, then calls finish on those whose run ended, which may take them out of
 * the list. init empties the list and hooks clear to the state switch; destroy undoes the hook.
 * tween and num make a tween, start it and add it.
 */
#include "kite/tweens/KtTweenManager.h"

#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/tweens/KtTween.h"
#include "kite/tweens/misc/NumTween.h"
#include "kite/tweens/misc/VarTween.h"

#include <algorithm>

namespace kite {

Listener<void()> KtTweenManager::clearListener() {
    // Bound weakly: a manager dropped without destroy is never called.
    return Listener<void()>(std::static_pointer_cast<KtTweenManager>(shared_from_this()), &KtTweenManager::clear);
}

void KtTweenManager::init() {
    _tweens.clear();
    KtBasic::init();
    set_visible(false);
    if (KtG::signals) {
        KtG::signals->preStateSwitch->add(clearListener());
        listening_ = true;
    }
}

void KtTweenManager::destroy() {
    KtBasic::destroy();
    if (listening_ && KtG::signals) KtG::signals->preStateSwitch->remove(clearListener());
    listening_ = false;
}

void KtTweenManager::update(double elapsed) {
    std::vector<std::shared_ptr<KtTween>> finished;
    // By index and with the size read each time, because callbacks may add tweens while the loop
    // runs; the local pointer keeps a tween alive if it is removed meanwhile.
    for (size_t i = 0; i < _tweens.size(); ++i) {
        std::shared_ptr<KtTween> tween = _tweens[i];
        if (!tween || !tween->get_active()) continue;
        tween->update(elapsed);
        if (tween->finished) finished.push_back(std::move(tween));
    }
    // Done after the loop, since finish can move entries about in _tweens.
    for (size_t i = 0; i < finished.size(); ++i) finished[i]->finish();
}

void KtTweenManager::addTween(const std::shared_ptr<KtTween>& tween, bool start) {
    if (!tween) return;
    _tweens.push_back(tween);
    if (start) tween->start();
}

void KtTweenManager::removeTween(const std::shared_ptr<KtTween>& tween, bool destroy) {
    if (!tween) return;
    tween->set_active(false);
    if (destroy) tween->destroy();
    auto it = std::find(_tweens.begin(), _tweens.end(), tween);
    // A tween not in this list has still been deactivated and, if asked, destroyed. Removing B
    // from A, B, C, D leaves A, D, C.
    if (it == _tweens.end()) return;
    *it = _tweens.back();
    _tweens.pop_back();
}

void KtTweenManager::clear() {
    for (size_t i = 0; i < _tweens.size(); ++i) {
        std::shared_ptr<KtTween> tween = _tweens[i];
        if (!tween) continue;
        tween->set_active(false);
        tween->destroy();
    }
    _tweens.clear();
}

std::shared_ptr<VarTween> KtTweenManager::tween(const std::shared_ptr<IKtProperties>& object,
                                                const KtTweenValues& values, double duration, TweenOptions options) {
    auto made = kite::make<VarTween>(std::move(options), std::static_pointer_cast<KtTweenManager>(shared_from_this()));
    // Starts the tween, so add need not; if this throws, nothing is listed.
    made->tween(object, values, duration);
    return add(made);
}

std::shared_ptr<NumTween> KtTweenManager::num(double fromValue, double toValue, double duration,
                                              TweenOptions options, std::function<void(double)> tweenFunction) {
    auto made = kite::make<NumTween>(std::move(options), std::static_pointer_cast<KtTweenManager>(shared_from_this()));
    made->tween(fromValue, toValue, duration, std::move(tweenFunction));
    return add(made);
}

} // namespace kite
