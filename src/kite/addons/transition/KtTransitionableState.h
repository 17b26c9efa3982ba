#pragma once

#include "kite/KtState.h"
#include "kite/addons/transition/Transition.h"
#include "kite/addons/transition/TransitionData.h"

#include <functional>
#include <memory>

namespace kite {

// A state with a transition in, played when it starts, and a transition
// out, played before it is left: KtG::switchState waits for the transition
// out (through startOutro), so the screen is hidden when the switch happens.
// Each transition is a Transition substate opened over the state.
//
// A data type other than "fade", "tiles" and "none" is warned about and
// played as "none": the state then starts and is left without a transition.
class KtTransitionableState : public KtState {
public:
    // Taken by every state constructed without a transition in / out.
    static inline TransitionDataPtr defaultTransIn;
    static inline TransitionDataPtr defaultTransOut;
    // The next state that would play a transition in skips it; the next one
    // that plays a transition out finishes it at once. Cleared when used.
    static inline bool skipNextTransIn = false;
    static inline bool skipNextTransOut = false;

    // The statics' defaults; part of kite::resetStatics().
    static void initStatics();

    TransitionDataPtr transIn;
    TransitionDataPtr transOut;
    // The transition out has finished; never reset.
    bool transOutFinished = false;
    // startOutro has started the transition out; never reset.
    bool _exiting = false;
    // What finishTransOut calls.
    std::function<void()> _onExit;

    void init(const TransitionDataPtr& transIn = nullptr, const TransitionDataPtr& transOut = nullptr);

    void create() override;
    void destroy() override;
    // Plays the transition out, then calls the engine back; a second request
    // while it plays is dropped.
    void startOutro(const std::function<void()>& onOutroComplete) override;

    void transitionIn();
    // Without a transition out onExit is called at once.
    void transitionOut(std::function<void()> onExit = nullptr);
    // Ends the transition in: closes its substate.
    void finishTransIn();
    // Ends the transition out. When startOutro began it, its substate stays
    // open, so the screen stays hidden until the switch.
    virtual void finishTransOut();
    // A Transition for "fade" and "tiles", else null.
    TransitionPtr createTransition(const TransitionDataPtr& data);

    bool get_hasTransIn() const;
    bool get_hasTransOut() const;

    const char* className() const override { return "kite.addons.transition.KtTransitionableState"; }

private:
    // False, with a warning, for a transition that cannot be played.
    bool canPlay(const TransitionDataPtr& data) const;
    // Opens the transition with its first picture, then starts it.
    void openTransition(const TransitionPtr& transition, int32_t picture, int32_t direction, bool in);
};

} // namespace kite
