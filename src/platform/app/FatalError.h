#pragma once

#include "platform/errors/Error.h"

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

// Shows the text of an error that ended the program: always on stderr, and in
// a message box titled "Error" when a display exists and QUORLET_NO_MESSAGE_BOX
// is unset.
void reportFatalError(const std::string& text);

// True when a message box could be shown to a person.
bool canShowMessageBox();

// Runs body; an exception that escapes it is reported and gives kFatalExitCode
// (an EndingError its own code).
int runGuarded(const std::function<int()>& body);

} // namespace platform
