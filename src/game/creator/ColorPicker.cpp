#include "game/creator/ColorPicker.h"

#include "kite/util/KtColor.h"

#include <algorithm>

namespace creator {

HsbColour ColorPicker::split(uint32_t colour) {
    kite::KtColor c(colour);
    double r = c.get_redFloat(), g = c.get_greenFloat(), b = c.get_blueFloat();
    double top = std::max({r, g, b});
    double bottom = std::min({r, g, b});
    HsbColour hsb;
    hsb.hue = c.get_hue();
    // Black has no saturation; 0 / 0 would poison every colour made from it.
    hsb.saturation = top > 0 ? (top - bottom) / top : 0;
    hsb.brightness = top;
    return hsb;
}

uint32_t ColorPicker::compose(double hue, double saturation, double brightness) {
    return kite::KtColor::fromHSB(hue, saturation, brightness, 1);
}

} // namespace creator
