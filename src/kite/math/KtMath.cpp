/*
 * Rounds numbers, counts decimals and tests points against rectangles. The mouse test picks the
 * world or screen position and hands it to the plain point test.
 */
#include "kite/math/KtMath.h"

#include "kite/KtG.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtRect.h"
#include "kite/util/KtStringUtil.h"

#include <cmath>

namespace kite {

double KtMath::roundDecimal(double value, int32_t decimals) {
    // For 3.14159 and 2 decimals the factor is 100, floor(314.659) is 314 and the result 3.14.
    double factor = 1;
    for (int32_t i = 0; i < decimals && std::isfinite(factor); ++i) factor *= 10;
    return std::floor(factor * value + 0.5) / factor;
}

int32_t KtMath::getDecimals(double number) {
    std::string text = KtStringUtil::formatNumber(number);
    size_t dot = text.find('.');
    if (dot == std::string::npos) return 0;
    size_t next = text.find('.', dot + 1);
    size_t end = next == std::string::npos ? text.size() : next;
    return static_cast<int32_t>(end - dot - 1);
}

bool KtMath::pointInKtRect(double pointX, double pointY, const KtRect* rect) {
    if (!rect) return false;
    return pointX >= rect->x && pointX <= rect->x + rect->width && pointY >= rect->y &&
           pointY <= rect->y + rect->height;
}

bool KtMath::mouseInKtRect(bool useWorldCoords, const KtRect* rect) {
    // Tested here because pointInKtRect would answer false for null, the opposite of "no limit".
    if (!rect) return true;
    const auto& mouse = KtG::get_mouse();
    if (!mouse) return false;
    if (useWorldCoords) return pointInKtRect(mouse->x, mouse->y, rect);
    return pointInKtRect(mouse->screenX, mouse->screenY, rect);
}

} // namespace kite
