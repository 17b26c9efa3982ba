#include "platform/util/FileLock.h"

#include "platform/errors/Error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::unique_ptr<FileLock> FileLock::tryTake(const std::string& path) {
    // Not inherited by programs the game starts, and never through a link.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) throw Error("Could not open the lock file " + path + " (" + std::strerror(errno) + ")");
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw Error("Could not use the lock file " + path + " (it is no regular file)");
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR) continue;
        ::close(fd);
        if (error == EWOULDBLOCK) return nullptr;
        throw Error("Could not lock the lock file " + path + " (" + std::strerror(error) + ")");
    }
    return std::unique_ptr<FileLock>(new FileLock(fd));
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace platform
