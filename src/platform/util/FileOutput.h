#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A byte stream written to a file (created or truncated). Closing flushes and
// reports a failed write; the destructor closes quietly.
class FileOutput {
public:
    explicit FileOutput(const std::string& path);
    // A new file with a unique name made from pattern, whose last six
    // characters are "XXXXXX"; path() gives the name chosen.
    static FileOutput createUnique(const std::string& pattern);
    ~FileOutput();
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;
    FileOutput(FileOutput&& other) noexcept;
    FileOutput& operator=(FileOutput&&) = delete;

    void write(const std::uint8_t* data, std::size_t size);
    void write(const std::vector<std::uint8_t>& bytes);
    // Waits until the written bytes are on the disk.
    void sync();
    void setMode(unsigned mode);
    void close();
    const std::string& path() const { return path_; }

private:
    FileOutput(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    std::string path_;
    int fd_ = -1;
};

} // namespace platform
