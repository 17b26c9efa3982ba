/*
 * Turns numbers, class names and raw bytes into text for messages.
 */
#include "kite/util/KtStringUtil.h"

#include "platform/util/Log.h"

#include <cmath>
#include <cstdio>

namespace kite {

std::string KtStringUtil::quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string KtStringUtil::formatNumber(double value) {
    // Caught before snprintf, which would spell these values its own way, such as "nan" and "inf".
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

std::optional<std::string> KtStringUtil::formatPackage(const std::optional<std::string>& name, bool simple) {
    if (!name) return std::nullopt;
    std::string text;
    text.reserve(name->size());
    for (size_t i = 0; i < name->size(); ++i) {
        // Takes both colons as one separator, the extra step passing the second:
        // "kite::util::KtTimer" gives "kite.util.KtTimer". A single colon is copied as it is.
        if (name->compare(i, 2, "::") == 0) {
            text += '.';
            ++i;
        } else {
            text += (*name)[i];
        }
    }
    if (simple) {
        size_t dot = text.rfind('.');
        // Text without a dot stays whole.
        if (dot != std::string::npos) text = text.substr(dot + 1);
    }
    return text;
}

std::string KtStringUtil::printable(std::string_view text) { return platform::printable(text, true); }

} // namespace kite
