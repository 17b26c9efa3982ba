#pragma once

#include <SDL_events.h>

#include <deque>
#include <set>
#include <utility>

namespace platform {

// Keeps a press and its release out of one engine step. A tap, a touchpad's
// tap-to-click or a remote desktop delivers both at once; the engine would
// then see the release only and the click would be lost. So the release of a
// mouse button or key whose press no step has seen yet waits, with every
// input event behind it, until a step has seen the press. Whoever runs the
// steps reports each one (inputConsumed); until the first report nothing is
// held. Window, focus and quit events never wait.
class ReleaseHold {
public:
    // Turns of the loop without a step after which held input goes anyway:
    // the engine is paused or gone, and nothing would see the press.
    static constexpr int kMaxFramesWithoutStep = 30;

    // True when the fresh event is to wait; it is then kept, in order.
    bool hold(const SDL_Event& e);
    // The next kept event that may go now; false when none.
    bool next(SDL_Event& out);
    // A step has read the input delivered so far.
    void inputConsumed();
    // A turn of the loop has ended.
    void frameEnded();

    bool holding() const { return !held_.empty(); }

private:
    using Key = std::pair<int, int>;  // what was pressed: a mouse button or a key

    std::deque<SDL_Event> held_;
    std::set<Key> unseen_;  // presses delivered since the last step
    bool reporting_ = false;
    bool stepped_ = false;
    int framesWithoutStep_ = 0;

    // A press or a release (no key repeat); false for every other event.
    static bool pressOrRelease(const SDL_Event& e, Key& key, bool& down);
    // Events whose order against a held release matters.
    static bool isInput(const SDL_Event& e);
    bool mustWait(const SDL_Event& e) const;
    void delivered(const SDL_Event& e);
};

} // namespace platform
