/*
 * Covers a state's start and its leaving with transitions. create ends in transitionIn, which goes
 * from the full picture towards empty; startOutro goes through transitionOut, from the empty
 * picture towards full. Both use openTransition, which ties the end of the effect to finishTransIn
 * or finishTransOut. init must run before create, as it settles which transition data the state
 * uses.
 */
#include "kite/addons/transition/KtTransitionableState.h"

#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/LogFrontEnd.h"

namespace kite {

namespace {

bool hasTransition(const TransitionDataPtr& data) { return data && data->type != "none"; }

// Reads data without a null test, so callers check for null first.
bool knownType(const TransitionDataPtr& data) { return data->type == "fade" || data->type == "tiles"; }

} // namespace

void KtTransitionableState::initStatics() {
    defaultTransIn = nullptr;
    defaultTransOut = nullptr;
    skipNextTransIn = false;
    skipNextTransOut = false;
}

void KtTransitionableState::init(const TransitionDataPtr& transIn_, const TransitionDataPtr& transOut_) {
    transOutFinished = false;
    transIn = transIn_;
    transOut = transOut_;
    // Only null takes the default. A record of type "none" is kept, and so turns the transition
    // off even when a default is set.
    if (!transIn && defaultTransIn) transIn = defaultTransIn;
    if (!transOut && defaultTransOut) transOut = defaultTransOut;
    KtState::init();
}

void KtTransitionableState::create() {
    KtState::create();
    transitionIn();
}

void KtTransitionableState::destroy() {
    KtState::destroy();
    // The records are only let go, not destroyed, because other states may share them.
    transIn = nullptr;
    transOut = nullptr;
    _onExit = nullptr;
}

bool KtTransitionableState::get_hasTransIn() const { return hasTransition(transIn); }
bool KtTransitionableState::get_hasTransOut() const { return hasTransition(transOut); }

bool KtTransitionableState::canPlay(const TransitionDataPtr& data) const {
    if (knownType(data)) return true;
    if (KtG::log)
        KtG::log->advanced("Unknown transition type \"" + data->type + "\"; no transition is played.",
                           LogStyle::WARNING, true);
    return false;
}

TransitionPtr KtTransitionableState::createTransition(const TransitionDataPtr& data) {
    if (!data || !knownType(data)) return nullptr;
    return make<Transition>(data);
}

void KtTransitionableState::openTransition(const TransitionPtr& transition, int32_t picture, int32_t direction,
                                           bool in) {
    // Set before the substate opens, so that the starting picture is in place when it is first
    // shown.
    transition->setStatus(picture);
    // A transition asked for earlier in this step and never opened would
    // otherwise run on unseen and end the new one with its callback.
    if (_requestSubStateReset && _requestedSubState && _requestedSubState != subState) {
        if (std::dynamic_pointer_cast<Transition>(_requestedSubState)) _requestedSubState->destroy();
    }
    openSubState(transition);
    std::weak_ptr<KtTransitionableState> self = std::static_pointer_cast<KtTransitionableState>(shared_from_this());
    if (in) {
        transition->set_finishCallback([self] {
            if (auto state = self.lock()) state->finishTransIn();
        });
    } else {
        transition->set_finishCallback([self] {
            if (auto state = self.lock()) state->finishTransOut();
        });
    }
    // Started last, so that an effect that ends at once already has its callback.
    transition->start(direction);
}

void KtTransitionableState::transitionIn() {
    if (!get_hasTransIn() || !canPlay(transIn)) return;
    // Tested after the checks above, so a state with no transition in to play leaves the flag for
    // a later one.
    if (skipNextTransIn) {
        skipNextTransIn = false;
        finishTransIn();
        return;
    }
    openTransition(createTransition(transIn), TransitionStatus::FULL, TransitionStatus::OUT, true);
}

void KtTransitionableState::startOutro(const std::function<void()>& onOutroComplete) {
    // Without a transition out to play this is a plain state: leave at once.
    if (!get_hasTransOut() || !canPlay(transOut)) {
        KtState::startOutro(onOutroComplete);
        return;
    }
    // A repeated request returns without storing or calling its callback; the first one stays in
    // force.
    if (_exiting) return;
    _exiting = true;
    transitionOut(onOutroComplete);
    // transitionOut has stored the callback by now, which finishTransOut needs in order to call
    // it.
    if (skipNextTransOut) {
        skipNextTransOut = false;
        finishTransOut();
    }
}

void KtTransitionableState::transitionOut(std::function<void()> onExit) {
    _onExit = std::move(onExit);
    if (!get_hasTransOut() || !canPlay(transOut)) {
        if (_onExit) _onExit();
        return;
    }
    openTransition(createTransition(transOut), TransitionStatus::EMPTY, TransitionStatus::IN, false);
}

void KtTransitionableState::finishTransIn() { closeSubState(); }

void KtTransitionableState::finishTransOut() {
    transOutFinished = true;
    // Closes the substate only when transitionOut was called directly, not through startOutro.
    if (!_exiting) closeSubState();
    if (_onExit) {
        // Called through a copy, because the callback may lead to destroy, which clears _onExit
        // while it would still be running.
        std::function<void()> exit = _onExit;
        exit();
    }
}

} // namespace kite
