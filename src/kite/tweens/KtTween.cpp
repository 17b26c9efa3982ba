/*
 * Keeps a tween's clock and turns it into the progress that subclasses apply. init stores the
 * options, start resets the clock, and the manager then feeds update, which computes scale and
 * sets finished when a run is over; finish must follow to count the run and stop, loop or flip it.
 * finish and cancel hold a shared_ptr to the tween while they run, so the tween must be owned by
 * one.
 */
#include "kite/tweens/KtTween.h"

#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/tweens/KtTweenManager.h"
#include "kite/tweens/KtTweenType.h"
#include "kite/tweens/misc/NumTween.h"
#include "kite/tweens/misc/VarTween.h"

#include <cmath>
#include <string>

namespace kite {

namespace {

// Raising to 0 keeps NaN as NaN.
double nonNegative(double value) { return value < 0 ? 0 : value; }

bool isKnownType(int32_t type) {
    return type == KtTweenType::PERSIST || type == KtTweenType::LOOPING || type == KtTweenType::PINGPONG ||
           type == KtTweenType::ONESHOT;
}

// A copy: the callback may drop itself (destroy) while it runs.
void callCopy(const KtTween::Callback& callback, KtTween& tween) {
    KtTween::Callback copy = callback;
    copy(tween);
}

} // namespace

// The order counts: executions is 0 before setDelays, whose loop-delay setter would otherwise
// divide by duration, also 0 here. setDelays needs the tween to be owned by a shared_ptr already.
void KtTween::init(TweenOptions options, const std::shared_ptr<KtTweenManager>& manager) {
    active_ = false;
    duration = scale = 0;
    executions = 0;
    startDelay_ = loopDelay_ = _secondsSinceStart = _delayToUse = 0;
    _running = _waitingForRestart = false;
    options = resolveTweenOptions(std::move(options));
    set_type(*options.type);
    onStart = std::move(options.onStart);
    onUpdate = std::move(options.onUpdate);
    onComplete = std::move(options.onComplete);
    ease = std::move(options.ease);
    setDelays(options.startDelay, options.loopDelay);
    manager_ = manager ? manager : globalManager;
}

double KtTween::delayValue(std::optional<double> value) { return value ? std::fabs(*value) : 0.0; }

bool KtTween::set_active(bool value) {
    active_ = value;
    // start clears the waiting flag before it calls back here, so a postponed restart runs once.
    if (_waitingForRestart && value) start();
    return active_;
}

int32_t KtTween::set_type(int32_t value) {
    if (value == 0) value = KtTweenType::ONESHOT;
    else if (value == KtTweenType::BACKWARD) value = KtTweenType::PERSIST | KtTweenType::BACKWARD;
    // Splits the value into a kind and the direction flag: 18 is LOOPING run backward, while 19
    // has the unknown kind 3 and becomes 24, ONESHOT with the direction kept.
    int32_t kind = value & ~KtTweenType::BACKWARD;
    if (!isKnownType(kind)) {
        // Left as it is, such a tween would complete on every step forever.
        if (KtG::log) {
            KtG::log->advanced("Unknown tween type " + std::to_string(value) + ", the tween runs once (ONESHOT).",
                               LogStyle::WARNING, true);
        }
        value = KtTweenType::ONESHOT | (value & KtTweenType::BACKWARD);
    }
    backward = (value & KtTweenType::BACKWARD) != 0;
    type_ = value;
    return type_;
}

double KtTween::set_startDelay(std::optional<double> value) {
    double d = delayValue(value);
    if (executions == 0) _delayToUse = d;
    startDelay_ = d;
    return startDelay_;
}

double KtTween::set_loopDelay(std::optional<double> value) {
    double d = delayValue(value);
    if (executions > 0) {
        double progress = nonNegative(_secondsSinceStart - _delayToUse) / duration;
        double extra = nonNegative(d - loopDelay_);
        _delayToUse = d;
        _secondsSinceStart = progress * duration + extra;
    }
    loopDelay_ = d;
    return loopDelay_;
}

std::shared_ptr<KtTween> KtTween::start() {
    // Cleared first: set_active(true) below would otherwise call start again without end.
    _waitingForRestart = false;
    _secondsSinceStart = 0;
    _delayToUse = executions > 0 ? loopDelay_ : startDelay_;
    // update divides by duration, so a run of no length must not become active.
    if (duration == 0) {
        set_active(false);
        return shared_from_this();
    }
    set_active(true);
    _running = false;
    finished = false;
    return shared_from_this();
}

void KtTween::restart() {
    if (active_) {
        start();
    } else {
        _waitingForRestart = true;
    }
}

void KtTween::update(double elapsed) {
    _secondsSinceStart += elapsed;
    double delay = executions > 0 ? loopDelay_ : startDelay_;
    if (delay > _secondsSinceStart) return;
    // The clock includes the delay: with delay 1, duration 2 and 2 seconds passed, scale is 0.5.
    // quadOut makes that 0.75, and backward then makes it 0.25.
    scale = nonNegative(_secondsSinceStart - delay) / duration;
    if (ease) scale = ease(scale);
    if (backward) scale = 1 - scale;
    // Strictly greater: a step landing exactly on the delay has made no progress yet, so onStart
    // waits.
    if (_secondsSinceStart > delay && !_running) {
        _running = true;
        if (onStart) callCopy(onStart, *this);
    }
    if (_secondsSinceStart >= delay + duration) {
        // Overwrites the eased value, so a run that overshoots to 1.05 still ends exactly on its
        // target.
        scale = backward ? 0 : 1;
        finished = true;
    } else if (onUpdate) {
        callCopy(onUpdate, *this);
    }
}

void KtTween::finish() {
    // Held for the call: removal from the manager may drop the last owner.
    std::shared_ptr<KtTween> self = shared_from_this();
    ++executions;
    if (onComplete) callCopy(onComplete, *this);
    int32_t kind = type_ & ~KtTweenType::BACKWARD;
    if (kind == KtTweenType::PERSIST || kind == KtTweenType::ONESHOT) {
        setVarsOnEnd();
        // The chain goes first because remove destroys a ONESHOT tween, dropping both its queue
        // and its manager.
        processTweenChain();
        _secondsSinceStart = startDelay_ + duration;
        if (kind == KtTweenType::ONESHOT) {
            if (auto manager = get_manager()) manager->remove(self);
        }
    } else if (kind == KtTweenType::LOOPING || kind == KtTweenType::PINGPONG) {
        _secondsSinceStart = std::fmod(_secondsSinceStart - _delayToUse, duration) + _delayToUse;
        scale = nonNegative(_secondsSinceStart - _delayToUse) / duration;
        if (ease && scale > 0 && scale < 1) scale = ease(scale);
        if (kind == KtTweenType::PINGPONG) {
            // The next run goes the other way, so a scale of 0.25 becomes 0.75 when it turns
            // backward.
            backward = !backward;
            if (backward) scale = 1 - scale;
        }
        // restart rather than start: a tween that onComplete made inactive only waits, and starts
        // when set active.
        restart();
    }
}

// Ends without onComplete and without counting a run; the chain still goes on.
void KtTween::cancel() {
    std::shared_ptr<KtTween> self = shared_from_this();
    onEnd();
    if (auto manager = get_manager()) manager->remove(self, true);
}

void KtTween::onEnd() {
    setVarsOnEnd();
    processTweenChain();
}

void KtTween::setVarsOnEnd() {
    set_active(false);
    _running = false;
    finished = true;
}

void KtTween::setChain(const std::shared_ptr<KtTweenList>& tweens) {
    if (!tweens) return;
    if (!_chainedTweens) {
        // This list is shared with the caller, so processTweenChain also takes entries out of the
        // caller's list.
        _chainedTweens = tweens;
        return;
    }
    auto joined = std::make_shared<KtTweenList>(*_chainedTweens);
    joined->insert(joined->end(), tweens->begin(), tweens->end());
    _chainedTweens = std::move(joined);
}

void KtTween::processTweenChain() {
    if (!_chainedTweens || _chainedTweens->empty()) return;
    // With B and C queued on A, B starts and inherits the same list, now holding only C; A then
    // lets go of it.
    _nextTweenInChain = _chainedTweens->front();
    _chainedTweens->erase(_chainedTweens->begin());
    doNextTween(_nextTweenInChain);
    _chainedTweens = nullptr;
}

void KtTween::doNextTween(const std::shared_ptr<KtTween>& tween) {
    if (!tween) return;
    // A tween already active is neither restarted nor added again; it just inherits the queue.
    if (!tween->get_active()) {
        tween->start();
        // Without a manager of its own the chain goes on in the global one.
        std::shared_ptr<KtTweenManager> manager = get_manager();
        if (!manager) manager = globalManager;
        if (manager) manager->add(tween);
    }
    tween->setChain(_chainedTweens);
}

std::shared_ptr<KtTween> KtTween::setDelays(std::optional<double> startDelay, std::optional<double> loopDelay) {
    set_startDelay(startDelay ? startDelay : 0.0);
    set_loopDelay(loopDelay ? loopDelay : 0.0);
    return shared_from_this();
}

void KtTween::destroy() {
    ease = nullptr;
    onStart = onUpdate = onComplete = nullptr;
    manager_.reset();
    _chainedTweens = nullptr;
    _nextTweenInChain = nullptr;
}

std::shared_ptr<VarTween> KtTween::tween(const std::shared_ptr<IKtProperties>& object, const KtTweenValues& values,
                                         double duration, TweenOptions options) {
    if (globalManager) return globalManager->tween(object, values, duration, std::move(options));
    // Without a global manager the tween is started, yet its owner must call update and finish or
    // add it to a manager.
    auto made = kite::make<VarTween>(std::move(options));
    made->tween(object, values, duration);
    return made;
}

std::shared_ptr<NumTween> KtTween::num(double fromValue, double toValue, double duration, TweenOptions options,
                                       std::function<void(double)> tweenFunction) {
    if (globalManager) {
        return globalManager->num(fromValue, toValue, duration, std::move(options), std::move(tweenFunction));
    }
    auto made = kite::make<NumTween>(std::move(options));
    made->tween(fromValue, toValue, duration, std::move(tweenFunction));
    return made;
}

} // namespace kite
