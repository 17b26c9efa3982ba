/*
 * Reads, writes, renames and copies whole files, turning system failures into Error or RenameError
 * where the caller has to know. Atomic writes fill a uniquely named temporary file beside the
 * target and move it into place as the last step, then sync the folder and clear leftovers of
 * earlier writes. Renames refuse an existing target, by a kernel flag or else by hard links. The
 * temporary name ties these together: it encodes the target's name, so leftovers can be traced
 * back or removed.
 */
#include "platform/util/FileSystem.h"

#include "platform/errors/Error.h"
#include "platform/util/FileInput.h"
#include "platform/util/FileOutput.h"
#include "platform/util/Path.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

// A new or renamed name is stored in the folder, which syncing the file alone need not cover.
// Failures are ignored, as the file is already in place by then.
void syncFolder(const std::string& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

constexpr const char* kTempMarker = ".tmp-";
constexpr std::size_t kTempSuffixLength = 6;

// Gives "" for "", "/" for "/" and "saves/" for "saves", so a name can be appended directly
// without turning a relative path into an absolute one.
std::string folderPrefix(const std::string& dir) {
    return dir.empty() ? std::string() : (dir == "/" ? dir : dir + "/");
}

// For a.json the name is .a.json.tmp-XXXXXX. It stays in the target's folder because neither a
// rename nor a hard link can cross file systems.
std::string uniqueTempPattern(const std::string& path) {
    return folderPrefix(Path::directory(path)) + "." + Path::fileName(path) + kTempMarker + "XXXXXX";
}

bool isTempSuffix(std::string_view s) {
    if (s.size() != kTempSuffixLength) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// Removes the listed names of dir that are temporary files of target (of any
// target when it is empty). Only regular files go; a folder of that name stays.
int removeTemporaries(const std::string& dir, const std::string& target) {
    std::vector<std::string> names;
    try {
        names = FileSystem::readDirectory(dir.empty() ? "." : dir);
    } catch (const Error&) {
        return 0;
    }
    int removed = 0;
    for (const std::string& name : names) {
        if (!FileSystem::isTemporaryName(name, target)) continue;
        std::string full = folderPrefix(dir) + name;
        struct stat st {};
        // lstat looks at the name itself, so a symbolic link with a temporary name is left alone.
        if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(full.c_str()) == 0) ++removed;
    }
    return removed;
}

// The temporary file starts private; give it the target's mode, or the usual
// mode of a new file. The owner can always read and write it again.
unsigned modeFor(const std::string& path) {
    struct stat st {};
    // A target of mode 0444 gives 0644, one of 0640 stays 0640.
    return ::stat(path.c_str(), &st) == 0 ? ((st.st_mode & 07777) | S_IRUSR | S_IWUSR) : 0644;
}

} // namespace

bool FileSystem::exists(const std::string& path) {
    std::error_code ec;
    // With an error code passed, a path that can not be looked up answers false instead of
    // throwing.
    return fs::exists(path, ec);
}

bool FileSystem::isDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::vector<std::string> FileSystem::readDirectory(const std::string& path) {
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec) throw Error("Could not read directory: " + path + " (" + ec.message() + ")");
    std::vector<std::string> names;
    // A failed increment sets ec and makes the iterator equal to the end, so the loop stops and
    // the check after it tells an error from a complete listing.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    if (ec) throw Error("Could not read directory: " + path + " (" + ec.message() + ")");
    std::sort(names.begin(), names.end());
    return names;
}

void FileSystem::createDirectory(const std::string& path) {
    if (path.empty()) return;
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories reports an existing folder inconsistently; what counts
    // is that the folder is there afterwards.
    std::error_code there;
    if (fs::is_directory(path, there)) return;
    // ec can be clear although no folder is there, so the reason is then worked out from what
    // stands at path.
    std::string why = ec ? ec.message() : std::strerror(fs::exists(path, there) ? ENOTDIR : ENOENT);
    throw Error("Could not create directory: " + path + " (" + why + ")");
}

RenameError::RenameError(const std::string& from, const std::string& to, int code)
    : Error("Could not rename " + from + " to " + to + systemReason(code)), code_(code) {}

void FileSystem::rename(const std::string& from, const std::string& to) {
    // POSIX rename would silently replace the target; the kernel's no-replace
    // flag refuses atomically.
    if (!forceLinkRename) {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
        // These two codes say the flag is not supported here, which leads to the link way. Others,
        // EEXIST among them, are the real answer.
        if (errno != EINVAL && errno != ENOSYS) throw RenameError(from, to, errno);
    }
    renameByLink(from, to);
}

namespace {

// The file at from, linked under a fresh temporary name beside to; empty when
// the file system can not link it.
std::string linkBeside(const std::string& from, const std::string& to) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    // sizeof counts the closing NUL: 62 letters and digits make 63, so the last valid index is 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kLetters) - 2);
    int error = EEXIST;
    for (int tries = 0; tries < 100; ++tries) {
        std::string temp = uniqueTempPattern(to);
        for (std::size_t i = temp.size() - kTempSuffixLength; i < temp.size(); ++i) temp[i] = kLetters[pick(random)];
        if (::link(from.c_str(), temp.c_str()) == 0) return temp;
        error = errno;
        // A taken name costs one of the 100 tries. Errors that mean linking is impossible here
        // return empty, so that renameByLink can go another way; the rest are raised.
        if (error == EEXIST) continue;
        if (error == EPERM || error == EXDEV || error == ENOTSUP) return {};
        break;
    }
    throw RenameError(from, to, error);
}

} // namespace

void FileSystem::renameByLink(const std::string& from, const std::string& to) {
    std::string temp = linkBeside(from, to);
    if (temp.empty()) {
        // Folders and some file systems can not be linked: check, then rename.
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link counts as present at either
        // path.
        if (!fs::exists(fs::symlink_status(from, ec))) throw RenameError(from, to, ENOENT);
        if (fs::exists(fs::symlink_status(to, ec))) throw RenameError(from, to, EEXIST);
        if (std::rename(from.c_str(), to.c_str()) != 0) throw RenameError(from, to, errno);
        return;
    }
    if (linkRenameHook) linkRenameHook("temporary");
    // link fails if the target exists, which is what keeps it from being overwritten. Only the
    // temporary name has to go then, as the source is still untouched.
    if (::link(temp.c_str(), to.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        throw RenameError(from, to, error);
    }
    if (linkRenameHook) linkRenameHook("linked");
    // When the source can not be removed, both new names are taken back, leaving the file under
    // its old name alone.
    if (::unlink(from.c_str()) != 0) {
        const int error = errno;
        ::unlink(to.c_str());
        ::unlink(temp.c_str());
        throw RenameError(from, to, error);
    }
    if (linkRenameHook) linkRenameHook("source-unlinked");
    ::unlink(temp.c_str());
}

std::string FileSystem::targetOfTemporary(const std::string& temporary) {
    std::string name = Path::fileName(temporary);
    if (!isTemporaryName(name)) return {};
    // In .a.json.tmp-Ab12Cd the marker is at 7, so 6 characters from index 1 give a.json. The last
    // marker counts, since the target's own name may contain one.
    return folderPrefix(Path::directory(temporary)) + name.substr(1, name.rfind(kTempMarker) - 1);
}

std::string FileSystem::cutRenameTarget(const std::string& temporary) {
    std::string target = targetOfTemporary(temporary);
    // Source, target and temporary name make three links. With the source already gone only two
    // remain, and the answer is empty.
    if (target.empty() || !sameFile(temporary, target) || linkCount(temporary) < 3) return {};
    return target;
}

int FileSystem::linkCount(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<int>(st.st_nlink);
}

void FileSystem::deleteFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) {
        throw Error("Could not delete file: " + path + systemReason());
    }
}

bool FileSystem::sameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && S_ISREG(sa.st_mode) &&
           S_ISREG(sb.st_mode) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Tries up to 1000 names in turn. Each one is either taken, and then reused if it holds the same
// content or skipped if not, or free, and then filled by a link or by a written copy.
std::string FileSystem::keepCopy(const std::string& path, const std::string& suffix) {
    constexpr int kMaxCopies = 1000;
    // Read at most once, and only when needed: the file may be huge.
    std::optional<Bytes> bytes;
    bool read = false;
    auto content = [&]() -> const std::optional<Bytes>& {
        if (!read) {
            // Set before the attempt, so a failed read is not repeated for each further name.
            read = true;
            try {
                bytes = readBytes(path);
            } catch (const Error&) {
                // Unreadable: only a link can keep it.
            }
        }
        return bytes;
    };
    struct stat own {};
    // If stat fails there is no size to compare, and the contents decide alone.
    const bool sized = ::stat(path.c_str(), &own) == 0;
    for (int n = 0; n < kMaxCopies; ++n) {
        std::string copy = path + suffix + (n == 0 ? "" : "-" + std::to_string(n));
        struct stat st {};
        if (::lstat(copy.c_str(), &st) == 0) {
            if (sameFile(path, copy)) return copy;
            // The cheap tests come first: content() loads the whole file, so it runs only for a
            // regular file whose size does not rule it out.
            if (S_ISREG(st.st_mode) && (!sized || st.st_size == own.st_size) && content()) {
                try {
                    if (readBytes(copy) == *bytes) return copy;
                } catch (const Error&) {
                }
            }
            continue;
        }
        if (::link(path.c_str(), copy.c_str()) == 0) {
            syncFolder(Path::directory(copy));
            return copy;
        }
        // Something took the name after the lstat above, so the next number is tried.
        if (errno == EEXIST) continue;
        int linkError = errno;
        if (!content()) throw Error("Could not keep a copy of " + path + systemReason(linkError));
        try {
            writeNewBytesAtomic(copy, *bytes);
            return copy;
        } catch (const Error&) {
            // If the copy's name exists now, another writer got there first and the next number is
            // tried; otherwise the write itself failed and the error goes on.
            if (!exists(copy)) throw;
        }
    }
    throw Error("Could not keep a copy of " + path + ": too many copies");
}

std::string FileSystem::kindOfMode(unsigned mode) {
    if (S_ISREG(mode)) return "a regular file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "not a file";
}

std::string FileSystem::notRegularKind(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    return kindOfMode(st.st_mode);
}

FileSystem::Bytes FileSystem::readBytes(const std::string& path) {
    FileInput input(path);
    return input.readAll();
}

FileSystem::Bytes FileSystem::readBytes(const std::string& path, std::uint64_t maxBytes) {
    FileInput input(path);
    return input.readAll(maxBytes);
}

bool FileSystem::tryReadBytes(const std::string& path, Bytes& out, std::uint64_t maxBytes, std::string* tooLarge) {
    try {
        // out is assigned only after the read has returned in full. FileTooLarge is caught before
        // its base Error, or its reason would be lost.
        out = readBytes(path, maxBytes);
    } catch (const FileTooLarge& e) {
        if (tooLarge) *tooLarge = e.reason();
        return false;
    } catch (const Error&) {
        return false;
    }
    return true;
}

std::string FileSystem::readText(const std::string& path) {
    Bytes bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void FileSystem::writeBytes(const std::string& path, const Bytes& bytes) {
    FileOutput output(path);
    output.write(bytes);
    // Closed here rather than by the destructor, so an error on closing reaches the caller.
    output.close();
}

void FileSystem::writeText(const std::string& path, const std::string& text) {
    writeBytes(path, Bytes(text.begin(), text.end()));
}

namespace {

enum class Target { Replace, MustBeNew };

// The order matters: the content is synced before the rename, so the target's name does not come
// to stand for data that has not reached the disk.
void writeAtomic(const std::string& path, const FileSystem::Bytes& bytes, const FileSystem::FailurePoint& hook,
                 Target target) {
    FileOutput temp = FileOutput::createUnique(uniqueTempPattern(path));
    try {
        // Set while the file still has its temporary name, so the target appears with its final
        // mode.
        temp.setMode(modeFor(path));
        temp.write(bytes);
        if (hook) hook("written");
        temp.sync();
        if (hook) hook("synced");
        temp.close();
        if (hook) hook("before-rename");
        // rename refuses an existing target, while std::rename swaps it in one step, so readers
        // find either the old file or the new one.
        if (target == Target::MustBeNew) {
            FileSystem::rename(temp.path(), path);
        } else if (std::rename(temp.path().c_str(), path.c_str()) != 0) {
            throw RenameError(temp.path(), path, errno);
        }
    } catch (...) {
        ::unlink(temp.path().c_str());
        // Exceptions of any type come through here, those thrown by a hook included, after the
        // temporary name is removed.
        throw;
    }
    syncFolder(Path::directory(path));
    // Writes killed before their rename left their temporary files; this one
    // has landed, so theirs are of no use any more.
    FileSystem::removeStaleTemporaries(path);
}

} // namespace

void FileSystem::writeBytesAtomic(const std::string& path, const Bytes& bytes, const FailurePoint& hook) {
    writeAtomic(path, bytes, hook, Target::Replace);
}

void FileSystem::writeNewBytesAtomic(const std::string& path, const Bytes& bytes, const FailurePoint& hook) {
    writeAtomic(path, bytes, hook, Target::MustBeNew);
}

bool FileSystem::isTemporaryName(const std::string& name, const std::string& target) {
    std::size_t marker = name.rfind(kTempMarker);
    // A marker at index 1, as in ..tmp-Ab12Cd, leaves no room for a target name between the dot
    // and the marker.
    if (name.size() < 2 || name[0] != '.' || marker == std::string::npos || marker < 2) return false;
    if (!isTempSuffix(std::string_view(name).substr(marker + std::strlen(kTempMarker)))) return false;
    if (target.empty()) return true;
    // For .a.json.tmp-Ab12Cd the marker is at 7, so a target must be 6 long and equal a.json.
    // Comparing the length as well keeps a target that merely starts the same from matching.
    return marker - 1 == target.size() && name.compare(1, marker - 1, target) == 0;
}

int FileSystem::removeStaleTemporaries(const std::string& path) {
    std::string name = Path::fileName(path);
    // An empty name would mean any target to removeTemporaries and clear the files of other
    // targets too.
    if (name.empty()) return 0;
    return removeTemporaries(Path::directory(path), name);
}

int FileSystem::removeStaleTemporariesIn(const std::string& dir) { return removeTemporaries(dir, {}); }

void FileSystem::writeTextAtomic(const std::string& path, const std::string& text, const FailurePoint& hook) {
    writeBytesAtomic(path, Bytes(text.begin(), text.end()), hook);
}

} // namespace platform
