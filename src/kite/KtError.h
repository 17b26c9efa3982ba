#pragma once

// kite::KtError: the engine's exception for misuse (a conflicting signal
// registration, a tween of a missing or non-numeric property, a log style that
// throws). It carries only its message; catch std::exception at the edges.

#include <stdexcept>
#include <string>

namespace kite {

class KtError : public std::runtime_error {
public:
    explicit KtError(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
};

} // namespace kite
