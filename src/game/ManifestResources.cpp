#include "game/ManifestResources.h"

#include "game/AssetKeys.h"
#include "kite/system/KtAssets.h"
#include "platform/app/Assets.h"
#include "platform/app/System.h"
#include "platform/errors/Error.h"
#include "platform/text/Font.h"
#include "platform/util/Log.h"

#include <cstdio>

namespace game {

namespace {

// The fonts are files named by the manifest, so they are registered from it
// before the library itself is loaded: the preloader's caption needs its font
// in the first frame. A manifest that cannot be read registers nothing here;
// the preloader then fails on it with the manifest's own error.
void registerFonts(const std::string& manifestPath) {
    platform::AssetLibraryPtr library;
    try {
        library = platform::AssetLibrary::fromManifestFile(manifestPath);
    } catch (const platform::Error&) {
        return;
    }
    for (const std::string& key : ManifestResources::fontKeys()) {
        if (platform::Font::findByAssetId(key)) continue;
        if (!library->exists(key, platform::AssetType::FONT)) {
            platform::log("Assets", "there is no FONT asset with id \"" + key + "\"");
            continue;
        }
        platform::Font::registerFont(library->getPath(key), key);
    }
}

} // namespace

std::vector<std::string> ManifestResources::fontKeys() {
    return {AssetKeys::FONT, kite::KtAssets::FONT_DEFAULT, kite::KtAssets::FONT_DEBUGGER};
}

void ManifestResources::init(const platform::Json::Value& config) {
    preloadLibraries.clear();
    preloadLibraryNames.clear();
    rootPath.reset();
    if (config.is_object() && config.contains("rootPath") && !config["rootPath"].is_null()) {
        const platform::Json::Value& value = config["rootPath"];
        std::string path = value.is_string() ? value.get<std::string>() : value.dump();
        if (path.empty() || path.back() != '/') path += '/';
        rootPath = path;
    }
    if (!rootPath) rootPath = platform::System::applicationDirectory();

    const std::string manifestPath = *rootPath + "manifest/default.json";
    registerFonts(manifestPath);
    platform::Assets::libraryPaths()["default"] = manifestPath;
    if (platform::AssetLibraryPtr library = platform::Assets::getLibrary("default"))
        preloadLibraries.push_back(library);
    else
        preloadLibraryNames.push_back("default");
}

} // namespace game
