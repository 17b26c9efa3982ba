/*
 * Settles the type on a by-value copy, so KtTween::init can dereference it.
 */
#include "kite/tweens/TweenOptions.h"

#include "kite/tweens/KtTweenType.h"

namespace kite {

TweenOptions resolveTweenOptions(TweenOptions options) {
    if (!options.type) options.type = KtTweenType::ONESHOT;
    return options;
}

} // namespace kite
