#pragma once

#include "platform/util/Log.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// While it lives, the platform's log lines come here instead of stderr (or
// whatever sink was set); the old sink comes back after. Lines sent from
// other threads arrive with the main thread's queue, as in the game.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // The lines that contain the text.
    std::size_t count(std::string_view text) const;
    bool contains(std::string_view text) const { return count(text) > 0; }
    // Every line and a newline, for failure messages.
    std::string text() const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    platform::LogSink old_;
};

} // namespace testing_support
