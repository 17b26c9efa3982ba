#pragma once

#include "platform/app/AssetType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One library's list of assets, as stored in manifest/<name>.json:
//
//   {"name": "default", "rootPath": "",
//    "assets": [{"id": "assets/images/a.png", "path": "assets/images/a.png", "type": "IMAGE"}]}
//
// "rootPath" (optional, default "") is where the asset paths start: an
// absolute folder, or one relative to the folder that holds the manifest's
// folder (for bin/manifest/default.json that is bin/, the program's folder).
class AssetManifest {
public:
    struct Entry {
        std::string id;
        std::string path;
        AssetType type;
    };

    std::string name;
    std::string rootPath;
    std::vector<Entry> assets;

    // Throws platform::Error naming `origin` when the text is not such a manifest.
    static AssetManifest parse(const std::string& text, const std::string& origin);
    // Reads and parses the file; throws platform::Error when it cannot.
    static AssetManifest fromFile(const std::string& path);
    // The largest file read as a manifest. The game's is about 10 KB for
    // some 80 assets; 4 MiB lists tens of thousands, and whatever larger
    // lies in a manifest's place is none, and is not read.
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t(4) << 20;
};

} // namespace platform
