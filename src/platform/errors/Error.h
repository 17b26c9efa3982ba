#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// The platform's one error type: carries a message, nothing else.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
    const std::string message() const { return what(); }
};

} // namespace platform
