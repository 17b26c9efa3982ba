/*
 * Merges optional formats into one another and into resolved ones, where a value is always
 * present. Merging into a resolved format also filters: unusable numbers are passed over, so the
 * layout works with finite values.
 */
#include "platform/text/TextFormat.h"

#include <cmath>

namespace platform {

namespace {
template <class T>
void take(std::optional<T>& to, const std::optional<T>& from) {
    if (from) to = from;
}

// Sizes must be positive and finite; anything else keeps the old size.
bool usableSize(const std::optional<double>& s) { return s && std::isfinite(*s) && *s > 0 && *s <= 1000; }
bool finite(const std::optional<double>& v) { return v && std::isfinite(*v); }
} // namespace

void TextFormat::apply(const TextFormat& o) {
    take(font, o.font);
    take(size, o.size);
    take(color, o.color);
    take(bold, o.bold);
    take(italic, o.italic);
    take(underline, o.underline);
    take(align, o.align);
    take(leading, o.leading);
    take(letterSpacing, o.letterSpacing);
}

// A field that is unset or unusable leaves the old value: size 0 or NaN on a 12 pixel format keeps
// 12. Bits above the 24 colour bits are dropped, so equal colours compare equal.
void ResolvedTextFormat::apply(const TextFormat& f) {
    if (f.font) font = *f.font;
    if (usableSize(f.size)) size = *f.size;
    if (f.color) color = *f.color & 0xFFFFFF;
    if (f.bold) bold = *f.bold;
    if (f.italic) italic = *f.italic;
    if (f.underline) underline = *f.underline;
    if (f.align) align = *f.align;
    if (finite(f.leading)) leading = *f.leading;
    if (finite(f.letterSpacing)) letterSpacing = *f.letterSpacing;
}

TextFormat ResolvedTextFormat::toFormat() const {
    TextFormat f(font, size, color, bold, italic, underline, align, leading);
    // Set apart because the constructor has no parameter for it.
    f.letterSpacing = letterSpacing;
    return f;
}

} // namespace platform
