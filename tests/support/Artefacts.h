#pragma once

#include "platform/display/BitmapData.h"

#include <filesystem>
#include <string>

namespace testing_support {

// Where a test keeps a frame it captured, to be looked at after the run:
// <build>/bin/artefacts/<name>. The folder is made when missing; each test
// uses names of its own.
std::filesystem::path artefactPath(const std::string& name);

// The PNG file decoded; null when it is missing or no PNG.
platform::BitmapDataPtr readPngFile(const std::filesystem::path& path);

} // namespace testing_support
