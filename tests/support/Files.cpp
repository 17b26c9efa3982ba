/*
 * Reads whole files in binary mode and looks up inodes for tests.
 */
#include "support/Files.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace testing_support {

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open yields an iterator equal to the end one, hence an empty result
    // without a separate check.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ino_t inodeOf(const std::filesystem::path& path) {
    struct stat s {};
    return ::stat(path.c_str(), &s) == 0 ? s.st_ino : 0;
}

} // namespace testing_support
