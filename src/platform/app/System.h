#pragma once

#include <optional>
#include <string>

namespace platform {

class System {
public:
    // The folder of the running program, ending with "/".
    static std::string applicationDirectory();
    // The per-user folder for the application's files, made on the first call
    // from the current application's "company" and "file" metadata (or
    // "MyCompany" / "MyApplication"), ending with "/", and kept for the run.
    // It lies under $XDG_DATA_HOME (default ~/.local/share).
    static std::string applicationStorageDirectory();
    // While set, applicationStorageDirectory returns this folder instead (with
    // a "/" added when missing), so tests can give each case its own saves.
    // Clearing it brings back the application's folder.
    static void setStorageDirectoryOverride(std::optional<std::string> dir);
    // The folder set there (ending with "/"), or none.
    static std::optional<std::string> storageDirectoryOverride();
    // The folder for a company and file name, made when missing; throws
    // platform::Error when it cannot be had.
    static std::string storageDirectoryFor(const std::string& company, const std::string& file);
    // Runs the current application's exit listeners (once) and ends its event
    // loop, which then returns the code. Without an application it does nothing.
    static void exit(int code);
};

} // namespace platform
