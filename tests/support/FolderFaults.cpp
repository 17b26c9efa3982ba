/*
 * Sets up file-system trouble for tests: altered save folders, a process without root's rights,
 * and a disk with no room. Rights are switched through the effective ids only, which lets the
 * destructor return to root. Trees have to be handed over with giveTree() before an OrdinaryUser
 * exists, because it does nothing once the effective user is no longer root.
 */
#include "support/FolderFaults.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testing_support {

namespace {

constexpr uid_t kNobody = 65534;

bool isRoot() { return ::geteuid() == 0; }

fs::path lockFile(const fs::path& folder) { return folder / "game.lock"; }

void clearLockFile(const fs::path& folder) {
    std::error_code ec;
    // Removes a file, pipe or whole folder alike; a link goes without its target being touched.
    fs::remove_all(lockFile(folder), ec);
}

} // namespace

const std::vector<FolderChange>& folderChanges() {
    static const std::vector<FolderChange> changes{
        {"LockFileRemoved", clearLockFile},
        {"LockFileReplacedByAFolder",
         [](const fs::path& folder) {
             clearLockFile(folder);
             // The inner folder keeps "game.lock" from being empty, so a plain rmdir on it fails.
             fs::create_directories(lockFile(folder) / "inside");
         }},
        {"LockFileReplacedByAFifo",
         [](const fs::path& folder) {
             clearLockFile(folder);
             ::mkfifo(lockFile(folder).c_str(), 0600);
         }},
        {"LockFileReplacedByALinkToElsewhere",
         [](const fs::path& folder) {
             clearLockFile(folder);
             std::error_code ec;
             // The target lies beside the save folder and is not created here, so the link may
             // dangle.
             fs::create_symlink(folder.parent_path() / "elsewhere.lock", lockFile(folder), ec);
         }},
        {"LockFileReadOnly",
         [](const fs::path& folder) {
             clearLockFile(folder);
             std::ofstream(lockFile(folder)).flush();
             fs::permissions(lockFile(folder), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         }},
        {"EverythingInTheFolderRemoved",
         [](const fs::path& folder) {
             std::error_code ec;
             for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
         }},
    };
    return changes;
}

OrdinaryUser::OrdinaryUser() {
    if (!isRoot()) return;
    // The group goes first: once the effective user is not root, the process may no longer change
    // to that group. The destructor takes the user back first for the same reason.
    ok_ = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
    dropped_ = true;
}

OrdinaryUser::~OrdinaryUser() {
    if (!dropped_) return;
    [[maybe_unused]] int a = ::seteuid(0);
    [[maybe_unused]] int b = ::setegid(0);
}

bool OrdinaryUser::reads(const fs::path& file) {
    // Opening tests the effective user's rights, whereas access() would test the real one's.
    // O_NONBLOCK keeps a named pipe from stalling the call.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

void OrdinaryUser::giveTree(const fs::path& path) {
    if (!isRoot()) return;
    std::error_code ec;
    // lchown changes a link itself, never the file it points to.
    [[maybe_unused]] int r = ::lchown(path.c_str(), kNobody, kNobody);
    if (fs::is_directory(path, ec) && !fs::is_symlink(path, ec))
        for (const auto& entry : fs::recursive_directory_iterator(path, ec))
            r = ::lchown(entry.path().c_str(), kNobody, kNobody);
    const fs::path top = fs::temp_directory_path(ec);
    // For /tmp/a/b/c with /tmp as the temp area, /tmp/a/b and /tmp/a gain the search bits and /tmp
    // stays as it is.
    for (fs::path p = path.parent_path(); !p.empty() && p != top && p != p.root_path(); p = p.parent_path()) {
        fs::permissions(p, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add, ec);
    }
}

ReadableAssets::ReadableAssets() {
    // The build's links point into the checkout; the copy holds the files.
    const fs::path bin = fs::path(QB_BINARY_DIR) / "bin";
    fs::copy(bin / "assets", dir_ / "assets", fs::copy_options::recursive);
    fs::copy(bin / "manifest", dir_ / "manifest", fs::copy_options::recursive);
    OrdinaryUser::giveTree(dir_.path());
}

FullDisk::FullDisk() {
    char pattern[] = "/tmp/quorlet-full-XXXXXX";
    if (!::mkdtemp(pattern)) {
        why_ = "no temporary folder";
        return;
    }
    // mkdtemp has filled in the pattern by now; until then path_ stays empty, which tells the
    // destructor there is nothing to remove.
    path_ = pattern;
    if (::mount("tmpfs", pattern, "tmpfs", 0, "size=64k,mode=0777") != 0) {
        why_ = std::string("a small tmpfs could not be mounted (") + std::strerror(errno) + "); it needs root";
        return;
    }
    mounted_ = true;
    // Every block taken.
    const int fd = ::open((path_ / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    char block[4096] = {};
    // The 64k limit leaves room for at most 16 of these 4096-byte blocks, after which write()
    // fails and ends the loop.
    while (::write(fd, block, sizeof block) > 0) {
    }
    ::close(fd);
}

FullDisk::~FullDisk() {
    // Detaching works even while a file there is still open, and it must come before the removal,
    // as a mount point cannot be deleted.
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
}

} // namespace testing_support
