#pragma once

namespace game {

inline constexpr const char* kAppName = "Quorlet Brindory";
inline constexpr const char* kAppVersion = "1.1.0";

class ApplicationMain {
public:
    // Builds and runs the application; returns the process exit code.
    static int main();
};

} // namespace game
