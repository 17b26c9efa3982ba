#pragma once

#include "platform/app/FatalError.h"
#include "platform/util/FileLock.h"

#include <memory>
#include <optional>
#include <string>

namespace save {

// One game per save folder: the lock (platform::FileLock) of the folder
// itself, held by its own descriptor for as long as the object lives. No
// file in the folder takes part, so nothing done there (a "game.lock" of an
// earlier version removed, or a folder, pipe or link put in its place) lets
// a second copy in.
class FolderLock {
public:
    // Another copy holds the folder: ends the program with exit code 1.
    class InUse : public platform::EndingError {
    public:
        explicit InUse(const std::string& folder);
    };

    // Takes the lock of folder (ending with "/"), making the folder when it
    // is missing. Throws InUse when another holder has it, platform::Error
    // when the folder can not be made, opened or locked (the game then runs
    // keeping nothing, and says so).
    static std::unique_ptr<FolderLock> take(const std::string& folder);
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    const std::string& folder() const { return folder_; }
    // None while the folder's path still names the folder locked; otherwise
    // how it does not (moved away, or another put in its place). The game
    // writes by path, so from then on its writes would land in a folder that
    // is not its own, perhaps another copy's.
    std::optional<std::string> moved() const { return lock_->notAt(folder_); }

private:
    FolderLock(std::string folder, std::unique_ptr<platform::FileLock> lock)
        : folder_(std::move(folder)), lock_(std::move(lock)) {}
    std::string folder_;
    std::unique_ptr<platform::FileLock> lock_;
};

} // namespace save
