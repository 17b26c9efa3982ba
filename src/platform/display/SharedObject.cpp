/*
 * Builds the paths of save files and reaches the application through a replaceable set of
 * callbacks. The static helpers go through environment(), so a callback swapped there takes effect
 * from the next call.
 */
#include "platform/display/SharedObject.h"

#include "platform/app/Application.h"
#include "platform/app/System.h"
#include "platform/errors/Error.h"
#include "platform/util/FileSystem.h"

namespace platform {

namespace {

SharedObject::Environment appEnvironment() {
    SharedObject::Environment env;
    env.storageDirectory = [] {
        // The engine's saves lie outside the storage folder, two folders up
        // in the company's folder. An overridden folder (tests, scripted
        // play) keeps them inside it: it stands for the user's data folder,
        // so a save lands in <override>/<company>/<name>.sol.
        if (std::optional<std::string> dir = System::storageDirectoryOverride()) return *dir + "engine/storage/";
        return System::applicationStorageDirectory();
    };
    // The current application is looked up on each call, not captured, so this environment may be
    // built before one exists.
    env.meta = [](const std::string& key) -> std::optional<std::string> {
        Application* app = Application::current();
        return app ? app->meta().get(key) : std::nullopt;
    };
    env.addExitListener = [](std::function<void(int)> listener) {
        Application* app = Application::current();
        // Without an application the listener is dropped, and the caller learns it from the false
        // result.
        if (!app) return false;
        app->onExit.add(std::move(listener));
        return true;
    };
    return env;
}

} // namespace

SharedObject::Environment& SharedObject::environment() {
    static Environment env = appEnvironment();
    return env;
}

std::string SharedObject::storageDirectory() {
    const Environment& env = environment();
    // A path cannot be built without a folder, so this throws, while missing metadata is reported
    // as none.
    if (!env.storageDirectory) throw Error("No storage directory is available");
    return env.storageDirectory();
}

std::optional<std::string> SharedObject::meta(const std::string& key) {
    const Environment& env = environment();
    if (!env.meta) return std::nullopt;
    return env.meta(key);
}

std::string SharedObject::markFolders(const std::string& name) {
    std::string out;
    std::size_t start = 0;
    while (true) {
        // Each pass marks one folder part, and the text after the last slash is added unmarked.
        // Empty parts are marked too: "a//b" gives "#a/#/b".
        std::size_t slash = name.find('/', start);
        if (slash == std::string::npos) break;
        out += "#" + name.substr(start, slash - start) + "/";
        start = slash + 1;
    }
    return out + name.substr(start);
}

std::string SharedObject::platformPath(const std::string& localPath, const std::string& name) {
    // With storage folder "/s/", local path "p" and name "a/b" this gives "/s//p/#a/b.sol".
    return storageDirectory() + "/" + localPath + "/" + markFolders(name) + ".sol";
}

void SharedObject::mkdir(const std::string& path) { FileSystem::createDirectory(path); }

bool SharedObject::resolveClass(const std::string&) { return false; }

} // namespace platform
