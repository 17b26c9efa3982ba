#pragma once

#include <cstdint>

namespace platform {

// Per-channel multiply then add; offsets are in 0-255 units.
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    ColorTransform() = default;
    ColorTransform(double rm, double gm = 1, double bm = 1, double am = 1,
                   double ro = 0, double go = 0, double bo = 0, double ao = 0)
        : redMultiplier(rm), greenMultiplier(gm), blueMultiplier(bm), alphaMultiplier(am),
          redOffset(ro), greenOffset(go), blueOffset(bo), alphaOffset(ao) {}

    // Makes this the transform that applies `second` first, then this one.
    void concat(const ColorTransform& second) {
        redOffset += second.redOffset * redMultiplier;
        greenOffset += second.greenOffset * greenMultiplier;
        blueOffset += second.blueOffset * blueMultiplier;
        alphaOffset += second.alphaOffset * alphaMultiplier;
        redMultiplier *= second.redMultiplier;
        greenMultiplier *= second.greenMultiplier;
        blueMultiplier *= second.blueMultiplier;
        alphaMultiplier *= second.alphaMultiplier;
    }

    // The RGB of the offsets; setting it makes the transform a solid colour.
    uint32_t color() const;
    void setColor(uint32_t rgb);

    bool isIdentity() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
               redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
    bool operator==(const ColorTransform&) const = default;
};

} // namespace platform
