#pragma once

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace platform {

// The platform's one error type: carries a message, nothing else.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
    const std::string message() const { return what(); }
};

// " (" + the system's words for an errno value + ")", to end a message with.
inline std::string systemReason(int error = errno) { return std::string(" (") + std::strerror(error) + ")"; }

} // namespace platform
