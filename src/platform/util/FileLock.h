#pragma once

#include <memory>
#include <string>

namespace platform {

// An exclusive advisory lock (flock) on a file, held by an open descriptor
// for as long as the object lives. The kernel drops it when the process
// ends, however it ends, so a killed holder leaves no stale lock.
class FileLock {
public:
    // Opens the file (making it when missing, never through a link) and takes
    // its lock without waiting. Null when another holder has it; throws
    // platform::Error, with the system's reason, when the file can not be had
    // or is no regular file.
    static std::unique_ptr<FileLock> tryTake(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace platform
