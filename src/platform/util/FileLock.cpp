/*
 * Takes an exclusive flock on a folder's own descriptor without waiting, and can tell later
 * whether a path still leads to that folder. Taking it runs in a fixed order: open, lock, then
 * compare device and inode, starting over when the path changed in between. Holders repeat that
 * comparison through notAt, and destroying the object closes the descriptor.
 */
#include "platform/util/FileLock.h"

#include "platform/errors/Error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool namesTheSameFolder(int fd, const std::string& path) {
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

} // namespace

std::unique_ptr<FileLock> FileLock::tryTakeFolder(const std::string& path) {
    constexpr int kTries = 3;
    for (int tries = 1;; ++tries) {
        // Not inherited by programs the game starts.
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) throw Error("Could not open the folder " + path + systemReason());
        // The object owns the descriptor before the lock is tried, so the null return, the throws
        // and a further round all close it.
        std::unique_ptr<FileLock> lock(new FileLock(fd));
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EINTR) continue;
            if (error == EWOULDBLOCK) return nullptr;
            throw Error("Could not lock the folder " + path + systemReason(error));
        }
        // A folder put in its place between the open and the lock is the
        // one another copy finds at path: that one is locked instead.
        if (namesTheSameFolder(fd, path)) return lock;
        // The first two mismatches open path afresh; the third gives up, so a folder that keeps
        // being replaced can not hold the caller here.
        if (tries == kTries) throw Error("Could not lock the folder " + path + " (it is replaced as it is locked)");
    }
}

std::optional<std::string> FileLock::notAt(const std::string& path) const {
    struct stat held {}, named {};
    if (::fstat(fd_, &held) != 0) return "the locked folder can not be looked at" + systemReason(errno);
    if (::stat(path.c_str(), &named) != 0) {
        const int error = errno;
        if (error == ENOENT) return std::string("it is no longer there");
        if (error == ENOTDIR) return std::string("something that is no folder is in its place");
        return "it can not be looked up" + systemReason(error);
    }
    // An inode number is unique only within its device, so both must match.
    if (held.st_dev != named.st_dev || held.st_ino != named.st_ino)
        return std::string(S_ISDIR(named.st_mode) ? "another folder is in its place"
                                                  : "something that is no folder is in its place");
    return std::nullopt;
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace platform
