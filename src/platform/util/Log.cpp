#include "platform/util/Log.h"

#include "platform/app/MainThread.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>
#include <memory>
#include <mutex>

namespace platform {

namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

// Held by pointer so a line can copy the sink without the lock held while it runs.
std::shared_ptr<const LogSink>& currentSink() {
    static std::shared_ptr<const LogSink> sink;
    return sink;
}

std::shared_ptr<const LogSink> sinkNow() {
    std::lock_guard<std::mutex> lock(sinkMutex());
    return currentSink();
}

void deliver(const std::string& line) {
    auto sink = sinkNow();
    if (sink && *sink) (*sink)(line);
    else logToStderr(line);
}

} // namespace

void writeStderr(std::string_view bytes) {
    // Straight to the descriptor, with no stdio lock: the end's watch thread
    // writes here while the main thread it waits on may be stuck anywhere.
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        left -= static_cast<std::size_t>(n);
    }
}

void logToStderr(const std::string& line) { writeStderr(line + "\n"); }

std::string printable(std::string_view text, bool keepLayout) {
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
            const bool layout = keepLayout && (c == '\n' || c == '\t');
            if ((c < 0x20 && !layout) || c == 0x7F) escape(c);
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
        // U+0080 to U+009F are controls as C0 ones are (U+009B is a
        // terminal's one-character ESC [, U+0085 a line break): each byte shows.
        if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            escape(c);
            escape(static_cast<unsigned char>(text[i + 1]));
            i += 2;
            continue;
        }
        out.append(text.substr(i, len));
        i += len;
    }
    return out;
}

void log(std::string_view area, std::string_view text) {
    std::string line;
    line.reserve(area.size() + 2 + text.size());
    line.append(area).append(": ").append(printable(text));
    auto sink = sinkNow();
    if (!sink || !*sink) return logToStderr(line);
    if (MainThread::isMainThread()) return (*sink)(line);
    MainThread::post([line] { deliver(line); });
}

LogSink setLogSink(LogSink sink) {
    // Sinks are set on the main thread: asking here fixes which one that is
    // before any worker could log first.
    MainThread::isMainThread();
    auto next = sink ? std::make_shared<const LogSink>(std::move(sink)) : nullptr;
    std::lock_guard<std::mutex> lock(sinkMutex());
    auto previous = std::move(currentSink());
    currentSink() = std::move(next);
    return previous ? *previous : LogSink();
}

} // namespace platform
