#pragma once

namespace kite {

// What a KtText draws behind its glyphs, in the border colour.
enum class KtTextBorderStyle {
    // Nothing.
    NONE = 0,
    // Passes stepping down and to the right, towards shadowOffset.
    SHADOW = 1,
    // Rings of eight passes around the text.
    OUTLINE = 2,
    // Rings of four diagonal passes around the text.
    OUTLINE_FAST = 3,
};

} // namespace kite
