#pragma once

#include "kite/KtBasic.h"
#include "kite/tweens/KtTweenValues.h"
#include "kite/tweens/TweenOptions.h"
#include "kite/util/KtListener.h"

#include <functional>
#include <memory>
#include <vector>

namespace kite {

class IKtProperties;
class KtTween;
class NumTween;
class VarTween;

// Runs its tweens once per step (a plug-in). Every state switch clears it,
// destroying every tween it holds without completing them.
class KtTweenManager : public KtBasic {
public:
    std::vector<std::shared_ptr<KtTween>> _tweens;

    void init();
    // Detaches from the state switch; the tweens are not destroyed.
    void destroy() override;
    // Updates every active tween, then finishes those that reached the end
    // of a run, in the order they got there.
    void update(double elapsed) override;

    // Appends (no test for duplicates), starting the tween when asked.
    template <class T>
    std::shared_ptr<T> add(const std::shared_ptr<T>& tween, bool start = false) {
        addTween(tween, start);
        return tween;
    }
    // Deactivates, destroys when asked, and swaps the last tween into its
    // place: the order of the rest changes.
    template <class T>
    std::shared_ptr<T> remove(const std::shared_ptr<T>& tween, bool destroy = true) {
        removeTween(tween, destroy);
        return tween;
    }
    // Deactivates and destroys every tween, then empties the list.
    void clear();

    // A started VarTween from the properties' current values to the given ones.
    std::shared_ptr<VarTween> tween(const std::shared_ptr<IKtProperties>& object, const KtTweenValues& values,
                                    double duration = 1, TweenOptions options = {});
    // A started NumTween; tweenFunction receives every new value.
    std::shared_ptr<NumTween> num(double fromValue, double toValue, double duration = 1, TweenOptions options = {},
                                  std::function<void(double)> tweenFunction = nullptr);

    const char* className() const override { return "kite.tweens.KtTweenManager"; }

private:
    void addTween(const std::shared_ptr<KtTween>& tween, bool start);
    void removeTween(const std::shared_ptr<KtTween>& tween, bool destroy);
    Listener<void()> clearListener();
    bool listening_ = false;
};

} // namespace kite
