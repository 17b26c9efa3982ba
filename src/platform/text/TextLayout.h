#pragma once

#include "platform/text/TextFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class FontFace;

// Text field metrics: a gutter of this many pixels lies on every side.
inline constexpr double kTextGutter = 2.0;

struct LayoutGlyph {
    FontFace* face = nullptr;
    std::uint32_t glyph = 0;
    double x = 0;         // pen position in field pixels
    double baseline = 0;  // baseline in field pixels
    std::uint32_t color = 0;
    bool synthBold = false;
    bool synthItalic = false;
    int charIndex = 0;
};

struct LayoutLine {
    int begin = 0;  // first character
    int end = 0;    // one past the last character, line break excluded
    double x = 0;   // left edge of the text, gutter and alignment included
    double y = 0;   // top of the line
    double width = 0;  // without trailing spaces
    double ascent = 0;
    double descent = 0;
    double leading = 0;
    double height() const { return ascent + descent; }
};

struct LayoutUnderline {
    double x0, x1, y, thickness;
    std::uint32_t color;
};

struct TextLayoutResult {
    std::vector<LayoutLine> lines;
    std::vector<LayoutGlyph> glyphs;
    std::vector<LayoutUnderline> underlines;
    double textWidth = 0;
    double textHeight = 0;
    double fieldWidth = 0;  // the width the lines were aligned in
};

struct TextLayoutInput {
    std::u32string text;
    std::vector<ResolvedTextFormat> formats;  // one per character
    ResolvedTextFormat emptyFormat;           // metrics of an empty text or line
    double width = 100;                       // field width, gutters included
    bool wordWrap = false;
    bool autoWidth = false;  // the field takes the width of its text
};

// Lines, glyph positions and metrics of a text field's content. Lines break at
// "\n", "\r" and "\r\n"; with word wrap also at spaces within the width less
// the gutters, and inside a word that is wider than that.
class TextLayout {
public:
    static TextLayoutResult layout(const TextLayoutInput& input);
};

std::u32string utf8ToUtf32(const std::string& s);

} // namespace platform
