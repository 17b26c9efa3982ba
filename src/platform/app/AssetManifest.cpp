/*
 * Turns JSON text into a checked manifest. fromFile reads the bytes and hands them to parse, which
 * checks the top level first and then each entry through parseEntry. Every fault found there ends
 * in fail, so a caller gets either a complete manifest or an Error. Keys that are not looked up
 * are ignored.
 */
#include "platform/app/AssetManifest.h"

#include "platform/errors/Error.h"
#include "platform/util/FileSystem.h"

#include <nlohmann/json.hpp>

#include <set>

namespace platform {

namespace {

// It never returns, so code after a failed check can use the value without another branch, as
// parseEntry does with *type.
[[noreturn]] void fail(const std::string& origin, const std::string& why) {
    throw Error("Malformed asset manifest " + origin + ": " + why);
}

std::string stringField(const nlohmann::json& obj, const char* key, const std::string& origin,
                        const std::string& where) {
    auto it = obj.find(key);
    // The order matters: end() must not be dereferenced, and get_ref throws the JSON library's own
    // exception on a value that is not a string.
    if (it == obj.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        fail(origin, where + " needs a non-empty string \"" + key + "\"");
    return it->get<std::string>();
}

AssetManifest::Entry parseEntry(const nlohmann::json& item, std::size_t index, const std::string& origin) {
    const std::string where = "asset " + std::to_string(index);
    if (!item.is_object()) fail(origin, where + " is not an object");
    AssetManifest::Entry e;
    // The id is read first so that later messages can quote it beside the index, which counts from
    // 0: asset 2 ("a.png").
    e.id = stringField(item, "id", origin, where);
    e.path = stringField(item, "path", origin, where + " (\"" + e.id + "\")");
    const std::string typeName = stringField(item, "type", origin, where + " (\"" + e.id + "\")");
    auto type = assetTypeFromName(typeName);
    if (!type) fail(origin, where + " (\"" + e.id + "\") has the unknown type \"" + typeName + "\"");
    e.type = *type;
    return e;
}

} // namespace

AssetManifest AssetManifest::parse(const std::string& text, const std::string& origin) {
    // The last argument turns exceptions off, so bad text gives a discarded value and is reported
    // as an Error like other faults.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) fail(origin, "not valid JSON");
    if (!doc.is_object()) fail(origin, "the top level is not an object");
    AssetManifest m;
    // A missing name stays empty, and AssetLibrary::fromManifestFile fills it in. A null name is
    // refused, whereas a null rootPath counts as absent.
    if (auto it = doc.find("name"); it != doc.end()) {
        if (!it->is_string()) fail(origin, "\"name\" is not a string");
        m.name = it->get<std::string>();
    }
    if (auto it = doc.find("rootPath"); it != doc.end() && !it->is_null()) {
        if (!it->is_string()) fail(origin, "\"rootPath\" is not a string");
        m.rootPath = it->get<std::string>();
    }
    auto assets = doc.find("assets");
    if (assets == doc.end() || !assets->is_array()) fail(origin, "\"assets\" is missing or not a list");
    std::set<std::string> seen;
    for (std::size_t i = 0; i < assets->size(); ++i) {
        Entry e = parseEntry((*assets)[i], i, origin);
        // The ids are compared exactly, so two that differ only in case are both accepted.
        if (!seen.insert(e.id).second) fail(origin, "the id \"" + e.id + "\" is listed twice");
        m.assets.push_back(std::move(e));
    }
    return m;
}

AssetManifest AssetManifest::fromFile(const std::string& path) {
    // Only a regular file, opened without waiting (FileInput), and no larger
    // than kMaxFileBytes.
    FileSystem::Bytes bytes;
    try {
        bytes = FileSystem::readBytes(path, kMaxFileBytes);
    } catch (const Error& e) {
        // When the path holds something other than a regular file, its kind replaces the reader's
        // own message.
        std::string kind = FileSystem::notRegularKind(path);
        throw Error("Could not read the asset manifest " + path + " (" + (kind.empty() ? e.message() : kind) + ")");
    }
    return parse(std::string(bytes.begin(), bytes.end()), path);
}

} // namespace platform
