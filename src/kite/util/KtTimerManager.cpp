/*
 * Steps a list of timers and calls back those that completed a loop. The timers add and remove
 * themselves through start() and cancel(), and each keeps a flag saying whether it is listed,
 * which has to agree with this list. The state switch signal empties it.
 */
#include "kite/util/KtTimerManager.h"

#include "kite/KtG.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/util/KtArrayUtil.h"
#include "kite/util/KtTimer.h"

#include <algorithm>

namespace kite {

void KtTimerManager::init() {
    _timers.clear();
    KtBasic::init();
    set_visible(false);
    if (KtG::signals) {
        // Bound weakly: a manager dropped without destroy is never called.
        KtG::signals->preStateSwitch->add(
            Listener<void()>(std::static_pointer_cast<KtTimerManager>(shared_from_this()), &KtTimerManager::clear));
        listening_ = true;
    }
}

void KtTimerManager::destroy() {
    releaseAll();
    if (listening_ && KtG::signals) {
        KtG::signals->preStateSwitch->remove(
            Listener<void()>(std::static_pointer_cast<KtTimerManager>(shared_from_this()), &KtTimerManager::clear));
    }
    listening_ = false;
    KtBasic::destroy();
}

void KtTimerManager::update(double elapsed) {
    std::vector<std::shared_ptr<KtTimer>> completed;
    for (size_t i = 0; i < _timers.size(); ++i) {
        std::shared_ptr<KtTimer> timer = _timers[i];
        // The negated test also turns away a NaN time.
        if (!timer->active || timer->finished || !(timer->time >= 0)) continue;
        int32_t loopsBefore = timer->_loopsCounter;
        timer->update(elapsed);
        // Callbacks wait until the counting is over because they may start or cancel timers and so
        // reorder _timers. The shared pointers here keep the timers alive, and one cancelled by an
        // earlier callback still gets its own call.
        if (timer->_loopsCounter != loopsBefore) completed.push_back(std::move(timer));
    }
    for (size_t i = 0; i < completed.size(); ++i) completed[i]->onLoopFinished();
}

void KtTimerManager::add(const std::shared_ptr<KtTimer>& timer) {
    if (timer) _timers.push_back(timer);
}

void KtTimerManager::remove(const std::shared_ptr<KtTimer>& timer) {
    auto it = std::find(_timers.begin(), _timers.end(), timer);
    // A timer that is not listed is ignored.
    if (it == _timers.end()) return;
    *it = _timers.back();
    _timers.pop_back();
}

void KtTimerManager::clear() { releaseAll(); }

void KtTimerManager::releaseAll() {
    // Without this a dropped timer would think it is still listed, and a
    // later start() would leave it outside the list, never running.
    for (const auto& timer : _timers) {
        // The flag is cleared only for timers still bound to this manager; one bound elsewhere
        // since keeps its flag.
        if (timer->get_manager().get() == this) timer->inManager_ = false;
    }
    KtArrayUtil::clearArray(&_timers);
}

} // namespace kite
