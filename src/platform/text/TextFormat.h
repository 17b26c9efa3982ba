#pragma once

#include "platform/text/TextFormatAlign.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// Character and paragraph format. Every field is optional: applying a format
// changes only the fields that are set.
class TextFormat {
public:
    TextFormat() = default;
    explicit TextFormat(std::optional<std::string> font, std::optional<double> size = std::nullopt,
                        std::optional<std::uint32_t> color = std::nullopt, std::optional<bool> bold = std::nullopt,
                        std::optional<bool> italic = std::nullopt, std::optional<bool> underline = std::nullopt,
                        std::optional<int> align = std::nullopt, std::optional<double> leading = std::nullopt)
        : font(std::move(font)), size(size), color(color), bold(bold), italic(italic), underline(underline),
          align(align), leading(leading) {}

    std::optional<std::string> font;
    std::optional<double> size;           // pixels
    std::optional<std::uint32_t> color;   // 0xRRGGBB
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<int> align;             // TextFormatAlign code
    std::optional<double> leading;        // extra pixels between lines
    std::optional<double> letterSpacing;  // extra pixels after every character

    // Copies the fields that `other` has set over this one's.
    void apply(const TextFormat& other);
    bool operator==(const TextFormat&) const = default;
};

using TextFormatPtr = std::shared_ptr<TextFormat>;

// A format with every field decided, as the layout uses it.
struct ResolvedTextFormat {
    std::string font = "_sans";
    double size = 12;
    std::uint32_t color = 0x000000;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int align = TextFormatAlign::LEFT;
    double leading = 0;
    double letterSpacing = 0;

    void apply(const TextFormat& f);
    TextFormat toFormat() const;
    bool operator==(const ResolvedTextFormat&) const = default;
};

} // namespace platform
