#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace kite {

class KtTween;

// Everything a tween creator accepts besides its targets; every field may
// stay absent. The tween copies what it needs: the caller's record is not
// changed.
struct TweenOptions {
    using Callback = std::function<void(KtTween&)>;
    using EaseFunction = std::function<double(double)>;

    // KtTweenType value; absent means ONESHOT.
    std::optional<int32_t> type;
    // Maps the progress; absent means none.
    EaseFunction ease;
    Callback onStart;
    Callback onUpdate;
    Callback onComplete;
    // Seconds; absent means 0, negative values count as their absolute value.
    std::optional<double> startDelay;
    std::optional<double> loopDelay;
};

// An absent type becomes ONESHOT.
TweenOptions resolveTweenOptions(TweenOptions options);

} // namespace kite
