/*
 * Converts between a colour transform's offsets and a packed 0xRRGGBB value.
 */
#include "platform/geom/ColorTransform.h"

#include <algorithm>
#include <cmath>

namespace platform {

static uint32_t channel(double v) {
    // Written as a negation so that NaN gives 0 as well; 300 ends at 255.
    if (!(v > 0)) return 0;
    return static_cast<uint32_t>(std::min(255.0, std::round(v)));
}

uint32_t ColorTransform::color() const {
    return (channel(redOffset) << 16) | (channel(greenOffset) << 8) | channel(blueOffset);
}

void ColorTransform::setColor(uint32_t rgb) {
    // The alpha fields are left alone, so transparency survives the recolouring.
    redMultiplier = greenMultiplier = blueMultiplier = 0;
    redOffset = (rgb >> 16) & 0xFF;
    greenOffset = (rgb >> 8) & 0xFF;
    blueOffset = rgb & 0xFF;
}

} // namespace platform
