/*
 * Puts a range's colour, bold and italic into a fresh platform format and keeps the border colour
 * beside it.
 */
#include "kite/text/KtTextFormat.h"

namespace kite {

KtTextFormat::KtTextFormat(std::optional<uint32_t> fontColor, std::optional<bool> bold, std::optional<bool> italic,
                           std::optional<uint32_t> borderColor_)
    : borderColor(borderColor_.value_or(0)),
      format(std::make_shared<platform::TextFormat>(std::nullopt, std::nullopt, fontColor, bold, italic)) {}

} // namespace kite
