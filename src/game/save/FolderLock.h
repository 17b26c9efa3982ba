#pragma once

#include "platform/app/FatalError.h"

#include <memory>
#include <string>

namespace save {

// One game per save folder: an exclusive advisory lock (flock) on the file
// kFileName in the folder, held by an open descriptor for as long as the
// object lives. The kernel drops it when the process ends, however it ends,
// so a killed game leaves no stale lock. The file itself holds nothing and is
// never removed: removing it would let two copies lock two different files.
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
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    const std::string& folder() const { return folder_; }

    static constexpr const char* kFileName = "game.lock";

private:
    FolderLock(std::string folder, int fd) : folder_(std::move(folder)), fd_(fd) {}
    std::string folder_;
    int fd_ = -1;
};

} // namespace save
