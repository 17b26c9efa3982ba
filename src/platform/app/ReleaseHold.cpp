/*
 * Splits incoming SDL events into those the engine gets now and those queued behind a release that
 * came too soon after its press. hold() takes a fresh event and next() drains the queue; both
 * record what they let through with delivered(), which keeps unseen_ current. inputConsumed()
 * empties that set and so frees the release at the front, while frameEnded() counts the turns that
 * bound the wait.
 */
#include "platform/app/ReleaseHold.h"

namespace platform {

bool ReleaseHold::pressOrRelease(const SDL_Event& e, Key& key, bool& down) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // The first number keeps the kinds apart: mouse button 1 is {0, 1} and scancode 1 is {1,
        // 1}.
        key = {0, e.button.button};
        down = e.type == SDL_MOUSEBUTTONDOWN;
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // A repeat presses nothing new.
        if (e.type == SDL_KEYDOWN && e.key.repeat) return false;
        // The physical key; a key without a scancode by its symbol.
        key = e.key.keysym.scancode != SDL_SCANCODE_UNKNOWN ? Key{1, e.key.keysym.scancode}
                                                            : Key{2, e.key.keysym.sym};
        down = e.type == SDL_KEYDOWN;
        return true;
    default:
        return false;
    }
}

bool ReleaseHold::isInput(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
        return true;
    case SDL_WINDOWEVENT:
        // The pointer leaving or coming back belongs with its moves.
        return e.window.event == SDL_WINDOWEVENT_ENTER || e.window.event == SDL_WINDOWEVENT_LEAVE;
    default:
        return false;
    }
}

bool ReleaseHold::mustWait(const SDL_Event& e) const {
    Key key;
    bool down = false;
    return reporting_ && framesWithoutStep_ < kMaxFramesWithoutStep && pressOrRelease(e, key, down) && !down &&
           unseen_.count(key) != 0;
}

void ReleaseHold::delivered(const SDL_Event& e) {
    Key key;
    bool down = false;
    if (!pressOrRelease(e, key, down)) return;
    if (down) unseen_.insert(key);
    else unseen_.erase(key);
}

bool ReleaseHold::hold(const SDL_Event& e) {
    if (!isInput(e)) return false;
    // Once one event waits, later input queues too, even a mouse move, or it would overtake the
    // release.
    if (!held_.empty() || mustWait(e)) {
        held_.push_back(e);
        return true;
    }
    delivered(e);
    return false;
}

bool ReleaseHold::next(SDL_Event& out) {
    if (held_.empty() || mustWait(held_.front())) return false;
    out = held_.front();
    held_.pop_front();
    delivered(out);
    // The count stays at its limit until the queue is empty, so repeated calls let out everything;
    // an earlier reset could make a later release wait again.
    if (held_.empty()) framesWithoutStep_ = 0;
    return true;
}

void ReleaseHold::inputConsumed() {
    reporting_ = true;
    stepped_ = true;
    unseen_.clear();
}

void ReleaseHold::frameEnded() {
    if (stepped_ || held_.empty()) framesWithoutStep_ = 0;
    else ++framesWithoutStep_;
    stepped_ = false;
}

} // namespace platform
