#include "kite/util/KtColorTransformUtil.h"

namespace kite {

platform::ColorTransform& KtColorTransformUtil::setMultipliers(platform::ColorTransform& transform, double red,
                                                               double green, double blue, double alpha) {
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
    return transform;
}

bool KtColorTransformUtil::hasRGBMultipliers(const platform::ColorTransform& transform) {
    return transform.redMultiplier != 1 || transform.greenMultiplier != 1 || transform.blueMultiplier != 1;
}

bool KtColorTransformUtil::hasRGBOffsets(const platform::ColorTransform& transform) {
    return transform.redOffset != 0 || transform.greenOffset != 0 || transform.blueOffset != 0;
}

bool KtColorTransformUtil::hasRGBAOffsets(const platform::ColorTransform& transform) {
    return hasRGBOffsets(transform) || transform.alphaOffset != 0;
}

} // namespace kite
