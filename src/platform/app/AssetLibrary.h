#pragma once

#include "platform/app/AssetManifest.h"
#include "platform/display/BitmapData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class AssetLibrary;
using AssetLibraryPtr = std::shared_ptr<AssetLibrary>;

// The largest file read as an asset (picture, sound, font or text): a larger
// one is refused by its size before a byte is read, with a line naming it.
// The game's largest asset is under 1 MB; 64 MiB holds a 4096 x 4096 picture
// stored with no compression at all, or an hour of music, and whatever lies
// in an asset's place beyond that (a huge or sparse file) is no asset of this
// game and must not cost its memory.
inline constexpr std::uint64_t kMaxAssetFileBytes = std::uint64_t(64) << 20;

// The assets of one manifest: ids mapped to files and types. It reads and
// decodes on request and caches nothing (Assets keeps the cache).
class AssetLibrary {
public:
    // rootDir is where the asset paths start; it gets a trailing "/".
    AssetLibrary(const AssetManifest& manifest, std::string rootDir);

    // Reads manifest/<name>.json; throws platform::Error when it is missing
    // or malformed. A relative rootPath starts at the manifest folder's parent.
    static AssetLibraryPtr fromManifestFile(const std::string& manifestPath);

    const std::string& name() const { return name_; }
    const std::string& rootDir() const { return rootDir_; }

    bool exists(const std::string& id, std::optional<AssetType> type = std::nullopt) const;
    std::optional<AssetType> typeOf(const std::string& id) const;
    // The file of the asset; empty when the id is unknown.
    std::string getPath(const std::string& id) const;
    // Ids in manifest order, of one type when given (matched as exists does).
    std::vector<std::string> list(std::optional<AssetType> type = std::nullopt) const;

    // Null when the id is unknown or the file cannot be read: missing, no
    // regular file (a named pipe, socket or device is never opened to wait
    // for data) or larger than kMaxAssetFileBytes. The reason goes to the platform log, once per run
    // (Assets::report).
    std::optional<std::vector<std::uint8_t>> getBytes(const std::string& id) const;
    std::optional<std::string> getText(const std::string& id) const;
    // Null unless the id is an IMAGE whose file decodes as a PNG.
    BitmapDataPtr getBitmapData(const std::string& id) const;

private:
    struct Item {
        std::string path;
        AssetType type;
    };
    std::string name_;
    std::string rootDir_;
    std::vector<std::string> order_;
    std::map<std::string, Item> items_;
    const Item* find(const std::string& id) const;
};

} // namespace platform
