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

void log(std::string_view area, std::string_view text) {
    std::string line;
    line.reserve(area.size() + 2 + text.size());
    line.append(area).append(": ").append(text);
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
