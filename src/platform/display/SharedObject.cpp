#include "platform/display/SharedObject.h"

#include "platform/errors/Error.h"
#include "platform/util/FileSystem.h"

namespace platform {

SharedObject::Environment& SharedObject::environment() {
    static Environment env;
    return env;
}

std::string SharedObject::storageDirectory() {
    const Environment& env = environment();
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
        std::size_t slash = name.find('/', start);
        if (slash == std::string::npos) break;
        out += "#" + name.substr(start, slash - start) + "/";
        start = slash + 1;
    }
    return out + name.substr(start);
}

std::string SharedObject::platformPath(const std::string& localPath, const std::string& name) {
    return storageDirectory() + "/" + localPath + "/" + markFolders(name) + ".sol";
}

void SharedObject::mkdir(const std::string& path) { FileSystem::createDirectory(path); }

bool SharedObject::resolveClass(const std::string&) { return false; }

} // namespace platform
