#pragma once

#include <optional>
#include <string>

namespace platform {

enum class AssetType { BINARY, FONT, IMAGE, MUSIC, SOUND, TEXT };

// The manifest's names: "BINARY", "FONT", "IMAGE", "MUSIC", "SOUND", "TEXT".
std::optional<AssetType> assetTypeFromName(const std::string& name);
// Whether an asset of type `actual` answers a request for `requested`:
// BINARY asks for any asset, and sounds and music stand for each other.
bool assetTypeMatches(AssetType actual, AssetType requested);

} // namespace platform
