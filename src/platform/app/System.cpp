/*
 * Finds the program's folders, holds its entry points and command line, and ends the process. The
 * storage folder comes from the override if one is set, else from the application's metadata
 * through storageDirectoryFor() and dataHome(). The arguments are stored first by setArguments()
 * and read later by parseArguments(), which goes through exit() when the command line asks to
 * stop. The two storage settings are guarded by locks; the entry points and arguments are not.
 */
#include "platform/app/System.h"
#include "platform/util/Log.h"

#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"
#include "platform/app/WindowAttributes.h"
#include "platform/errors/Error.h"
#include "platform/util/Path.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace platform {

namespace {

std::mutex overrideMutex;
std::optional<std::string> storageOverride;

// Takes ownership of a string SDL allocated: it is copied, then given back with SDL_free. Null
// becomes an empty string.
std::string takeSdlString(char* s) {
    if (!s) return {};
    std::string out(s);
    SDL_free(s);
    return out;
}

std::map<std::string, System::EntryPoint>& entryPoints() {
    // A local static is built on first use, so an entry can be registered even while other files'
    // globals are still being initialised.
    static std::map<std::string, System::EntryPoint> entries;
    return entries;
}

std::vector<std::string>& processArguments() {
    static std::vector<std::string> args;
    return args;
}

// An empty metadata value counts as missing, as does having no current application.
std::string metaOr(const char* key, const std::string& fallback) {
    if (Application* app = Application::current())
        if (auto value = app->meta().get(key); value && !value->empty()) return *value;
    return fallback;
}

} // namespace

std::string System::applicationDirectory() {
    static const std::string dir = [] {
        std::string base = takeSdlString(SDL_GetBasePath());
        // If SDL cannot tell the folder, the working directory stands in for it.
        return base.empty() ? std::string("./") : Path::withTrailingSlash(base);
    }();
    return dir;
}

std::string System::dataHome() {
    // Relative values are ignored: they would name another folder from every
    // working directory.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An unset, empty or relative value falls through to HOME: with HOME=/home/u the result is
    // "/home/u/.local/share/".
    if (xdg && xdg[0] == '/') return Path::withTrailingSlash(xdg);
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return Path::withTrailingSlash(home) + ".local/share/";
    throw Error("There is no folder for the game's saves: neither XDG_DATA_HOME nor HOME names an absolute folder");
}

std::string System::storageDirectoryFor(const std::string& company, const std::string& file) {
    const std::string base = dataHome();
    std::error_code ec;
    // Makes the parents too, which mkdir below cannot. The error is not read here, since a missing
    // base makes the first mkdir fail and throw.
    std::filesystem::create_directories(base, ec);
    std::string path = base;
    // One level at a time: "A" and "B" make base + "A/", then base + "A/B/".
    for (const std::string& part : {company, file}) {
        path += part + "/";
        // Private to the user, as the folders of a user's data are.
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            throw Error("Could not create the storage directory " + path + systemReason());
    }
    // EEXIST is also what mkdir gives for a plain file of that name, so the end result is checked
    // to be a folder.
    if (!std::filesystem::is_directory(path, ec))
        throw Error("Could not create the storage directory " + path + systemReason(ENOTDIR));
    return path;
}

void System::setStorageDirectoryOverride(std::optional<std::string> dir) {
    std::lock_guard<std::mutex> lock(overrideMutex);
    storageOverride = dir ? std::optional<std::string>(Path::withTrailingSlash(*dir)) : std::nullopt;
}

std::optional<std::string> System::storageDirectoryOverride() {
    std::lock_guard<std::mutex> lock(overrideMutex);
    return storageOverride;
}

std::string System::applicationStorageDirectory() {
    {
        std::lock_guard<std::mutex> lock(overrideMutex);
        // Returned without being stored in dir, so an override leaves the application's own folder
        // as it was.
        if (storageOverride) return *storageOverride;
    }
    // Under a lock of its own rather than std::call_once: a folder that
    // cannot be made throws, and std::call_once runs its callable inside
    // pthread_once, a C function an exception must not cross. A failure is
    // kept nowhere, so the next call tries again.
    static std::mutex storageMutex;
    static std::optional<std::string> dir;
    // Held while the folder is made, so threads that ask at once wait for one result. The metadata
    // is read until a call succeeds; later changes to it do not move the folder.
    std::lock_guard<std::mutex> lock(storageMutex);
    if (!dir) {
        std::string company = "MyCompany";
        std::string file = "MyApplication";
        if (Application* app = Application::current()) {
            if (auto c = app->meta().get("company"); c && !c->empty()) company = *c;
            if (auto f = app->meta().get("file"); f && !f->empty()) file = *f;
        }
        dir = storageDirectoryFor(company, file);
    }
    return *dir;
}

void System::registerEntryPoint(const std::string& name, EntryPoint entry) {
    entryPoints()[name] = std::move(entry);
}

System::EntryPoint System::entryPoint(const std::string& name) {
    // A lookup with [] would add an empty entry for an unknown name.
    auto found = entryPoints().find(name);
    return found == entryPoints().end() ? EntryPoint() : found->second;
}

void System::setArguments(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Stops at argc or at the first null pointer, whichever comes first; a null argv gives an
    // empty list.
    for (int i = 0; i < argc && argv && argv[i]; ++i) args.emplace_back(argv[i]);
    setArguments(std::move(args));
}

void System::setArguments(std::vector<std::string> args) { processArguments() = std::move(args); }

const std::vector<std::string>& System::arguments() { return processArguments(); }

void System::parseArguments(WindowAttributes& attributes) {
    const std::vector<std::string>& args = arguments();
    if (args.empty()) return;
    const std::string name = metaOr("file", "program");
    // The title falls back to the "file" name, and that to "program".
    CommandLine::Program program{name, metaOr("name", name), metaOr("version", "")};
    const CommandLine::Result result = CommandLine::apply(args, attributes, program);
    // No exit code means the program goes on, with whatever apply() set in the attributes.
    if (!result.exitCode) return;
    std::fputs(result.out.c_str(), stdout);
    writeStderr(result.err);
    System::exit(*result.exitCode);
}

void System::exit(int code) {
    Application* app = Application::current();
    if (app) app->exit(code);
    // Inside the loop this returns to the caller, so code after a call to exit() can still run.
    if (app && app->inLoop()) return;
    std::fflush(nullptr);
    // std::exit does not unwind the stack: locals of the callers are not destroyed, while statics
    // are.
    std::exit(code);
}

} // namespace platform
