/*
 * Maps manifest ids to files and types, and reads a file each time it is asked for. Text and
 * bitmaps come through getBytes, which gets its file from getPath, so an unknown id ends as null
 * before a file is touched. Read and decode failures are logged here, but unknown ids are not:
 * that is left to the caller.
 */
#include "platform/app/AssetLibrary.h"

#include "platform/app/Assets.h"
#include "platform/errors/Error.h"
#include "platform/util/FileInput.h"
#include "platform/util/FileSystem.h"
#include "platform/util/Path.h"

#include <filesystem>

namespace platform {

namespace fs = std::filesystem;

namespace {

void logProblem(const std::string& text) { Assets::report("Assets", text); }

// What the line says when the file of an asset gives no bytes.
std::string whyUnread(const std::string& path, const Error& error) {
    // The error_code form keeps this check from throwing while another error is being handled; a
    // check that fails also counts as no file.
    std::error_code ec;
    if (!fs::exists(path, ec)) return "there is no such file";
    std::string kind = FileSystem::notRegularKind(path);
    if (!kind.empty()) return "it is " + kind + ", not a regular file, and is not read";
    if (const auto* large = dynamic_cast<const FileTooLarge*>(&error)) return large->reason() + ", and is not read";
    return error.what();
}

} // namespace

AssetLibrary::AssetLibrary(const AssetManifest& manifest, std::string rootDir)
    : name_(manifest.name), rootDir_(Path::withTrailingSlash(std::move(rootDir))) {
    for (const auto& e : manifest.assets) {
        // For a repeated id the first entry wins, and order_ grows only on a real insertion, so
        // list() gives each id once.
        if (items_.emplace(e.id, Item{e.path, e.type}).second) order_.push_back(e.id);
    }
}

AssetLibraryPtr AssetLibrary::fromManifestFile(const std::string& manifestPath) {
    AssetManifest m = AssetManifest::fromFile(manifestPath);
    fs::path root(m.rootPath);
    if (root.is_relative()) {
        // Lexically, so a linked manifest folder still points beside the program.
        fs::path base = fs::path(manifestPath).lexically_normal().parent_path().parent_path();
        // For bin/manifest/default.json the base is "bin": a rootPath of "data" gives "bin/data",
        // and ".." in it is folded away without asking the file system.
        root = (base / root).lexically_normal();
    }
    // A nameless manifest takes its file's name without the extension: manifest/default.json
    // becomes "default".
    if (m.name.empty()) m.name = fs::path(manifestPath).stem().string();
    std::string dir = root.string();
    // With manifest/default.json and no rootPath, both parent steps leave an empty path, which
    // here means the current folder.
    if (dir.empty()) dir = "./";
    return std::make_shared<AssetLibrary>(m, dir);
}

const AssetLibrary::Item* AssetLibrary::find(const std::string& id) const {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : &it->second;
}

bool AssetLibrary::exists(const std::string& id, std::optional<AssetType> type) const {
    const Item* item = find(id);
    return item && (!type || assetTypeMatches(item->type, *type));
}

std::optional<AssetType> AssetLibrary::typeOf(const std::string& id) const {
    const Item* item = find(id);
    return item ? std::optional<AssetType>(item->type) : std::nullopt;
}

std::string AssetLibrary::getPath(const std::string& id) const {
    const Item* item = find(id);
    if (!item) return {};
    // rootDir_ ends in a slash, so plain joining works: "bin/" and "assets/a.png" give
    // "bin/assets/a.png". An absolute path ignores rootDir_.
    return fs::path(item->path).is_absolute() ? item->path : rootDir_ + item->path;
}

std::vector<std::string> AssetLibrary::list(std::optional<AssetType> type) const {
    std::vector<std::string> out;
    for (const auto& id : order_)
        if (exists(id, type)) out.push_back(id);
    return out;
}

std::optional<std::vector<std::uint8_t>> AssetLibrary::getBytes(const std::string& id) const {
    const std::string path = getPath(id);
    if (path.empty()) return std::nullopt;
    // Only a regular file, opened without waiting: a named pipe in its place
    // would hold the game until something wrote to it.
    try {
        return FileSystem::readBytes(path, kMaxAssetFileBytes);
    } catch (const Error& e) {
        logProblem("could not read the file \"" + path + "\" of asset \"" + id + "\": " + whyUnread(path, e));
        return std::nullopt;
    }
}

std::optional<std::string> AssetLibrary::getText(const std::string& id) const {
    auto bytes = getBytes(id);
    if (!bytes) return std::nullopt;
    // The bytes are copied unchanged, with no check of type or encoding, so any listed asset can
    // be read as text.
    return std::string(bytes->begin(), bytes->end());
}

BitmapDataPtr AssetLibrary::getBitmapData(const std::string& id) const {
    if (!exists(id, AssetType::IMAGE)) return nullptr;
    auto bytes = getBytes(id);
    // getBytes has already logged the reason, so a second line is not written.
    if (!bytes) return nullptr;
    // The decoder's reason goes in the one line about the file.
    std::string why;
    BitmapDataPtr bmp = BitmapData::decodePng(*bytes, &why);
    if (!bmp) logProblem("the image \"" + getPath(id) + "\" of asset \"" + id + "\" is not a readable PNG (" + why + ")");
    return bmp;
}

} // namespace platform
