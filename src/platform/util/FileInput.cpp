/*
 * Reads a file through a POSIX descriptor that the object owns, throwing an Error with the path
 * when opening or reading fails. The constructor opens and checks the file, read fills a caller's
 * buffer, and readAll repeats read up to the end under a size limit. Both continue from the
 * descriptor's current position, and both throw after close.
 */
#include "platform/util/FileInput.h"

#include "platform/util/FileSystem.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
std::string sizeOver(const std::string& size, std::uint64_t maxBytes) {
    return size + " bytes, more than the " + std::to_string(maxBytes) + " it may have";
}
} // namespace

FileTooLarge::FileTooLarge(const std::string& path, const std::string& size, std::uint64_t maxBytes)
    : Error("file_read: " + path + " (" + sizeOver(size, maxBytes) + "; it is not read)"),
      reason_("it is " + sizeOver(size, maxBytes)) {}

FileInput::FileInput(const std::string& path) : path_(path) {
    // Without O_NONBLOCK the open of a named pipe waits for a writer that may
    // never come; only a regular file is read (in blocking mode), never a
    // pipe, socket or device.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) throw Error("file_open: " + path + systemReason());
    struct stat st {};
    // Examines the open descriptor, not the path, so the file checked is the one later read.
    const bool examined = ::fstat(fd_, &st) == 0;
    // A folder opens, and its read fails as before.
    if (!examined || (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))) {
        std::string kind = examined ? FileSystem::kindOfMode(st.st_mode) : "not to be examined";
        // A constructor that throws gets no destructor call, so the descriptor is closed by hand.
        close();
        throw Error("file_open: " + path + " (not a regular file: " + kind + ")");
    }
    int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        // Taken before close, which may overwrite errno.
        std::string why = systemReason();
        close();
        throw Error("file_open: " + path + why);
    }
}

FileInput::~FileInput() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t FileInput::read(std::uint8_t* data, std::size_t size) {
    if (fd_ < 0) throw Error("file_read: " + path_ + " (closed)");
    std::size_t total = 0;
    while (total < size) {
        ssize_t n = ::read(fd_, data + total, size - total);
        // A signal interrupted the call before any byte arrived, so it is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw Error("file_read: " + path_ + systemReason());
        if (n == 0) break;
        total += static_cast<std::size_t>(n);
    }
    // Less than size means the end of the file was reached; 0 ends readAll's loop.
    return total;
}

std::vector<std::uint8_t> FileInput::readAll(std::uint64_t maxBytes) {
    if (fd_ < 0) throw Error("file_read: " + path_ + " (closed)");
    auto tooLarge = [&](const std::string& size) { return FileTooLarge(path_, size, maxBytes); };
    struct stat st {};
    // Refuses early, before any data is read; a file of exactly maxBytes is accepted.
    if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > maxBytes)
        throw tooLarge(std::to_string(st.st_size));
    std::vector<std::uint8_t> out;
    std::uint8_t buffer[65536];
    while (std::size_t n = read(buffer, sizeof buffer)) {
        out.insert(out.end(), buffer, buffer + n);
        // Checked again per chunk, since the file may grow after fstat.
        if (out.size() > maxBytes) throw tooLarge("over " + std::to_string(maxBytes));
    }
    return out;
}

void FileInput::close() {
    if (fd_ >= 0) ::close(fd_);
    // Keeps the destructor from closing the same number twice.
    fd_ = -1;
}

} // namespace platform
