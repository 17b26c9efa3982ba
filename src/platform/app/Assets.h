#pragma once

#include "platform/app/AssetCache.h"
#include "platform/app/AssetLibrary.h"
#include "platform/events/EventDispatcher.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Font;
class Sound;

// The registry of asset libraries. An id "name:rest" looks in the library
// `name` when one is registered under it; any other id looks in "default".
// A missing asset gives null and, the first time in the run, one line in the
// platform log, never an exception.
class Assets {
public:
    // Where loadLibrary(name) reads each library's manifest.
    static std::map<std::string, std::string>& libraryPaths();

    // The registered library, or null.
    static AssetLibraryPtr getLibrary(const std::string& name);
    // Reads the manifest at libraryPaths()[name] and registers the library.
    // Throws platform::Error when the name has no path or the manifest is
    // missing or malformed.
    static AssetLibraryPtr loadLibrary(const std::string& name);
    // Registers (or replaces) a library; replacing one sends "change".
    static void registerLibrary(const std::string& name, AssetLibraryPtr library);
    // Drops the library and its cached assets, then sends "change".
    static void unloadLibrary(const std::string& name);
    static bool hasLibrary(const std::string& name) { return getLibrary(name) != nullptr; }

    static bool exists(const std::string& id, std::optional<AssetType> type = std::nullopt);
    static std::string getPath(const std::string& id);
    static std::vector<std::string> list(std::optional<AssetType> type = std::nullopt);
    static BitmapDataPtr getBitmapData(const std::string& id, bool useCache = true);
    static std::optional<std::string> getText(const std::string& id);
    static std::optional<std::vector<std::uint8_t>> getBytes(const std::string& id);
    // A SOUND is decoded once, MUSIC is streamed while it plays; null when the
    // id is no sound or does not decode. Defined in media/AssetsSound.cpp.
    static std::shared_ptr<Sound> getSound(const std::string& id, bool useCache = true);
    // Registers the FONT asset's file (once) and gives the font; null when the
    // id is no font or the file is not one. Defined in text/AssetsFont.cpp.
    static std::shared_ptr<Font> getFont(const std::string& id, bool useCache = true);

    static AssetCache& cache();

    // The registry's own events ("change" when a library's content changed).
    static EventDispatcher& dispatcher();
    static ListenerId addEventListener(const std::string& type, EventListener listener, bool useCapture = false,
                                       int priority = 0, bool useWeakReference = false);
    static void removeEventListener(const std::string& type, ListenerId id, bool useCapture = false);

    // Finds the library and the id inside it; null library when none holds it.
    // Used by the getters of other kinds (sounds, fonts).
    static AssetLibraryPtr resolve(const std::string& id, std::string& localId);
    // Writes the one line a failed lookup gives.
    static void reportMissing(const std::string& id, const char* what);
    // A line about an asset that is missing or broken: said once per run
    // (until reset), however often the asset is asked for. Any thread.
    static void report(std::string_view area, const std::string& text);

    // Forgets every library, path, cached asset, listener and line said: a new
    // run (tests, the harness).
    static void reset();
};

} // namespace platform
