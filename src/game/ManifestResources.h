#pragma once

#include "platform/app/AssetLibrary.h"
#include "platform/util/Json.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

// Where the game's assets come from: the fonts it registers at start and the
// asset libraries its preloader loads.
class ManifestResources {
public:
    ManifestResources() = delete;

    // Libraries already in memory, and names the preloader reads from
    // Assets::libraryPaths().
    static inline std::vector<platform::AssetLibraryPtr> preloadLibraries;
    static inline std::vector<std::string> preloadLibraryNames;
    // The folder under which "manifest/default.json" lies, ending with "/".
    static inline std::optional<std::string> rootPath;

    // Reads only config["rootPath"] (config may be null).
    static void init(const platform::Json::Value& config);

    // The font keys registered at start, in order: the game's font, then the
    // engine's two built-in fonts.
    static std::vector<std::string> fontKeys();
};

} // namespace game
