#pragma once

#include <cstdint>

namespace kite {

class KtRect;

// Small numeric helpers (the slider widget uses them).
class KtMath {
public:
    KtMath() = delete;

    // floor(value * 10^decimals + 0.5) / 10^decimals; a count below 1 rounds to
    // whole numbers. Halves go upwards (-1.25 -> -1.2).
    static double roundDecimal(double value, int32_t decimals);
    // Digits after "." in the number's standard text (KtStringUtil::formatNumber).
    static int32_t getDecimals(double number);
    // Inside or on an edge. A null rectangle contains nothing.
    static bool pointInKtRect(double pointX, double pointY, const KtRect* rect);
    // Whether the mouse lies in the rectangle, edges included; a null
    // rectangle means no limit and always holds. Screen coordinates unless
    // useWorldCoords, then the mouse's world position.
    static bool mouseInKtRect(bool useWorldCoords, const KtRect* rect);
};

} // namespace kite
