#pragma once

#include "platform/geom/ColorTransform.h"

namespace kite {

// Setters and tests on the platform's colour transform. The setters return
// the transform they were given, so calls chain.
class KtColorTransformUtil {
public:
    KtColorTransformUtil() = delete;

    static platform::ColorTransform& setMultipliers(platform::ColorTransform& transform, double red, double green,
                                                    double blue, double alpha);
    static platform::ColorTransform& setOffsets(platform::ColorTransform& transform, double red, double green,
                                                double blue, double alpha);
    // Alpha is not looked at: only a change of colour counts as a tint.
    // Inline: every drawn quad asks.
    static bool hasRGBMultipliers(const platform::ColorTransform& transform) {
        return transform.redMultiplier != 1 || transform.greenMultiplier != 1 || transform.blueMultiplier != 1;
    }
    static bool hasRGBOffsets(const platform::ColorTransform& transform) {
        return transform.redOffset != 0 || transform.greenOffset != 0 || transform.blueOffset != 0;
    }
    static bool hasRGBAOffsets(const platform::ColorTransform& transform) {
        return hasRGBOffsets(transform) || transform.alphaOffset != 0;
    }
};

} // namespace kite
