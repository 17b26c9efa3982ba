#pragma once

#include "platform/errors/Error.h"

#include <cstddef>
#include <functional>
#include <string>

namespace platform {

// Exit code of a process ended by an uncaught error (-1 as an unsigned byte).
inline constexpr int kFatalExitCode = 255;

// An error that ends the program as any other does, but with an exit code of
// its own: a refusal to run that the player is told of, not a fault.
class EndingError : public Error {
public:
    EndingError(const std::string& message, int exitCode) : Error(message), exitCode_(exitCode) {}
    int exitCode() const { return exitCode_; }

private:
    int exitCode_;
};

// Shows the text of an error that ended the program: always on stderr, as
// one line (printable), and in a message box titled "Error", wrapped (messageBoxText), when
// a display exists and QUORLET_NO_MESSAGE_BOX is unset.
void reportFatalError(const std::string& text);

// The longest line of a message box's text, in characters, about 600 pixels
// in the box's font; a path keeps a line of its own whole up to
// kMessageBoxPathLength, about 860 pixels: the box fits a screen 1024 pixels
// wide.
inline constexpr std::size_t kMessageBoxLineLength = 70;
inline constexpr std::size_t kMessageBoxPathLength = 100;

// The text as the message box shows it: in lines of at most
// kMessageBoxLineLength, a path on a line of its own (wrapLines).
std::string messageBoxText(const std::string& text);

// True when a message box could be shown to a person.
bool canShowMessageBox();

// Runs body; an exception that escapes it is reported and gives kFatalExitCode
// (an EndingError its own code).
int runGuarded(const std::function<int()>& body);

} // namespace platform
