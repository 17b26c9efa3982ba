#pragma once

#include "platform/text/TextFormat.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace kite {

// The format of a range of characters: its font colour, bold and italic in
// a platform format (no font, no size), and the colour of its border passes.
class KtTextFormat {
public:
    // ARGB; 0 (transparent) when none was given.
    uint32_t borderColor = 0;
    platform::TextFormatPtr format;

    explicit KtTextFormat(std::optional<uint32_t> fontColor = std::nullopt, std::optional<bool> bold = std::nullopt,
                          std::optional<bool> italic = std::nullopt,
                          std::optional<uint32_t> borderColor = std::nullopt);
};

using KtTextFormatPtr = std::shared_ptr<KtTextFormat>;

} // namespace kite
