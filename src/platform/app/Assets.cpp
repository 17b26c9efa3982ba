/*
 * Serves asset requests from one process-wide registry of manifest paths, libraries, cache and
 * event dispatcher. A lookup passes through resolve, which picks the library and the id within it,
 * and the library then does the reading. Bitmaps are cached here under the full id as asked. When
 * a library is replaced or unloaded, its cached assets are dropped before the change event goes
 * out.
 */
#include "platform/app/Assets.h"
#include "platform/util/Log.h"
#include "platform/util/SaidOnce.h"

#include "platform/errors/Error.h"

#include <cstdio>
#include <memory>

namespace platform {

namespace {

struct AssetRegistry {
    std::map<std::string, std::string> paths;
    std::map<std::string, AssetLibraryPtr> libraries;
    AssetCache cache;
    // Held by pointer so that reset can swap in a new dispatcher and so drop every listener;
    // references to the old one end there.
    std::unique_ptr<EventDispatcher> events = std::make_unique<EventDispatcher>();
};

AssetRegistry& assetRegistry() {
    // Built on first use, so it is ready even for calls made during static initialization.
    static AssetRegistry r;
    return r;
}

// The scope of the lines said about assets.
constexpr std::string_view kAssetLines = "assets";

// Drops the cached assets that came from the library.
void forgetCached(const std::string& name) {
    AssetRegistry& r = assetRegistry();
    r.cache.clearIf([&](const std::string& id) {
        // Cache keys carry a library name only if the caller wrote one, so ownership is worked out
        // as resolve does. With "ui" registered and "x" not, dropping "default" removes "a.png",
        // "default:a.png" and "x:a.png" but keeps "ui:a.png".
        const auto colon = id.find(':');
        const bool other = colon != std::string::npos && r.libraries.count(id.substr(0, colon)) != 0 &&
                           id.substr(0, colon) != "default";
        return name == "default" ? !other : id.rfind(name + ":", 0) == 0;
    });
}

void sendChange() {
    Event change(Event::CHANGE);
    assetRegistry().events->dispatchEvent(change);
}

} // namespace

std::map<std::string, std::string>& Assets::libraryPaths() { return assetRegistry().paths; }

AssetLibraryPtr Assets::getLibrary(const std::string& name) {
    auto& libs = assetRegistry().libraries;
    auto it = libs.find(name);
    return it == libs.end() ? nullptr : it->second;
}

AssetLibraryPtr Assets::loadLibrary(const std::string& name) {
    auto& paths = assetRegistry().paths;
    auto it = paths.find(name);
    if (it == paths.end()) throw Error("There is no asset library named \"" + name + "\"");
    // The manifest is read before anything is registered, so a throw leaves a library already
    // under this name in place. The key is the name asked for, not the one in the manifest.
    AssetLibraryPtr lib = AssetLibrary::fromManifestFile(it->second);
    registerLibrary(name, lib);
    return lib;
}

void Assets::registerLibrary(const std::string& name, AssetLibraryPtr library) {
    if (!library) return;
    auto& libs = assetRegistry().libraries;
    const bool replaced = libs.count(name) != 0;
    libs[name] = std::move(library);
    // By now the new library is in place, so a listener that asks again on the change event is
    // answered by it. A first registration sends no event.
    if (replaced) {
        forgetCached(name);
        sendChange();
    }
}

void Assets::unloadLibrary(const std::string& name) {
    if (assetRegistry().libraries.count(name) == 0) return;
    forgetCached(name);
    assetRegistry().libraries.erase(name);
    sendChange();
}

AssetLibraryPtr Assets::resolve(const std::string& id, std::string& localId) {
    const auto colon = id.find(':');
    // Only the first colon splits: with "ui" registered, "ui:a:b" becomes "a:b" in "ui". An
    // unregistered prefix stays part of the id, so "x:a.png" is looked up whole in "default". The
    // result says only which library to ask, so callers still check that the id exists.
    if (colon != std::string::npos) {
        if (AssetLibraryPtr lib = getLibrary(id.substr(0, colon))) {
            localId = id.substr(colon + 1);
            return lib;
        }
    }
    localId = id;
    return getLibrary("default");
}

void Assets::reportMissing(const std::string& id, const char* what) {
    report("Assets", std::string("there is no ") + what + " asset with id \"" + id + "\"");
}

void Assets::report(std::string_view area, const std::string& text) {
    // The area is part of the key, so the same text under two areas is logged once for each.
    if (said_once::first(kAssetLines, std::string(area) + ": " + text)) log(area, text);
}

bool Assets::exists(const std::string& id, std::optional<AssetType> type) {
    std::string local;
    AssetLibraryPtr lib = resolve(id, local);
    return lib && lib->exists(local, type);
}

std::string Assets::getPath(const std::string& id) {
    std::string local;
    AssetLibraryPtr lib = resolve(id, local);
    std::string path = lib ? lib->getPath(local) : std::string();
    // An empty path covers both cases: no library to ask, and an id the library does not list.
    if (path.empty()) reportMissing(id, "such");
    return path;
}

std::vector<std::string> Assets::list(std::optional<AssetType> type) {
    std::vector<std::string> out;
    // Libraries come in name order, and ids within each in manifest order. The prefix makes each
    // id usable in a lookup: "a.png" in "ui" is listed as "ui:a.png".
    for (const auto& [name, lib] : assetRegistry().libraries)
        for (const auto& id : lib->list(type)) out.push_back(name == "default" ? id : name + ":" + id);
    return out;
}

BitmapDataPtr Assets::getBitmapData(const std::string& id, bool useCache) {
    AssetCache& c = assetRegistry().cache;
    // A hit returns before the library is consulted. The key is the id as written, so "a.png" and
    // "default:a.png" are cached separately.
    if (useCache)
        if (BitmapDataPtr cached = c.getBitmapData(id)) return cached;
    std::string local;
    AssetLibraryPtr lib = resolve(id, local);
    if (!lib || !lib->exists(local, AssetType::IMAGE)) {
        reportMissing(id, "IMAGE");
        return nullptr;
    }
    BitmapDataPtr bmp = lib->getBitmapData(local);
    // Failures are not cached, so a broken picture is read again on each request, though its line
    // is logged once.
    if (bmp && useCache) c.setBitmapData(id, bmp);
    return bmp;
}

std::optional<std::string> Assets::getText(const std::string& id) {
    std::string local;
    AssetLibraryPtr lib = resolve(id, local);
    // The type is not checked, so text can be read from any asset; "TEXT" only words the message.
    if (!lib || !lib->exists(local)) {
        reportMissing(id, "TEXT");
        return std::nullopt;
    }
    return lib->getText(local);
}

std::optional<std::vector<std::uint8_t>> Assets::getBytes(const std::string& id) {
    std::string local;
    AssetLibraryPtr lib = resolve(id, local);
    if (!lib || !lib->exists(local)) {
        reportMissing(id, "BINARY");
        return std::nullopt;
    }
    return lib->getBytes(local);
}

AssetCache& Assets::cache() { return assetRegistry().cache; }

EventDispatcher& Assets::dispatcher() { return *assetRegistry().events; }

ListenerId Assets::addEventListener(const std::string& type, EventListener listener, bool useCapture,
                                    int priority, bool useWeakReference) {
    return dispatcher().addEventListener(type, std::move(listener), useCapture, priority, useWeakReference);
}

void Assets::removeEventListener(const std::string& type, ListenerId id, bool useCapture) {
    dispatcher().removeEventListener(type, id, useCapture);
}

void Assets::reset() {
    AssetRegistry& r = assetRegistry();
    r.paths.clear();
    // The maps are emptied directly, so no change event is sent.
    r.libraries.clear();
    r.cache.clear();
    // Clearing the cache leaves this flag alone, so it is restored separately.
    r.cache.enabled = true;
    r.events = std::make_unique<EventDispatcher>();
    said_once::forget(kAssetLines);
}

} // namespace platform
