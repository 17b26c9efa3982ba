#pragma once

#include <cstdint>

namespace creator {

// Hue (degrees, 0 to 360), saturation and brightness (0 to 1).
struct HsbColour {
    double hue = 0;
    double saturation = 0;
    double brightness = 0;
};

// The creator's hue, saturation and brightness picker for the tint of new
// parts.
class ColorPicker {
public:
    // The colour's hue (KtColor's), saturation and brightness; the alpha
    // byte is ignored. Black has saturation 0.
    static HsbColour split(uint32_t colour);
    // The opaque colour of those three.
    static uint32_t compose(double hue, double saturation, double brightness);
};

} // namespace creator
