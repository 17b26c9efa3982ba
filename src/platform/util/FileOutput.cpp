/*
 * Writes bytes to a file through one owned descriptor, with -1 standing for none, as after close
 * or a move. In that state write and sync throw, while setMode and a second close do nothing. A
 * caller that needs the bytes on disk calls sync before close, and calls close itself to learn of
 * a late error.
 */
#include "platform/util/FileOutput.h"

#include "platform/errors/Error.h"

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

FileOutput::FileOutput(const std::string& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) throw Error("file_open: " + path + systemReason());
}

FileOutput FileOutput::createUnique(const std::string& pattern) {
    std::string path = pattern;
    // mkostemp puts the chosen letters into path itself, hence the copy of pattern.
    int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) throw Error("file_open: " + pattern + systemReason());
    return FileOutput(std::move(path), fd);
}

FileOutput::FileOutput(FileOutput&& other) noexcept : path_(std::move(other.path_)), fd_(other.fd_) {
    other.fd_ = -1;
}

FileOutput::~FileOutput() {
    if (fd_ >= 0) ::close(fd_);
}

void FileOutput::write(const std::uint8_t* data, std::size_t size) {
    if (fd_ < 0) throw Error("file_write: " + path_ + " (closed)");
    // The system may take fewer bytes than asked: 4 of 10 moves data on by 4 and leaves size at 6.
    while (size > 0) {
        ssize_t n = ::write(fd_, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw Error("file_write: " + path_ + systemReason());
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void FileOutput::write(const std::vector<std::uint8_t>& bytes) { write(bytes.data(), bytes.size()); }

void FileOutput::sync() {
    if (fd_ < 0) throw Error("file_write: " + path_ + " (closed)");
    if (::fsync(fd_) != 0) throw Error("file_write: " + path_ + systemReason());
}

void FileOutput::setMode(unsigned mode) {
    if (fd_ >= 0) ::fchmod(fd_, static_cast<mode_t>(mode));
}

void FileOutput::close() {
    if (fd_ < 0) return;
    int fd = fd_;
    // Cleared first, so the destructor does not close the same number again when this throws.
    fd_ = -1;
    if (::close(fd) != 0) throw Error("file_write: " + path_ + systemReason());
}

} // namespace platform
