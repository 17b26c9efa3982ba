#pragma once

#include "platform/errors/Error.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// A rename that did not happen. The message names both paths and the
// system's reason; code() is that reason's errno (EEXIST: the target is
// there; ENOENT: the source is not).
class RenameError : public Error {
public:
    RenameError(const std::string& from, const std::string& to, int code);
    int code() const { return code_; }

private:
    int code_;
};

// The file layer: whole-file reads and writes, folders, and a rename that never
// overwrites. Every failure raises platform::Error.
class FileSystem {
public:
    using Bytes = std::vector<std::uint8_t>;

    static bool exists(const std::string& path);
    static bool isDirectory(const std::string& path);
    // Entry names without "." and "..", sorted by name so the order is the same
    // on every file system.
    static std::vector<std::string> readDirectory(const std::string& path);
    // Creates the folder and any missing parents; an existing folder is fine.
    static void createDirectory(const std::string& path);
    // Refuses a missing source and an existing target (RenameError).
    static void rename(const std::string& from, const std::string& to);
    // The same rename without the kernel's no-replace flag (used where the file
    // system lacks it): a hard link fails on an existing target just as
    // atomically. The file is linked under a temporary name beside the target
    // first, then as the target, then the source and the temporary name go;
    // so a kill that leaves the file under both names leaves the temporary
    // name too, which tells the new name from the old (cutRenameTarget).
    static void renameByLink(const std::string& from, const std::string& to);
    // For a temporary file that a cut-short renameByLink left, the target it
    // was renaming to, while the source is still there too (the file has a
    // further name); otherwise empty.
    static std::string cutRenameTarget(const std::string& temporary);
    // The path a temporary name was made beside: its folder and the target's
    // name. Empty when the name is no temporary name.
    static std::string targetOfTemporary(const std::string& temporary);
    // For tests: rename takes the way of renameByLink, as where the kernel
    // refuses the no-replace flag, and calls the hook at its steps
    // "temporary" (the file has its temporary name beside the target, the
    // target not yet), "linked" (the target is there, the source not yet
    // gone) and "source-unlinked" (the temporary name not yet gone);
    // throwing from the hook stands for a kill there.
    static inline bool forceLinkRename = false;
    static inline std::function<void(const std::string& step)> linkRenameHook;
    static void deleteFile(const std::string& path);
    // Keeps the file at path beside it as path + suffix, or path + suffix +
    // "-1", "-2"... when those hold something else; a copy made before of the
    // same bytes is used again. Returns the copy's path. A hard link where the
    // file system allows it (no byte needs to be read), else a copy of the
    // bytes; the file is read only when a copy is made or a file of its size
    // is there to compare, so a huge one costs no memory where it can be
    // linked. Raises platform::Error when nothing could be kept.
    static std::string keepCopy(const std::string& path, const std::string& suffix);
    // Both paths name one regular file (one device and inode), not following
    // a last symbolic link.
    static bool sameFile(const std::string& a, const std::string& b);
    // How many names the regular file at path has (not following a last
    // symbolic link); 0 when it is missing or no regular file.
    static int linkCount(const std::string& path);

    // What stands at path when it is there and no regular file, following
    // symbolic links: "a folder", "a named pipe (FIFO)", "a socket", "a
    // character device", "a block device"; empty for a regular file and for
    // nothing there. Nothing is opened.
    static std::string notRegularKind(const std::string& path);
    // The same words for a stat mode.
    static std::string kindOfMode(unsigned mode);

    // Only a regular file is read (FileInput): a named pipe, socket or
    // device raises platform::Error at once, and no open waits.
    static Bytes readBytes(const std::string& path);
    // The same for a file that may hold at most maxBytes: a larger one raises
    // platform::Error naming it before its bytes are read (FileInput::readAll).
    static Bytes readBytes(const std::string& path, std::uint64_t maxBytes);
    // readBytes that answers false where it would raise; out is then untouched.
    // With maxBytes, a larger file is not read and tooLarge, when given, gets
    // why ("it is <size> bytes, more than the <maxBytes> it may have").
    static bool tryReadBytes(const std::string& path, Bytes& out, std::uint64_t maxBytes = UINT64_MAX,
                             std::string* tooLarge = nullptr);
    static std::string readText(const std::string& path);
    // Creates or truncates the file.
    static void writeBytes(const std::string& path, const Bytes& bytes);
    static void writeText(const std::string& path, const std::string& text);

    // Writes a temporary file beside path, syncs it and renames it over path, so
    // a failure at any point leaves the old content whole.
    // The hook, when given, is called at the named steps "written", "synced" and
    // "before-rename"; throwing from it stands for a failure at that step.
    using FailurePoint = std::function<void(const std::string& step)>;
    // After a write succeeds, the temporary files that earlier interrupted
    // writes of the same target left beside it are removed.
    static void writeBytesAtomic(const std::string& path, const Bytes& bytes, const FailurePoint& hook = {});
    static void writeTextAtomic(const std::string& path, const std::string& text, const FailurePoint& hook = {});
    // The same for a file that must not exist yet: the final rename refuses an
    // existing target (RenameError, EEXIST) and the target is left as it was.
    static void writeNewBytesAtomic(const std::string& path, const Bytes& bytes, const FailurePoint& hook = {});

    // Temporary files of atomic writes are named "." + target name + ".tmp-"
    // + six letters or digits. True for such a name, of any target when
    // target is empty.
    static bool isTemporaryName(const std::string& name, const std::string& target = {});
    // Removes the temporary files that writes of path left beside it; other
    // files stay. Returns how many were removed; failures are ignored.
    static int removeStaleTemporaries(const std::string& path);
    // The same for the temporary files of every target in a folder.
    static int removeStaleTemporariesIn(const std::string& dir);
};

} // namespace platform
