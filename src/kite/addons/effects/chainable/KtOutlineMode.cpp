/*
 * Turns an outline mode into its name; a value outside the enum gives its number, so 7 becomes
 * "KtOutlineMode.7".
 */
#include "kite/addons/effects/chainable/KtOutlineMode.h"

namespace kite {

std::string toString(KtOutlineMode mode) {
    switch (mode) {
    case KtOutlineMode::FAST: return "KtOutlineMode.FAST";
    case KtOutlineMode::NORMAL: return "KtOutlineMode.NORMAL";
    case KtOutlineMode::PIXEL_BY_PIXEL: return "KtOutlineMode.PIXEL_BY_PIXEL";
    }
    return "KtOutlineMode." + std::to_string(static_cast<int>(mode));
}

} // namespace kite
