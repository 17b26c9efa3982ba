/*
 * Wraps a single fade or tile effect in a substate and forwards start, setStatus and the finish
 * callback to it; without an effect these calls do nothing.
 */
#include "kite/addons/transition/Transition.h"

#include "kite/KtMake.h"
#include "kite/addons/transition/TransitionFade.h"
#include "kite/addons/transition/TransitionTiles.h"
#include "kite/math/KtPoint.h"

namespace kite {

void Transition::init(const TransitionDataPtr& data) {
    KtSubState::init(0);
    _effect = createEffect(data);
    if (!_effect) return;
    // A scroll factor of 0 keeps the effect fixed on the screen while the camera moves.
    _effect->scrollFactor->set(0, 0);
    add(_effect);
}

TransitionEffectPtr Transition::createEffect(const TransitionDataPtr& data) {
    if (!data) return nullptr;
    if (data->type == "fade") return make<TransitionFade>(data);
    if (data->type == "tiles") return make<TransitionTiles>(data);
    return nullptr;
}

void Transition::start(int32_t status) {
    if (_effect) _effect->start(status);
}

void Transition::setStatus(int32_t status) {
    if (_effect) _effect->setStatus(status);
}

Transition::FinishCallback Transition::get_finishCallback() const {
    return _effect ? _effect->finishCallback : nullptr;
}

Transition::FinishCallback Transition::set_finishCallback(FinishCallback callback) {
    if (!_effect) return nullptr;
    _effect->finishCallback = std::move(callback);
    return _effect->finishCallback;
}

void Transition::destroy() {
    KtSubState::destroy();
    // The shared pointer still holds the effect after the base class has cleaned up. Clearing the
    // callback stops another holder of the effect from reaching the state through it.
    if (_effect) _effect->finishCallback = nullptr;
    _effect = nullptr;
}

} // namespace kite
