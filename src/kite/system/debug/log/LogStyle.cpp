/*
 * Makes the shared log styles and turns a report's values into one line of text. The three shared
 * pointers are null until initStatics has run.
 */
#include "kite/system/debug/log/LogStyle.h"

#include <utility>

namespace kite {

LogStyle::LogStyle(std::string prefix_, std::string color_, int32_t size_, bool bold_, bool italic_, bool underlined_,
                   std::optional<std::string> errorSound_, bool openConsole_, std::function<void()> callbackFunction_,
                   bool throwException_)
    : prefix(std::move(prefix_)), color(std::move(color_)), size(size_), bold(bold_), italic(italic_),
      underlined(underlined_), errorSound(std::move(errorSound_)), openConsole(openConsole_),
      callbackFunction(std::move(callbackFunction_)), throwException(throwException_) {}

void LogStyle::initStatics() {
    // Each call makes new objects, so changes made to the old styles are lost, and code that kept
    // an old pointer no longer shares the current style.
    NORMAL = std::make_shared<LogStyle>();
    WARNING = std::make_shared<LogStyle>("[WARNING] ", "D9F85C", 12, false, false, false, "kite/sounds/beep", true);
    ERROR = std::make_shared<LogStyle>("[ERROR] ", "FF8888", 12, false, false, false, "kite/sounds/beep", true);
}

namespace {

std::string escapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the input means an added "&" isn't escaped again.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

std::string LogStyle::toLogString(const std::vector<KtDynamic>& data) const {
    // The prefix goes in unescaped, and empty data gives the prefix alone. With WARNING, the
    // values "a" and "b" give "[WARNING] a b".
    std::string text = prefix;
    for (size_t i = 0; i < data.size(); ++i) {
        if (i > 0) text += ' ';
        text += escapeHtml(data[i].toString());
    }
    return text;
}

} // namespace kite
