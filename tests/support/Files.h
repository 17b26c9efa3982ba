#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// Every byte of a file as it is on disk, read past the game's own readers;
// empty when it cannot be read.
std::string fileText(const std::filesystem::path& path);
std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path);

// The inode of what stands at path (following links); 0 when nothing does.
ino_t inodeOf(const std::filesystem::path& path);

} // namespace testing_support
