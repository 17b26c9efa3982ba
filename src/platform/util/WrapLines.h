#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The text laid out in lines of at most width characters (bytes), broken
// only at spaces, for a message box that must fit a small screen. A path (a
// word that starts with "/" or "~/", with the words after it as far as one
// goes on with a "/": a folder's name may hold spaces) gets a line of its
// own, as the text spells it, whole up to pathWidth (no less than width) and
// beyond that broken after a "/". A word
// longer than width stands alone on its line. The text's own line breaks
// stay; nothing but the spaces between words changes.
std::string wrapLines(std::string_view text, std::size_t width = 70, std::size_t pathWidth = 0);

} // namespace platform
