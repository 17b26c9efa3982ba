#pragma once

#include "support/TempDir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// The file-system rights of an ordinary user for a scope. The tests may run as
// root, whom permission bits do not stop: then the effective user and group
// become "nobody" (65534) until the object goes, so a read-only or
// unlistable folder refuses as it does for a player. As anyone else nothing
// changes. Threads started meanwhile share the rights (they are the
// process's).
class OrdinaryUser {
public:
    OrdinaryUser();
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    // Whether the rights could be taken (always true when not root).
    bool ok() const { return ok_; }
    // Whether the user the scope acts as can read the file: a checkout in a
    // folder only root may enter keeps the game's assets from it.
    static bool reads(const std::filesystem::path& file);
    // Hands the tree to the user the scope acts as (as root: to nobody), so
    // it may be read and written there; and lets others through path's
    // parents up to the temp area.
    static void giveTree(const std::filesystem::path& path);

private:
    bool dropped_ = false;
    bool ok_ = true;
};

// The game's assets and manifest, copied where the user an OrdinaryUser acts
// as can read them: a checkout in a folder only root may enter (as mktemp -d
// makes one) keeps the build's own from that user. A game booted with
// rootPath() as its "rootPath" reads them there. Removed with the object.
class ReadableAssets {
public:
    ReadableAssets();
    ReadableAssets(const ReadableAssets&) = delete;
    ReadableAssets& operator=(const ReadableAssets&) = delete;

    // The folder above manifest/ and assets/, ending with "/".
    std::string rootPath() const { return dir_.str() + "/"; }
    std::filesystem::path manifest() const { return dir_ / "manifest" / "default.json"; }

private:
    TempDir dir_;
};

// A small file system of its own, full to the last block: a tmpfs mounted on a
// fresh folder, which needs root. available() says whether it could be made.
class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool available() const { return mounted_; }
    const std::string& whyUnavailable() const { return why_; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    bool mounted_ = false;
    std::string why_;
};

// What a user, a cleaner or a sync tool may do inside a save folder while a
// game runs, to "game.lock" (the lock file of earlier versions, which a
// folder may still hold) and to the rest. Each works whatever is at
// "game.lock" before.
struct FolderChange {
    const char* name;
    void (*apply)(const std::filesystem::path& folder);
};
const std::vector<FolderChange>& folderChanges();

} // namespace testing_support
