#include "game/save/FolderLock.h"

#include "platform/util/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace save {

FolderLock::InUse::InUse(const std::string& folder)
    : platform::EndingError("Quorlet Brindory is already running with the save folder " + folder +
                                ". Only one copy of the game can use a save folder at a time: close the other "
                                "copy, then start the game again.",
                            1) {}

std::unique_ptr<FolderLock> FolderLock::take(const std::string& folder) {
    platform::FileSystem::createDirectory(folder);
    const std::string path = folder + kFileName;
    // Not inherited by programs the game starts, and never through a link.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) throw platform::Error("Could not open the lock file " + path + " (" + std::strerror(errno) + ")");
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw platform::Error("Could not use the lock file " + path + " (it is no regular file)");
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR) continue;
        ::close(fd);
        if (error == EWOULDBLOCK) throw InUse(folder);
        throw platform::Error("Could not lock the lock file " + path + " (" + std::strerror(error) + ")");
    }
    return std::unique_ptr<FolderLock>(new FolderLock(folder, fd));
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace save
