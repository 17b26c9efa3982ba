#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kite {

// A text's alignment: one of the four strings below. The platform's text
// format speaks its own codes (platform::TextFormatAlign).
class KtTextAlign {
public:
    KtTextAlign() = delete;

    static constexpr std::string_view LEFT = "left";
    static constexpr std::string_view CENTER = "center";
    static constexpr std::string_view RIGHT = "right";
    static constexpr std::string_view JUSTIFY = "justify";

    // The platform code of an alignment; the comparison is exact, and any
    // other string (or none) aligns left.
    static int toPlatform(std::optional<std::string_view> value);
    // The alignment of a platform code; codes without one of the four values
    // give the nearest ("end" is right, "start" and unknown codes left).
    static std::string fromPlatform(std::optional<int> code);
};

} // namespace kite
