/*
 * Builds colours from fractions or hue and reads them back as a hue or hex text. fromHSB works out
 * fractional channels, fromRGBFloat turns each into a byte through channelFromFraction, and
 * fromRGB packs the bytes.
 */
#include "kite/util/KtColor.h"

#include "kite/math/KtNumeric.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace kite {

uint8_t KtColor::channelFromFraction(double fraction) {
    // Clamped before the cast, which would wrap: 1.2 gives 306, stored as 50 without the clamp.
    return static_cast<uint8_t>(clampInt32(floorToInt32(fraction * 255 + 0.5), 0, 255));
}

KtColor KtColor::fromRGBFloat(double red, double green, double blue, double alpha) {
    return fromRGB(channelFromFraction(red), channelFromFraction(green), channelFromFraction(blue),
                   channelFromFraction(alpha));
}

KtColor KtColor::fromHSB(double hue, double saturation, double brightness, double alpha) {
    double chroma = brightness * saturation;
    double match = brightness - chroma;
    // Sector of 60 degrees plus position in it. Hue 90 at full saturation and brightness gives h
    // 1.5 and mid 0.5, so case 1 yields 128, 255, 0.
    double h = std::fmod(hue, 360.0) / 60;
    double mid = (1 - std::abs(std::fmod(h, 2.0) - 1)) * chroma + match;
    double top = chroma + match;
    // An infinite hue ends here too, since fmod makes it NaN.
    if (std::isnan(h)) return KtColor(0);
    switch (toInt32(h)) {
    case 0: return fromRGBFloat(top, mid, match, alpha);
    case 1: return fromRGBFloat(mid, top, match, alpha);
    case 2: return fromRGBFloat(match, top, mid, alpha);
    case 3: return fromRGBFloat(match, mid, top, alpha);
    case 4: return fromRGBFloat(mid, match, top, alpha);
    case 5: return fromRGBFloat(top, match, mid, alpha);
    default: return KtColor(0);
    }
}

double KtColor::get_hue() const {
    double r = get_redFloat();
    double g = get_greenFloat();
    double b = get_blueFloat();
    double angle = std::atan2(std::sqrt(3.0) * (g - b), 2 * r - g - b);
    if (angle == 0) return 0;
    double hue = angle * 180 / std::numbers::pi;
    // atan2 gives negative angles for the upper half: pure blue comes out as -120, returned as
    // 240.
    return hue < 0 ? hue + 360 : hue;
}

std::string KtColor::toHexString() const {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", value_);
    return buffer;
}

} // namespace kite
