#pragma once

#include "game/save/AbstractSave.h"

#include <set>
#include <string>
#include <vector>

namespace save {

// The game's save backend: under the per-user storage folder B lie
// "game.json" and "quorlets", which holds the files of quorlets that work
// nowhere, the folders "mine", "kitchen" and "office" with those working
// there, and "released" with released ones, which are never read again.
//
// Paths are B + "quorlets" + "/" + folder + "/" + file name, put together by
// concatenation and never normalised; a name that could leave its folder is
// refused. Every file is written through a temporary file that is renamed
// into place, and a rename never replaces a quorlet file. Only regular files
// are read; anything else in a file's place (a named pipe, a device) is
// named once and never opened, moved or written over. A run that keeps
// nothing (platform::StorageTrouble::keepingNothing: the folder's lock could
// not be had, or the folder was moved or replaced under the run) only reads:
// every write, move and release is refused, and the load leaves what it
// finds as it is.
class FileSystemSave : public AbstractSave {
public:
    // The folder name of a location: "" for NONE, "mine", "kitchen", "office".
    static std::string getPathForLocation(game::QuorletLocation location);
    // Appends a reference for each quorlet file of dir; from the root (NONE)
    // it walks the three location folders, and goes no deeper.
    void loadReferencesFromDir(const std::string& dir, game::QuorletLocation location,
                               std::vector<FileReference>& out);

    std::vector<FileReference> loadQuorletReferences() override;
    void saveQuorlet(const game::QuorletPtr& quorlet) override;
    platform::Future<game::QuorletPtr> loadQuorlet(const FileReference& ref) override;
    void moveQuorlet(const game::QuorletPtr& quorlet, const FileReference& from) override;
    void deleteQuorlet(const FileReference& ref) override;
    std::optional<platform::Json::Value> loadGameData() override;
    void saveGameData(const GameData& data) override;
    std::string describe(const FileReference& ref) const override;
    std::string describeGameData() const override;
    bool hasStoredId(const std::string& id) const override;

    // Added to the name of a "game.json" that could not be read, for the copy
    // of it that is kept before a new one replaces it. The copy is never
    // read or removed by the game.
    static constexpr const char* kUnreadableSuffix = ".unreadable";

    // B, ending with "/": asked of the platform by every operation.
    static std::string baseDirectory();
    static std::string quorletDirectory();
    static std::string folderOf(game::QuorletLocation location);
    static std::string releasedDirectory();
    static std::string gameDataPath();
    // The file of that name in the location's folder.
    static std::string storedPath(game::QuorletLocation location, const std::string& fileName);

private:
    // Where the file system has no no-replace rename, a move or release that
    // is cut short leaves one file under two names. Each is finished once
    // here: a released name wins, else the target of the move, else the
    // name listed first, which is the one loaded before.
    void settleCutShortMoves(std::vector<FileReference>& refs);
    // A release the same way leaves a temporary name in "released": a second
    // name of a file that has a lasting one (in the stored set or released)
    // goes; the only name of a file (a released one) takes its final name.
    void settleReleasedNames(const std::vector<FileReference>& refs);
    // Stored paths that the walk found to be targets of a cut-short rename.
    std::set<std::string> cutRenameTargets_;
    // False for something at path that is there and no regular file (a named
    // pipe would hold its open for ever): the line, once per path, is said
    // by the caller's words, which follow "is <what it is>, not a regular
    // file: ". Such a thing is never opened, moved or written over.
    bool regularOrSaid(const std::string& subject, const std::string& path, const std::string& consequence);
    // "<subject> <path> is <what it is>, not a regular file", or empty for a
    // regular file or nothing at all.
    static std::string notRegular(const std::string& subject, const std::string& path);
};

} // namespace save
