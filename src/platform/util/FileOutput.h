#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A byte stream written to a file (created or truncated). Closing flushes and
// reports a failed write; the destructor closes quietly.
class FileOutput {
public:
    explicit FileOutput(const std::string& path);
    ~FileOutput();
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

    void write(const std::uint8_t* data, std::size_t size);
    void write(const std::vector<std::uint8_t>& bytes);
    void close();
    const std::string& path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
};

} // namespace platform
