/*
 * Puts a sink that collects lines in the platform's log for the object's lifetime, and searches
 * what it gathered.
 */
#include "support/LogCapture.h"

namespace testing_support {

// lines_ is declared before old_, so it exists before the sink can be called.
LogCapture::LogCapture() : old_(platform::setLogSink([this](const std::string& line) { lines_.push_back(line); })) {}

LogCapture::~LogCapture() { platform::setLogSink(std::move(old_)); }

std::size_t LogCapture::count(std::string_view text) const {
    std::size_t n = 0;
    for (const std::string& line : lines_)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

std::string LogCapture::text() const {
    std::string out;
    for (const std::string& line : lines_) out += line + "\n";
    return out;
}

} // namespace testing_support
