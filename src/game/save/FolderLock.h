#pragma once

#include "platform/app/FatalError.h"
#include "platform/util/FileLock.h"

#include <memory>
#include <string>

namespace save {

// One game per save folder: the lock (platform::FileLock) of the file
// kFileName in the folder, for as long as the object lives. The file itself
// holds nothing and is never removed: removing it would let two copies lock
// two different files.
class FolderLock {
public:
    // Another copy holds the folder: ends the program with exit code 1.
    class InUse : public platform::EndingError {
    public:
        explicit InUse(const std::string& folder);
    };

    // Takes the lock of folder (ending with "/"), making the folder when it
    // is missing. Throws InUse when another holder has it, platform::Error
    // when the folder or the lock file can not be had (the game then runs
    // without it and says that nothing is kept).
    static std::unique_ptr<FolderLock> take(const std::string& folder);
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    const std::string& folder() const { return folder_; }

    static constexpr const char* kFileName = "game.lock";

private:
    FolderLock(std::string folder, std::unique_ptr<platform::FileLock> lock)
        : folder_(std::move(folder)), lock_(std::move(lock)) {}
    std::string folder_;
    std::unique_ptr<platform::FileLock> lock_;
};

} // namespace save
