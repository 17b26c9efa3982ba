/*
 * Reads a 32-bit integer from the start of a text in one pass: blanks, sign, base prefix, then
 * digits until one does not fit the base.
 */
#include "platform/util/StdParse.h"

namespace platform {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

int digitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    // In base 10 an "a" is worth 10, not below the base, so it ends the number.
    return v < base ? v : -1;
}

} // namespace

std::optional<std::int32_t> parseInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int base = 10;
    // The prefix counts only with a hex digit after it; "0xg" reads as the decimal 0.
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        digitValue(text[i + 2], 16) >= 0) {
        base = 16;
        i += 2;
    }
    // Unsigned arithmetic wraps instead of overflowing.
    std::uint32_t value = 0;
    std::size_t first = i;
    for (; i < text.size(); ++i) {
        int d = digitValue(text[i], base);
        if (d < 0) break;
        value = value * std::uint32_t(base) + std::uint32_t(d);
    }
    if (i == first) return std::nullopt;
    // Negated while unsigned, so "-2147483648" needs no special case.
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

} // namespace platform
