/*
 * Composes a report's text from its data and style, hands it to the sink and, for a throwing
 * style, raises it as a KtError. The shorthand methods and the two free functions end in
 * advanced().
 */
#include "kite/system/frontEnds/LogFrontEnd.h"

#include "kite/KtError.h"
#include "kite/KtG.h"
#include "kite/util/KtStringUtil.h"

#include <iostream>
#include <vector>

namespace kite {

LogFrontEnd::LogFrontEnd() : _standardTraceFunction([](const std::string& text) { std::clog << text << '\n'; }) {}

void LogFrontEnd::advanced(const KtDynamic& data, const std::shared_ptr<LogStyle>& style, bool) {
    static const LogStyle fallback;
    // A null style means NORMAL, and the local fallback covers a call made while NORMAL itself is
    // unset.
    const LogStyle& used = style ? *style : (LogStyle::NORMAL ? *LogStyle::NORMAL : fallback);
    if (!used.throwException && !sink_) return;

    std::vector<KtDynamic> list;
    if (auto items = data.asList()) list = *items;
    else list.push_back(data);
    std::string message = KtStringUtil::printable(used.toLogString(list));

    // The sink runs before the throw, so it also receives the text of reports that end in an
    // exception.
    if (sink_) sink_(message, used);
    if (used.throwException) throw KtError(message);
}

void LogFrontEnd::error(const KtDynamic& data) { advanced(data, LogStyle::ERROR, true); }

void LogFrontEnd::warn(const KtDynamic& data) { advanced(data, LogStyle::WARNING, true); }

void logWarning(const std::string& text) {
    if (KtG::log) KtG::log->warn(text);
}

void logError(const std::string& text) {
    if (KtG::log) KtG::log->error(text);
}

void LogFrontEnd::notice(const KtDynamic& data) { advanced(data, LogStyle::NORMAL, true); }

} // namespace kite
