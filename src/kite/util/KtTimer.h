#pragma once

#include "kite/util/IKtDestroyable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kite {

class KtTimerManager;

// Calls back after a time, once or for a number of loops. A timer counts the
// step time its manager hands it, may complete several loops in one step and
// then gets one onComplete call for that step.
//
//   kite::make<KtTimer>()->start(0.5, [](KtTimer& t) { ... }, 3);
//
// Make timers with kite::make so that they join KtTimer::globalManager.
class KtTimer : public IKtDestroyable, public std::enable_shared_from_this<KtTimer> {
public:
    using Callback = std::function<void(KtTimer&)>;

    // The engine's timer manager, set by the plug-in front end.
    static inline std::shared_ptr<KtTimerManager> globalManager;

    // Length of one loop in seconds; loops to run, 0 for endless.
    double time = 0;
    int32_t loops = 0;
    bool active = false;
    bool finished = false;
    Callback onComplete;
    double _timeCounter = 0;
    int32_t _loopsCounter = 0;

    // Null: KtTimer::globalManager. A timer without a manager never runs.
    void init(const std::shared_ptr<KtTimerManager>& manager = nullptr);

    std::shared_ptr<KtTimerManager> get_manager() const { return manager_.lock(); }
    // Listed in the manager by start and not yet taken out.
    bool inManager() const { return inManager_; }

    // (Re)starts from zero; negative values count as their absolute value.
    std::shared_ptr<KtTimer> start(double time = 1, Callback onComplete = nullptr, int32_t loops = 1);
    // Counts time and loops; called by the manager.
    void update(double elapsed);
    // Stops the timer and takes it out of its manager.
    void cancel();
    // The completion step; called by the manager after counting all timers.
    void onLoopFinished();
    // Drops the callback only; a running timer keeps running.
    void destroy() override;

    // Time left in the current loop, and loops left (0 for endless timers).
    double timeLeft() const { return time - _timeCounter; }
    int32_t loopsLeft() const { return loops - _loopsCounter; }

private:
    friend class KtTimerManager;
    std::weak_ptr<KtTimerManager> manager_;
    bool inManager_ = false;
};

} // namespace kite
