/*
 * Counts step time into loops and reports completed ones through a callback. start() lists the
 * timer in its manager, which then calls update() each step and onLoopFinished() afterwards if a
 * loop was completed.
 */
#include "kite/util/KtTimer.h"

#include "kite/util/KtTimerManager.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace kite {

namespace {

int32_t absLoops(int32_t value) {
    // The smallest int32_t has no positive counterpart, and negating it would overflow.
    if (value == std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::max();
    return value < 0 ? -value : value;
}

} // namespace

void KtTimer::init(const std::shared_ptr<KtTimerManager>& manager) {
    manager_ = manager ? manager : globalManager;
}

std::shared_ptr<KtTimer> KtTimer::start(double time_, Callback onComplete_, int32_t loops_) {
    auto manager = manager_.lock();
    // A restart while listed must not add the timer again: the manager does not test for
    // duplicates and would count it twice per step.
    if (manager && !inManager_) {
        manager->add(shared_from_this());
        inManager_ = true;
    }
    time = std::fabs(time_);
    loops = absLoops(loops_);
    active = true;
    finished = false;
    onComplete = std::move(onComplete_);
    _timeCounter = 0;
    _loopsCounter = 0;
    return shared_from_this();
}

void KtTimer::update(double elapsed) {
    _timeCounter += elapsed;
    // Time left over carries into the next loop: with time 0.5 and elapsed 1.2 two loops complete
    // and 0.2 remains.
    while (_timeCounter >= time && active && !finished) {
        _timeCounter -= time;
        ++_loopsCounter;
        if (loops > 0 && _loopsCounter >= loops) finished = true;
        // An endless timer without length would never leave this loop.
        if (loops <= 0 && !(time > 0)) {
            _timeCounter = 0;
            break;
        }
    }
}

void KtTimer::cancel() {
    active = false;
    finished = true;
    auto manager = manager_.lock();
    if (manager && inManager_) {
        manager->remove(shared_from_this());
        inManager_ = false;
    }
}

void KtTimer::onLoopFinished() {
    // Cancelled before the callback runs, so a start() made inside it lists the timer anew and is
    // not undone here.
    if (finished) cancel();
    if (onComplete) {
        // A copy: the callback may replace or drop itself.
        Callback callback = onComplete;
        callback(*this);
    }
}

void KtTimer::destroy() { onComplete = nullptr; }

} // namespace kite
