#pragma once

#include "kite/tweens/KtTweenValues.h"
#include "kite/tweens/TweenOptions.h"
#include "kite/util/IKtDestroyable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kite {

class IKtProperties;
class KtTweenManager;
class NumTween;
class VarTween;

class KtTween;
using KtTweenList = std::vector<std::shared_ptr<KtTween>>;

// The timing of every tween: start and loop delays, a duration, the eased
// progress `scale`, direction and the callbacks of each run. The kinds
// (VarTween, NumTween) put the progress to use in their update.
//
//   KtTween::tween(sprite, {{"alpha", 0}}, 0.5, {.onComplete = done});
//   KtTween::num(1, 0, 2, {.ease = KtEase::quadOut}, [](double v) { ... });
//
// Make tweens through a manager (or those two creators); kite::make gives a
// tween that no manager runs until it is added.
class KtTween : public IKtDestroyable, public std::enable_shared_from_this<KtTween> {
public:
    using Callback = TweenOptions::Callback;
    using EaseFunction = TweenOptions::EaseFunction;

    // The engine's tween manager, set by the plug-in front end.
    static inline std::shared_ptr<KtTweenManager> globalManager;

    double duration = 0;
    EaseFunction ease;
    Callback onStart;
    // Every step of a run but its last.
    Callback onUpdate;
    // The end of every run.
    Callback onComplete;
    // From the step that reaches the end of a run until the next start.
    bool finished = false;
    // Progress after easing and direction, normally 0 to 1.
    double scale = 0;
    bool backward = false;
    // Completed runs.
    int32_t executions = 0;
    // Run time since the current run's start, delay included.
    double _secondsSinceStart = 0;
    double _delayToUse = 0;
    // onStart has been called for the current run.
    bool _running = false;
    bool _waitingForRestart = false;
    std::shared_ptr<KtTweenList> _chainedTweens;
    std::shared_ptr<KtTween> _nextTweenInChain;

    ~KtTween() override = default;

    // Null manager: KtTween::globalManager. Does not start the tween.
    void init(TweenOptions options = {}, const std::shared_ptr<KtTweenManager>& manager = nullptr);

    std::shared_ptr<KtTweenManager> get_manager() const { return manager_.lock(); }
    bool get_active() const { return active_; }
    int32_t get_type() const { return type_; }
    double get_startDelay() const { return startDelay_; }
    double get_loopDelay() const { return loopDelay_; }

    // Setting active to true starts a restart that was asked for while inactive.
    bool set_active(bool value);
    // 0 becomes ONESHOT, a bare BACKWARD becomes PERSIST + BACKWARD; a type
    // that is none of the known ones becomes ONESHOT, with a warning.
    int32_t set_type(int32_t value);
    double set_startDelay(std::optional<double> value);
    // After the first run, moves the current run's time by the change, so
    // the progress already made is kept.
    double set_loopDelay(std::optional<double> value);

    // Starts a run from the beginning; a duration of 0 leaves it inactive.
    std::shared_ptr<KtTween> start();
    // start() when active; otherwise the start waits until active is set.
    void restart();
    // One step; the manager calls it while the tween is active.
    virtual void update(double elapsed);
    // Ends a run as the type says; the manager calls it after its pass.
    void finish();
    // Stops now, starts the next tween of the chain, leaves the manager.
    void cancel();
    void onEnd();
    void setVarsOnEnd();

    // Queues tweens to run after this one. The first list given becomes the
    // queue itself; later ones are appended to a new list.
    void setChain(const std::shared_ptr<KtTweenList>& tweens);
    void setChain(KtTweenList tweens) { setChain(std::make_shared<KtTweenList>(std::move(tweens))); }
    void processTweenChain();
    void doNextTween(const std::shared_ptr<KtTween>& tween);

    std::shared_ptr<KtTween> setDelays(std::optional<double> startDelay = std::nullopt,
                                       std::optional<double> loopDelay = std::nullopt);

    // Drops the callbacks, the manager and the chain; timing stays.
    void destroy() override;

    // The global manager's tween and num.
    static std::shared_ptr<VarTween> tween(const std::shared_ptr<IKtProperties>& object, const KtTweenValues& values,
                                           double duration = 1, TweenOptions options = {});
    static std::shared_ptr<NumTween> num(double fromValue, double toValue, double duration = 1,
                                         TweenOptions options = {}, std::function<void(double)> tweenFunction = nullptr);

private:
    static double delayValue(std::optional<double> value);

    std::weak_ptr<KtTweenManager> manager_;
    bool active_ = false;
    int32_t type_ = 0;
    double startDelay_ = 0;
    double loopDelay_ = 0;
};

} // namespace kite
