/*
 * Builds a temporary tree with a copied manifest and one symbolic link per shipped asset.
 */
#include "support/AssetCopy.h"

#include "platform/app/System.h"
#include "support/Files.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace testing_support {

AssetCopy::AssetCopy() {
    const fs::path shipped = platform::System::applicationDirectory();
    fs::create_directories(root_ / "manifest");
    fs::copy_file(shipped / "manifest/default.json", root_ / "manifest/default.json");
    for (const auto& entry : fs::recursive_directory_iterator(fs::canonical(shipped / "assets"))) {
        if (!entry.is_regular_file()) continue;
        const fs::path to = root_ / "assets" / fs::relative(entry.path(), fs::canonical(shipped / "assets"));
        fs::create_directories(to.parent_path());
        // To swap an asset, replace the link itself: writing through it would change the shipped
        // file.
        fs::create_symlink(entry.path(), to);
    }
}

std::string AssetCopy::path(const std::string& key) const { return (root_ / key).string(); }

// Reads the link's target, so it throws once a regular file has taken the link's place.
std::string AssetCopy::bytes(const std::string& key) const { return fileText(fs::read_symlink(path(key))); }

} // namespace testing_support
