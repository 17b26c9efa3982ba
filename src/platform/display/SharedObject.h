#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

// A locally stored object of the display platform: a name, the folder below
// the storage area it lives in, and the operations that place its ".sol" file.
// The record itself is kept by the subclass (the engine keeps its own dynamic
// record type), so this base knows nothing about the content.
//
// Where the storage area is, what the application metadata holds and how the
// exit listener is registered come from the environment below; the app
// platform fills it in, tests replace it.
class SharedObject {
public:
    struct Environment {
        // The per-user storage folder, ending with a separator.
        std::function<std::string()> storageDirectory;
        // An application metadata entry ("company", "file"), or none.
        std::function<std::optional<std::string>(const std::string& key)> meta;
        // Registers a listener of the application's exit; false when there is
        // no current application.
        std::function<bool(std::function<void(int)>)> addExitListener;
    };

    virtual ~SharedObject() = default;

    // Empties the record and deletes the file; false when the file could not
    // be deleted.
    virtual bool clear() = 0;
    // 0 when written (or nothing to write), 1 when the write failed.
    // minDiskSpace is ignored: the file is written whatever space is left.
    virtual int flush(int minDiskSpace = 0) = 0;

    const std::string& localPath() const { return localPath_; }
    const std::string& name() const { return name_; }

    // The platform's own place for a save: storage folder, "/", local path,
    // "/", the name with "#" before each folder part, ".sol". Not normalised.
    static std::string platformPath(const std::string& localPath, const std::string& name);
    // Creates a folder with any missing parents.
    static void mkdir(const std::string& path);
    // No stored class names are known to this platform. Nothing asks yet:
    // the engine's save reader refuses a class in a file before it would.
    static bool resolveClass(const std::string& className);

    static Environment& environment();
    static std::string storageDirectory();
    static std::optional<std::string> meta(const std::string& key);

    // "a/b/c" -> "#a/#b/c"; a name without "/" stays as it is.
    static std::string markFolders(const std::string& name);

protected:
    std::string localPath_;
    std::string name_;
};

} // namespace platform
