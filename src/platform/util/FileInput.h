#pragma once

#include "platform/errors/Error.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A file larger than its reader lets it be (FileInput::readAll): what()
// names it, reason() says it without the name, for a line that names the
// file in its own words.
class FileTooLarge : public Error {
public:
    FileTooLarge(const std::string& path, const std::string& size, std::uint64_t maxBytes);
    // "it is <size> bytes, more than the <maxBytes> it may have"
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

// A byte stream read from a regular file: a named pipe, socket or device is
// refused when it is opened, and the open never waits.
class FileInput {
public:
    explicit FileInput(const std::string& path);
    ~FileInput();
    FileInput(const FileInput&) = delete;
    FileInput& operator=(const FileInput&) = delete;

    // Up to size bytes; fewer only at the end of the file.
    std::size_t read(std::uint8_t* data, std::size_t size);
    // Every byte from the current position to the end. A file of more than
    // maxBytes raises FileTooLarge naming it: by its size (fstat) before any
    // byte is read, or as it grows while it is read.
    std::vector<std::uint8_t> readAll(std::uint64_t maxBytes = UINT64_MAX);
    void close();
    const std::string& path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
};

} // namespace platform
