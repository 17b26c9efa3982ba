/*
 * Translates between the alignment strings and the platform's codes, falling back to left both
 * ways, so the four named values survive a round trip.
 */
#include "kite/text/KtTextAlign.h"

#include "platform/text/TextFormatAlign.h"

namespace kite {

int KtTextAlign::toPlatform(std::optional<std::string_view> value) {
    using platform::TextFormatAlign;
    // An empty optional equals none of these strings and so falls through to LEFT.
    if (value == CENTER) return TextFormatAlign::CENTER;
    if (value == RIGHT) return TextFormatAlign::RIGHT;
    if (value == JUSTIFY) return TextFormatAlign::JUSTIFY;
    return TextFormatAlign::LEFT;
}

std::string KtTextAlign::fromPlatform(std::optional<int> code) {
    using platform::TextFormatAlign;
    switch (code.value_or(TextFormatAlign::LEFT)) {
    case TextFormatAlign::CENTER: return std::string(CENTER);
    case TextFormatAlign::RIGHT:
    case TextFormatAlign::END: return std::string(RIGHT);
    case TextFormatAlign::JUSTIFY: return std::string(JUSTIFY);
    default: return std::string(LEFT);
    }
}

} // namespace kite
