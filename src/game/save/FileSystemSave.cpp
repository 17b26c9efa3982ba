#include "game/save/FileSystemSave.h"

#include "platform/app/StorageTrouble.h"
#include "platform/app/System.h"
#include "platform/errors/Error.h"
#include "platform/util/FileSystem.h"
#include "platform/util/Path.h"
#include "platform/util/SaidOnce.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace save {

namespace {

using game::QuorletLocation;
using platform::FileSystem;
using platform::Path;

constexpr int kMaxReleasedNumber = 100000;

// The player's own thing in the place of the game data stays as it is; the
// best totals of this run are then not kept, which the player is told.
constexpr const char* kGameDataNotRegular =
    "it is not read, and no game data is written there while it is. The best totals start at 0.";

// A run that could not lock the folder writes nothing to it: another copy
// may be using it.
void refuseWhenKeepingNothing() {
    if (auto why = platform::StorageTrouble::keepingNothing()) throw platform::Error(*why);
}

bool keeping() { return !platform::StorageTrouble::keepingNothing(); }

std::string lowerCase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::optional<QuorletLocation> locationFolder(const std::string& name) {
    if (name == "mine") return QuorletLocation::MINE;
    if (name == "kitchen") return QuorletLocation::KITCHEN;
    if (name == "office") return QuorletLocation::OFFICE;
    return std::nullopt;
}

// "{id}.png" for the first release of an id, then "{id}-1.png" and so on.
std::string numberedName(const std::string& fileName, int n) {
    if (n == 0) return fileName;
    std::string ext = Path::extension(fileName);
    std::string stem = Path::withoutExtension(fileName);
    return stem + "-" + std::to_string(n) + (ext.empty() ? "" : "." + ext);
}

} // namespace

std::string FileSystemSave::baseDirectory() {
    std::string base = platform::System::applicationStorageDirectory();
    if (base.empty() || base.back() != '/') base += '/';
    return base;
}

std::string FileSystemSave::quorletDirectory() { return baseDirectory() + "quorlets"; }

std::string FileSystemSave::getPathForLocation(QuorletLocation location) {
    switch (location) {
    case QuorletLocation::NONE: return "";
    case QuorletLocation::MINE: return "mine";
    case QuorletLocation::KITCHEN: return "kitchen";
    case QuorletLocation::OFFICE: return "office";
    }
    return "";
}

std::string FileSystemSave::folderOf(QuorletLocation location) {
    std::string folder = getPathForLocation(location);
    return folder.empty() ? quorletDirectory() : quorletDirectory() + "/" + folder;
}

std::string FileSystemSave::releasedDirectory() { return quorletDirectory() + "/released"; }

std::string FileSystemSave::gameDataPath() { return baseDirectory() + "game.json"; }

std::string FileSystemSave::storedPath(QuorletLocation location, const std::string& fileName) {
    return Path::childPath(folderOf(location), fileName);
}

std::string FileSystemSave::describe(const FileReference& ref) const {
    std::string folder;
    try {
        folder = folderOf(ref.location);
    } catch (const std::exception&) {
        // No storage folder to be had: the file's place within it.
        std::string inner = getPathForLocation(ref.location);
        folder = inner.empty() ? "quorlets" : "quorlets/" + inner;
    }
    return Path::isSafeFileName(ref.fileName) ? folder + "/" + ref.fileName : folder + " (unsafe name)";
}

std::string FileSystemSave::describeGameData() const {
    try {
        return gameDataPath();
    } catch (const std::exception&) {
        return "game.json"; // no storage folder to be had
    }
}

bool FileSystemSave::hasStoredId(const std::string& id) const {
    if (AbstractSave::hasStoredId(id)) return true;
    std::string name = FileReference::fileNameFor(id);
    if (!Path::isSafeFileName(name)) return false;
    try {
        for (QuorletLocation location :
             {QuorletLocation::NONE, QuorletLocation::MINE, QuorletLocation::KITCHEN, QuorletLocation::OFFICE}) {
            if (FileSystem::exists(storedPath(location, name))) return true;
        }
        return FileSystem::exists(Path::childPath(releasedDirectory(), name));
    } catch (const platform::Error&) {
        // No storage folder to be had: nothing is stored there either.
        return false;
    }
}

std::vector<FileReference> FileSystemSave::loadQuorletReferences() {
    std::string root;
    if (keeping()) {
        root = quorletDirectory();
        FileSystem::createDirectory(root);
    } else {
        // Only read: a folder that is not there holds nothing, and what a
        // cut-short write or rename left stays for the copy that keeps.
        try {
            root = quorletDirectory();
        } catch (const platform::Error&) {
            return {};
        }
        if (!FileSystem::exists(root)) return {};
    }
    std::vector<FileReference> refs;
    cutRenameTargets_.clear();
    loadReferencesFromDir(root, QuorletLocation::NONE, refs);
    if (keeping()) {
        settleCutShortMoves(refs);
        settleReleasedNames(refs);
    }
    cutRenameTargets_.clear();
    return refs;
}

namespace {

// The released file that is one file with path, if any: the releases of a
// name take "{id}.png", "{id}-1.png"... in turn, so the first gap ends them.
std::optional<std::string> releasedTwin(const std::string& released, const std::string& fileName,
                                        const std::string& path) {
    for (int n = 0; n <= kMaxReleasedNumber; ++n) {
        std::string candidate = Path::childPath(released, numberedName(fileName, n));
        if (!FileSystem::exists(candidate)) return std::nullopt;
        if (FileSystem::sameFile(candidate, path)) return candidate;
    }
    return std::nullopt;
}

// Renames source into the released folder under fileName, or the first
// numbered name that is free; returns the name it took.
std::string renameIntoReleased(const std::string& released, const std::string& source, const std::string& fileName) {
    for (int n = 0; n <= kMaxReleasedNumber; ++n) {
        std::string target = Path::childPath(released, numberedName(fileName, n));
        if (FileSystem::exists(target)) continue;
        try {
            FileSystem::rename(source, target);
            return target;
        } catch (const platform::RenameError& e) {
            // Taken between the check and the rename: try the next number.
            if (e.code() != EEXIST || !FileSystem::exists(target) || !FileSystem::exists(source)) throw;
        }
    }
    throw platform::Error("Could not release " + source + ": every name for it in " + released + " is taken");
}

bool unlinkName(const std::string& path) {
    try {
        FileSystem::deleteFile(path);
        return true;
    } catch (const platform::Error&) {
        return false;
    }
}

} // namespace

void FileSystemSave::settleCutShortMoves(std::vector<FileReference>& refs) {
    std::vector<bool> gone(refs.size(), false);
    std::vector<std::string> paths;
    for (const FileReference& ref : refs) paths.push_back(storedPath(ref.location, ref.fileName));

    // A release cut short: the quorlet stays released.
    std::string released = releasedDirectory();
    for (std::size_t i = 0; i < refs.size(); ++i) {
        std::optional<std::string> twin = releasedTwin(released, refs[i].fileName, paths[i]);
        if (!twin || !unlinkName(paths[i])) continue;
        gone[i] = true;
        FileSystem::removeStaleTemporaries(*twin);
        report("Quorlet file " + paths[i] + " is one file with the released " + *twin +
               ": its release was cut short and is finished now.");
    }
    // A move cut short: finished at its target when the walk found it, else
    // in the name that was loaded until now.
    for (std::size_t i = 0; i < refs.size(); ++i) {
        for (std::size_t j = i + 1; j < refs.size() && !gone[i]; ++j) {
            if (gone[j] || refs[j].id != refs[i].id || refs[j].location == refs[i].location ||
                !FileSystem::sameFile(paths[i], paths[j]))
                continue;
            bool keepJ = cutRenameTargets_.count(paths[j]) && !cutRenameTargets_.count(paths[i]);
            std::size_t keep = keepJ ? j : i, drop = keepJ ? i : j;
            if (!unlinkName(paths[drop])) continue;
            gone[drop] = true;
            report("Quorlet file " + paths[drop] + " is one file with " + paths[keep] +
                   ": a move was cut short and is finished there now.");
        }
    }
    std::vector<FileReference> kept;
    for (std::size_t i = 0; i < refs.size(); ++i)
        if (!gone[i]) kept.push_back(std::move(refs[i]));
    refs = std::move(kept);
}

void FileSystemSave::settleReleasedNames(const std::vector<FileReference>& refs) {
    std::string released = releasedDirectory();
    std::vector<std::string> names;
    try {
        names = FileSystem::readDirectory(released);
    } catch (const platform::Error&) {
        return; // nothing released yet, or nothing to be listed there
    }
    std::vector<std::string> temporaries, lasting;
    for (const std::string& name : names)
        (FileSystem::isTemporaryName(name) ? temporaries : lasting).push_back(released + "/" + name);
    for (const FileReference& ref : refs) lasting.push_back(storedPath(ref.location, ref.fileName));

    for (std::size_t i = 0; i < temporaries.size(); ++i) {
        const std::string& temporary = temporaries[i];
        int count = FileSystem::linkCount(temporary);
        if (count == 0) continue; // gone already, or no regular file
        auto other = std::find_if(lasting.begin(), lasting.end(),
                                  [&temporary](const std::string& p) { return FileSystem::sameFile(temporary, p); });
        if (other != lasting.end()) {
            if (!unlinkName(temporary)) continue;
            report("Quorlet file " + temporary + " is a second name of " + *other +
                   ", left by a rename that was cut short; that name is removed.");
            continue;
        }
        // Its other names, if any, are temporary ones here too; a name
        // anywhere else (a folder that could not be listed) leaves it as it is.
        int here = 1;
        for (std::size_t j = i + 1; j < temporaries.size(); ++j)
            if (FileSystem::sameFile(temporary, temporaries[j])) ++here;
        if (here != count) continue;
        try {
            std::string target = FileSystem::targetOfTemporary(temporary);
            std::string named = renameIntoReleased(released, temporary, Path::fileName(target));
            lasting.push_back(named);
            report("Quorlet file " + temporary + " is the only name of a released quorlet file, left by a release" +
                   " that was cut short; it is named " + named + " now.");
        } catch (const platform::Error& e) {
            report("Could not name the released quorlet file " + temporary + ": " + e.what() +
                   ". The next load tries again.");
        }
    }
}

std::string FileSystemSave::notRegular(const std::string& subject, const std::string& path) {
    std::string kind = FileSystem::notRegularKind(path);
    return kind.empty() ? kind : subject + " " + path + " is " + kind + ", not a regular file";
}

bool FileSystemSave::regularOrSaid(const std::string& subject, const std::string& path,
                                   const std::string& consequence) {
    const std::string what = notRegular(subject, path);
    if (what.empty()) return true;
    if (platform::said_once::first(kSaidScope, "not a regular file: " + path)) report(what + ": " + consequence);
    return false;
}

void FileSystemSave::loadReferencesFromDir(const std::string& dir, QuorletLocation location,
                                           std::vector<FileReference>& out) {
    // A location folder that can not be listed fails the whole listing: the
    // quorlets in it may fill every slot.
    std::vector<std::string> names = FileSystem::readDirectory(dir);
    for (const std::string& name : names) {
        std::string full = dir + "/" + name;
        if (FileSystem::isDirectory(full)) {
            auto inner = locationFolder(name);
            if (location == QuorletLocation::NONE && inner) loadReferencesFromDir(full, *inner, out);
            continue;
        }
        if (FileSystem::isTemporaryName(name)) {
            // Left by a write or a rename that was cut short; never part of
            // the stored set, but it may tell where a move was going.
            if (std::string target = FileSystem::cutRenameTarget(full); !target.empty())
                cutRenameTargets_.insert(target);
            try {
                if (keeping()) FileSystem::deleteFile(full);
            } catch (const platform::Error&) {
            }
            continue;
        }
        if (lowerCase(Path::extension(name)) != "png") continue;
        std::string id = Path::withoutExtension(name);
        if (!Path::isSafeFileName(id)) {
            reportOnce("Quorlet file " + full + " has no usable id in its name; it is skipped and left in place.");
            continue;
        }
        if (!regularOrSaid("Quorlet file", full, "it is not read and is left where it is.")) continue;
        out.push_back(FileReference{id, location, name});
    }
}

void FileSystemSave::saveQuorlet(const game::QuorletPtr& quorlet) {
    refuseWhenKeepingNothing();
    std::string path = storedPath(quorlet->location, FileReference::fileNameFor(quorlet->id));
    std::vector<std::uint8_t> bytes;
    writePngData(*quorlet, bytes);
    FileSystem::createDirectory(Path::directory(path));
    FileSystem::writeNewBytesAtomic(path, bytes);
}

platform::Future<game::QuorletPtr> FileSystemSave::loadQuorlet(const FileReference& ref) {
    std::string path = storedPath(ref.location, ref.fileName);
    PngData png = readPngData(FileSystem::readBytes(path, kMaxQuorletFileBytes), path);
    FileReference where = ref;
    game::QuorletStats stats = png.stats;
    return png.sprite.then([where, stats](const std::shared_ptr<kite::KtSprite>& sprite) {
        auto record = std::make_shared<game::QuorletRecord>();
        record->id = where.id;
        record->location = where.location;
        record->sprite = sprite;
        record->stats = stats;
        return platform::Future<game::QuorletPtr>::withValue(record);
    });
}

void FileSystemSave::moveQuorlet(const game::QuorletPtr& quorlet, const FileReference& from) {
    refuseWhenKeepingNothing();
    std::string source = storedPath(from.location, from.fileName);
    std::string target = storedPath(quorlet->location, from.fileName);
    FileSystem::createDirectory(Path::directory(target));
    FileSystem::rename(source, target);
}

void FileSystemSave::deleteQuorlet(const FileReference& ref) {
    refuseWhenKeepingNothing();
    std::string source = storedPath(ref.location, ref.fileName);
    std::string released = releasedDirectory();
    FileSystem::createDirectory(released);
    // A file of that name released before stays; this one takes a number.
    renameIntoReleased(released, source, ref.fileName);
}

namespace {

// At most kMaxGameDataFileBytes, refused by its size before it is read.
std::string readGameDataText(const std::string& path) {
    FileSystem::Bytes bytes = FileSystem::readBytes(path, AbstractSave::kMaxGameDataFileBytes);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

std::optional<platform::Json::Value> FileSystemSave::loadGameData() {
    std::string path = gameDataPath();
    if (keeping()) FileSystem::removeStaleTemporaries(path);
    if (!FileSystem::exists(path)) return std::nullopt;
    if (const std::string what = notRegular("The game data", path); !what.empty()) {
        reportUnkeptOnce("game-data", what + ": " + kGameDataNotRegular, what, Cost::BestTotals);
        return std::nullopt;
    }
    return platform::Json::parse(readGameDataText(path));
}

void FileSystemSave::saveGameData(const GameData& data) {
    refuseWhenKeepingNothing();
    std::string path = gameDataPath();
    std::string text = platform::Json::stringify(data.toJson());
    // Left as it is; the save's line says so.
    if (const std::string what = notRegular("The game data", path); !what.empty()) throw platform::Error(what);
    if (FileSystem::exists(path)) {
        std::string problem;
        try {
            std::string stored = readGameDataText(path);
            // Most saves leave the best totals as they were: a file that
            // already holds exactly this text is not written again.
            if (stored == text) return;
            if (!stored.empty()) problem = GameData::problemIn(stored);
        } catch (const platform::Error& e) {
            problem = e.message();
        }
        // Its totals were not read; they may still be had by hand, so they
        // are kept before anything is written over them.
        if (!problem.empty()) {
            std::string copy = FileSystem::keepCopy(path, kUnreadableSuffix);
            if (problem.size() > 200) problem = problem.substr(0, 200) + "...";
            report("The game data " + path + " could not be read (" + problem + "); it is kept as " + copy +
                   " and a new one is written.");
        }
    }
    FileSystem::createDirectory(baseDirectory());
    FileSystem::writeTextAtomic(path, text);
}

} // namespace save
