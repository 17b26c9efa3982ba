/*
 * Gives tests a place in the build folder for the files they leave behind, and reads PNG files
 * back as bitmaps.
 */
#include "support/Artefacts.h"

#include "support/Files.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace testing_support {

std::filesystem::path artefactPath(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(QB_BINARY_DIR) / "bin" / "artefacts";
    std::filesystem::create_directories(dir);
    return dir / name;
}

platform::BitmapDataPtr readPngFile(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = fileBytes(path);
    // No bytes gives null at once, without asking the decoder.
    return bytes.empty() ? nullptr : platform::BitmapData::decodePng(bytes);
}

} // namespace testing_support
