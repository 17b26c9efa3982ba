#pragma once

#include "kite/system/debug/log/LogStyle.h"
#include "kite/util/KtDynamic.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kite {

// KtG::log. Engine warnings: KtG::log->advanced(text, LogStyle::WARNING, true);
// errors the same with LogStyle::ERROR. By default a report goes nowhere; a
// style with throwException turns it into a KtError carrying the composed
// text. A sink, when set, receives every report's composed text (tools and
// tests use it to see warnings).
class LogFrontEnd {
public:
    using Sink = std::function<void(const std::string& message, const LogStyle& style)>;
    using TraceFunction = std::function<void(const std::string& text)>;

    LogFrontEnd();

    // The standard trace routine (a line on std::clog) as it was when this
    // front end was made. Kept and not called: the log itself writes nowhere.
    TraceFunction _standardTraceFunction;

    // data: any value; a list is reported element by element. A null style is
    // LogStyle::NORMAL. onceOnly is accepted for callers' intent and not used.
    void advanced(const KtDynamic& data, const std::shared_ptr<LogStyle>& style = nullptr, bool onceOnly = false);

    // advanced() in LogStyle::ERROR, WARNING or NORMAL, fired once.
    void error(const KtDynamic& data);
    void warn(const KtDynamic& data);
    void notice(const KtDynamic& data);

    void setSink(Sink sink) { sink_ = std::move(sink); }
    bool hasSink() const { return static_cast<bool>(sink_); }

private:
    Sink sink_;
};

// A warning or an error through KtG::log; nothing is said before the engine's
// log exists.
void logWarning(const std::string& text);
void logError(const std::string& text);

} // namespace kite
