/*
 * Keeps a state and its chain of nested substates running. openSubState and closeSubState record a
 * request, which tryUpdate hands to resetSubState; that closes the old substate, links the new one
 * to its parent, and runs create, the open callback and the opened signal. Drawing follows the
 * same chain from parent to substate, so the innermost one ends up on top.
 */
#include "kite/KtState.h"

#include "kite/KtCamera.h"
#include "kite/KtError.h"
#include "kite/KtG.h"
#include "kite/KtSubState.h"
#include "kite/system/frontEnds/InputFrontEnd.h"
#include "kite/util/KtDestroyUtil.h"

namespace kite {

void KtState::init(int32_t maxSize) {
    _requestSubStateReset = false;
    persistentDraw = true;
    destroySubStates = true;
    persistentUpdate = false;
    KtTypedGroup<KtBasic>::init(maxSize);
}

void KtState::create() {}

void KtState::startOutro(const std::function<void()>& onOutroComplete) {
    if (!onOutroComplete) throw KtError("startOutro needs a callback to call when the outro is complete.");
    onOutroComplete();
}

void KtState::onResize(int32_t, int32_t) {}

uint32_t KtState::get_bgColor() const { return KtG::camera ? KtG::camera->bgColor : 0xFF000000u; }

// KtG::camera is written separately because it need not be among the default cameras, and
// get_bgColor reads the colour back from it.
uint32_t KtState::set_bgColor(uint32_t value) {
    if (KtCamera::_defaultCameras) {
        for (const auto& camera : *KtCamera::_defaultCameras) {
            if (camera) camera->bgColor = value;
        }
    }
    if (KtG::camera) KtG::camera->bgColor = value;
    return value;
}

bool KtState::switchTo(const std::shared_ptr<KtState>&) { return true; }
void KtState::onFocus() {}
void KtState::onFocusLost() {}

// The state must be owned by a shared_ptr, or shared_from_this throws. The next link is read after
// the reset, so if A opens B in its update, B gets its first update in this same call.
void KtState::tryUpdate(double elapsed) {
    std::shared_ptr<KtState> link = std::static_pointer_cast<KtState>(shared_from_this());
    while (link) {
        if (link->persistentUpdate || !link->subState) link->update(elapsed);
        if (link->_requestSubStateReset) {
            // Cleared first, so a request made inside create or a callback survives until the next
            // tryUpdate.
            link->_requestSubStateReset = false;
            link->resetSubState();
        }
        link = link->subState;
    }
}

void KtState::draw() {
    std::shared_ptr<KtSubState> open = subState;
    if (persistentDraw || !open) KtTypedGroup<KtBasic>::draw();
    if (open) open->draw();
}

void KtState::destroy() {
    KtDestroyUtil::destroy(_subStateOpened);
    KtDestroyUtil::destroy(_subStateClosed);
    if (subState) {
        std::shared_ptr<KtSubState> open = std::move(subState);
        // Detached before its destroy runs, so the parent no longer shows it as open. The close
        // callback and closed signal are not used on this path.
        subState = nullptr;
        open->destroy();
    }
    KtTypedGroup<KtBasic>::destroy();
}

void KtState::openSubState(const std::shared_ptr<KtSubState>& requested) {
    _requestedSubState = requested;
    _requestSubStateReset = true;
}

// A substate already requested stays requested: openSubState(B) followed by this still ends with B
// open.
void KtState::closeSubState() { _requestSubStateReset = true; }

// Needs an open substate; the caller checks. The callback runs from a copy, since it may clear or
// replace closeCallback while running.
void KtState::closeOpenSubState(bool reopening) {
    std::shared_ptr<KtSubState> closing = subState;
    if (closing->closeCallback) {
        std::function<void()> callback = closing->closeCallback;
        callback();
    }
    if (_subStateClosed) _subStateClosed->dispatch(closing);
    // Opening the open substate again closes and reopens it, never
    // destroys it: it is about to be shown.
    if (destroySubStates && !reopening) closing->destroy();
}

void KtState::resetSubState() {
    // Taken out before any callback runs, so an openSubState call made from one is kept as a new
    // request.
    std::shared_ptr<KtSubState> next = std::move(_requestedSubState);
    _requestedSubState = nullptr;
    if (subState) closeOpenSubState(subState == next);
    subState = next;
    if (!next) return;
    // A frozen parent must not see keys held into the substate as still held.
    if (!persistentUpdate && KtG::inputs) KtG::inputs->onStateSwitch();
    // Set before create, so that the substate can already reach its parent, and close itself, from
    // there.
    next->_parentState = std::static_pointer_cast<KtState>(shared_from_this());
    if (!next->_created) {
        next->_created = true;
        next->create();
    }
    if (next->openCallback) {
        std::function<void()> callback = next->openCallback;
        callback();
    }
    if (_subStateOpened) _subStateOpened->dispatch(next);
}

std::shared_ptr<KtState::SubStateSignal> KtState::get_subStateOpened() {
    if (!_subStateOpened) _subStateOpened = std::make_shared<SubStateSignal>();
    return _subStateOpened;
}

std::shared_ptr<KtState::SubStateSignal> KtState::get_subStateClosed() {
    if (!_subStateClosed) _subStateClosed = std::make_shared<SubStateSignal>();
    return _subStateClosed;
}

} // namespace kite
