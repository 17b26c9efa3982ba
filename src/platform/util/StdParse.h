#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// The standard integer parse: leading blanks skipped, an optional sign, then
// decimal digits up to the first other character, or hexadecimal after "0x" /
// "0X". Empty when no digit can be read. Values wrap to 32 bits.
std::optional<std::int32_t> parseInt(std::string_view text);

} // namespace platform
