/*
 * Fills one half of a colour transform, multipliers or offsets, in place and leaves the other half
 * as it was.
 */
#include "kite/util/KtColorTransformUtil.h"

namespace kite {

platform::ColorTransform& KtColorTransformUtil::setMultipliers(platform::ColorTransform& transform, double red,
                                                               double green, double blue, double alpha) {
    // Replaces the earlier multipliers instead of combining with them; values are stored as given,
    // with no clamping.
    transform.redMultiplier = red;
    transform.greenMultiplier = green;
    transform.blueMultiplier = blue;
    transform.alphaMultiplier = alpha;
    return transform;
}

platform::ColorTransform& KtColorTransformUtil::setOffsets(platform::ColorTransform& transform, double red,
                                                           double green, double blue, double alpha) {
    transform.redOffset = red;
    transform.greenOffset = green;
    transform.blueOffset = blue;
    transform.alphaOffset = alpha;
    // The caller's own object, not a copy.
    return transform;
}

} // namespace kite
