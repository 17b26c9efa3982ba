#pragma once

#include "kite/KtSubState.h"
#include "kite/addons/transition/TransitionData.h"
#include "kite/addons/transition/TransitionEffect.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace kite {

// The substate a transitionable state opens over itself for one
// transition: it holds the effect that the data describes, drawn in screen
// space, and passes the state's requests on to it.
class Transition : public KtSubState {
public:
    using FinishCallback = TransitionEffect::FinishCallback;

    // The effect shown; also the only member. Null for a data type that is
    // neither "fade" nor "tiles": such a transition shows and ends nothing.
    TransitionEffectPtr _effect;

    void init(const TransitionDataPtr& data);

    // The effect for the data's type, or null.
    TransitionEffectPtr createEffect(const TransitionDataPtr& data);
    void start(int32_t status);
    void setStatus(int32_t status);

    // A view of the effect's finish callback; without an effect nothing is
    // stored and both read null.
    FinishCallback get_finishCallback() const;
    FinishCallback set_finishCallback(FinishCallback callback);

    void destroy() override;

    const char* className() const override { return "kite.addons.transition.Transition"; }
};

using TransitionPtr = std::shared_ptr<Transition>;

} // namespace kite
