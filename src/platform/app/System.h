#pragma once

#include "platform/util/Json.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct WindowAttributes;

class System {
public:
    // A program's way in, called with an optional record of attribute
    // overrides (null for none).
    using EntryPoint = std::function<void(const Json::Value& config)>;

    // The folder of the running program, ending with "/".
    static std::string applicationDirectory();
    // The per-user folder for the application's files, made on the first call
    // from the current application's "company" and "file" metadata (or
    // "MyCompany" / "MyApplication"), ending with "/", and kept for the run.
    // It lies under dataHome().
    static std::string applicationStorageDirectory();
    // The user's data folder, ending with "/": $XDG_DATA_HOME when it is an
    // absolute path, else $HOME/.local/share. Throws platform::Error when
    // neither names an absolute folder.
    static std::string dataHome();
    // While set, applicationStorageDirectory returns this folder instead (with
    // a "/" added when missing), so tests can give each case its own saves.
    // Clearing it brings back the application's folder.
    static void setStorageDirectoryOverride(std::optional<std::string> dir);
    // The folder set there (ending with "/"), or none.
    static std::optional<std::string> storageDirectoryOverride();
    // The folder for a company and file name, made when missing; throws
    // platform::Error when it cannot be had.
    static std::string storageDirectoryFor(const std::string& company, const std::string& file);

    // Entry points by name; registering a name again replaces its entry.
    static void registerEntryPoint(const std::string& name, EntryPoint entry);
    // Empty when nothing is registered under the name.
    static EntryPoint entryPoint(const std::string& name);

    // The process's command line, handed over by main(); empty until then,
    // so code that runs inside another program (tests) never reads its
    // arguments.
    static void setArguments(int argc, const char* const* argv);
    static void setArguments(std::vector<std::string> args);
    static const std::vector<std::string>& arguments();
    // Adjusts the window record from the command line (see CommandLine).
    // --help and --version print on stdout and end the process with 0; a bad
    // command line says what is wrong on stderr and ends it with 2.
    static void parseArguments(WindowAttributes& attributes);

    // Ends the program with the code. The current application's exit
    // listeners run (once) and its event loop ends; called from inside the
    // loop (a menu's "End Game"), that is all, and whoever runs the loop ends
    // the process once it has returned and the program is taken down.
    // Called outside the loop, it ends the process here.
    static void exit(int code);
};

} // namespace platform
