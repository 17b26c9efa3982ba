#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {

// An exclusive advisory lock (flock) on a folder, held by the folder's own
// open descriptor for as long as the object lives. Nothing done inside the
// folder (a file removed, renamed or put in the place of another) touches
// it, and every spelling of the folder (links, "..", bind mounts) names the
// one lock. The kernel drops it when the process ends, however it ends, so a
// killed holder leaves no stale lock.
class FileLock {
public:
    // Opens the folder at path (following links) and takes its lock without
    // waiting. Null when another holder has it; throws platform::Error, with
    // the system's reason, when the folder can not be opened or locked, or
    // when path names another folder once the lock is taken.
    static std::unique_ptr<FileLock> tryTakeFolder(const std::string& path);
    ~FileLock();

    // None while path (following links) names the folder this lock holds, by
    // its device and inode; otherwise how it does not: the folder was moved
    // away, or another one (a copy, say) put in its place. The lock stays
    // with the folder it was taken on wherever that goes, so a game that
    // writes by path must stop once this says anything.
    std::optional<std::string> notAt(const std::string& path) const;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace platform
