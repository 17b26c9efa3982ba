#include "platform/util/FileSystem.h"

#include "platform/errors/Error.h"
#include "platform/util/FileInput.h"
#include "platform/util/FileOutput.h"
#include "platform/util/Path.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

// Closes a descriptor on every path out of a scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

bool renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // The file system has no no-replace rename: a hard link fails on an
    // existing target just as atomically.
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0) return true;
        ::unlink(to.c_str());
        return false;
    }
    if (errno != EPERM && errno != EXDEV) return false;
    // Folders can not be linked: check, then rename (racy, but never for files).
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) return false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

void syncFolder(const std::string& dir) {
    Descriptor fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

std::string atomicTempPattern(const std::string& path) {
    std::string dir = Path::directory(path);
    std::string prefix = dir.empty() ? std::string() : dir + "/";
    return prefix + "." + Path::fileName(path) + ".tmp-XXXXXX";
}

void writeAllTo(int fd, const std::uint8_t* data, std::size_t size, const std::string& path) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw Error("file_write: " + path + " (" + std::strerror(errno) + ")");
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// The temporary file starts private; give it the mode the target has, or the
// usual mode of a new file.
void keepModeOf(const std::string& path, int fd) {
    struct stat st {};
    mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);
}

} // namespace

bool FileSystem::exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool FileSystem::isDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::vector<std::string> FileSystem::readDirectory(const std::string& path) {
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec) throw Error("Could not read directory:" + path);
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    if (ec) throw Error("Could not read directory:" + path);
    std::sort(names.begin(), names.end());
    return names;
}

void FileSystem::createDirectory(const std::string& path) {
    if (path.empty()) return;
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories reports an existing folder inconsistently; what counts
    // is that the folder is there afterwards.
    if (!fs::is_directory(path, ec)) throw Error("Could not create directory:" + path);
}

void FileSystem::rename(const std::string& from, const std::string& to) {
    if (!renameNoReplace(from, to)) throw Error("Could not rename");
}

void FileSystem::deleteFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) {
        throw Error("Could not delete file:" + path + " (" + std::strerror(errno) + ")");
    }
}

FileSystem::Bytes FileSystem::readBytes(const std::string& path) {
    FileInput input(path);
    return input.readAll();
}

std::string FileSystem::readText(const std::string& path) {
    Bytes bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void FileSystem::writeBytes(const std::string& path, const Bytes& bytes) {
    FileOutput output(path);
    output.write(bytes);
    output.close();
}

void FileSystem::writeText(const std::string& path, const std::string& text) {
    writeBytes(path, Bytes(text.begin(), text.end()));
}

void FileSystem::writeBytesAtomic(const std::string& path, const Bytes& bytes, const FailurePoint& hook) {
    std::string temp = atomicTempPattern(path);
    Descriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) throw Error("file_open: " + temp + " (" + std::strerror(errno) + ")");
    try {
        keepModeOf(path, fd.get());
        writeAllTo(fd.get(), bytes.data(), bytes.size(), temp);
        if (hook) hook("written");
        if (::fsync(fd.get()) != 0) throw Error("file_write: " + temp + " (" + std::strerror(errno) + ")");
        if (hook) hook("synced");
        if (::close(fd.release()) != 0) throw Error("file_write: " + temp + " (" + std::strerror(errno) + ")");
        if (hook) hook("before-rename");
        if (std::rename(temp.c_str(), path.c_str()) != 0) {
            throw Error("Could not replace " + path + " (" + std::strerror(errno) + ")");
        }
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    syncFolder(Path::directory(path));
}

void FileSystem::writeTextAtomic(const std::string& path, const std::string& text, const FailurePoint& hook) {
    writeBytesAtomic(path, Bytes(text.begin(), text.end()), hook);
}

} // namespace platform
