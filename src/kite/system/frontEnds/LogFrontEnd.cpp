#include "kite/system/frontEnds/LogFrontEnd.h"

#include "kite/KtError.h"

#include <iostream>
#include <vector>

namespace kite {

LogFrontEnd::LogFrontEnd() : _standardTraceFunction([](const std::string& text) { std::clog << text << '\n'; }) {}

std::string LogFrontEnd::printable(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    auto escape = [&](unsigned char c) {
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 15];
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) escape(c);
            else out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A whole UTF-8 sequence (shortest form, no surrogate) stays as it is.
        std::size_t len = (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
        bool whole = len > 0 && i + len <= text.size();
        for (std::size_t k = 1; whole && k < len; ++k)
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (whole && len >= 3) {
            const auto c1 = static_cast<unsigned char>(text[i + 1]);
            if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0) || (c == 0xF0 && c1 < 0x90) ||
                (c == 0xF4 && c1 >= 0x90))
                whole = false;
        }
        if (!whole) {
            escape(c);
            ++i;
            continue;
        }
        out.append(text.substr(i, len));
        i += len;
    }
    return out;
}

void LogFrontEnd::advanced(const KtDynamic& data, const std::shared_ptr<LogStyle>& style, bool) {
    static const LogStyle fallback;
    const LogStyle& used = style ? *style : (LogStyle::NORMAL ? *LogStyle::NORMAL : fallback);
    if (!used.throwException && !sink_) return;

    std::vector<KtDynamic> list;
    if (auto items = data.asList()) list = *items;
    else list.push_back(data);
    std::string message = printable(used.toLogString(list));

    if (sink_) sink_(message, used);
    if (used.throwException) throw KtError(message);
}

void LogFrontEnd::error(const KtDynamic& data) { advanced(data, LogStyle::ERROR, true); }

void LogFrontEnd::warn(const KtDynamic& data) { advanced(data, LogStyle::WARNING, true); }

void LogFrontEnd::notice(const KtDynamic& data) { advanced(data, LogStyle::NORMAL, true); }

} // namespace kite
