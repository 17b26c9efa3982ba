#pragma once

#include "platform/app/WindowAttributes.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The options a player may give the program, GNU style ("--width 1600" and
// "--width=1600"): the window's size, vsync, the renderer, --version and
// --help. They adjust a window record that already holds the program's own
// values and its overrides.
class CommandLine {
public:
    static constexpr int kMinWidth = 320;
    static constexpr int kMaxWidth = 7680;
    static constexpr int kMinHeight = 240;
    static constexpr int kMaxHeight = 4320;
    // The exit code of a command line that cannot be used.
    static constexpr int kUsageExitCode = 2;

    // The program as messages name it ("QuorletBrindory"), and what --version
    // prints: title and version ("Quorlet Brindory 1.1.0").
    struct Program {
        std::string name;
        std::string title;
        std::string version;
    };

    struct Result {
        // Set when the program ends here instead of starting: 0 after --help
        // or --version, kUsageExitCode for a bad command line.
        std::optional<int> exitCode;
        // What goes to stdout and to stderr before it ends.
        std::string out;
        std::string err;
    };

    // args[0] is the program itself. The attributes change only when the
    // whole command line is good and the program goes on.
    static Result apply(const std::vector<std::string>& args, WindowAttributes& attributes, const Program& program);
};

} // namespace platform
