#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Where the platform's messages go: every line is "<area>: <text>" and
// reaches one sink. The default sink writes the line to stderr; the game
// sets its own so that the lines join its log.
using LogSink = std::function<void(const std::string& line)>;

// Sends "<area>: <text>" to the sink, the text as printable(text): one line
// whatever it holds, so a name or bytes from outside never make a line of
// their own. A line from a thread other than the
// main one reaches a set sink through the main thread's queue (a sink is
// free to touch single-threaded state); the default sink takes it at once.
void log(std::string_view area, std::string_view text);

// Replaces the sink (none: the default) and returns the one it replaced.
LogSink setLogSink(LogSink sink);

// The default sink: the line and a newline on stderr, flushed.
void logToStderr(const std::string& line);

// The text with each byte that does not print as "\x" and two hex digits:
// control bytes, DEL, the two bytes of a C1 control (U+0080 to U+009F) and
// bytes outside a whole UTF-8 sequence. With
// keepLayout the line break and the tab stay, for text that the program laid
// out itself; without them, the text is one line whatever it holds, as a
// file's name or bytes must be in a log line.
std::string printable(std::string_view text, bool keepLayout = false);

// Bytes as they are on stderr, flushed: the one place the platform writes
// there. For what must print whatever state the program is in (a fatal
// error, a lost display) and for text already laid out (command-line usage).
void writeStderr(std::string_view bytes);

} // namespace platform
