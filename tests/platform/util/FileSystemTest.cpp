/*
 * Runs FileSystem, FileInput and FileOutput against the real file system, mostly inside a TempDir
 * that the test makes. Failures are judged by their text: errorOfAction turns a raised
 * platform::Error into its message, and refusedAs also checks the error code and both paths of a
 * refused rename. Atomic writes and the link rename report named steps to a hook; a test throws
 * from it to cut the operation short, then looks at the names and bytes left. Whole folder
 * listings are compared where a leftover temporary file would matter.
 */
#include "platform/util/FileSystem.h"

#include "platform/app/PlatformStatics.h"
#include "platform/errors/Error.h"
#include "platform/util/FileInput.h"
#include "platform/util/FileOutput.h"
#include "support/FifoGuard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

using platform::FileSystem;
using testing_support::TempDir;

namespace {

// Catches platform::Error alone, so another kind of exception escapes and fails the test. An
// action that raises nothing yields "(no error)", which matches none of the expected messages.
std::string errorOfAction(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::Error& e) {
        return e.message();
    }
    return "(no error)";
}

// A rename refused: its kind by the system's reason, and a message that
// names both paths and that reason. An empty from stands for a temporary
// name of the call's own.
::testing::AssertionResult refusedAs(const std::function<void()>& action, int code, const std::string& from,
                                     const std::string& to) {
    try {
        action();
    } catch (const platform::RenameError& e) {
        // For from "/t/a.png", to "/t/b.png" and EEXIST, head is "Could not rename /t/a.png" and
        // tail is " to /t/b.png (...)" with strerror's words in the brackets, so the check does
        // not depend on their wording.
        const std::string head = "Could not rename " + from, tail = " to " + to + " (" + std::strerror(code) + ")";
        const std::string said = e.message();
        // Both ends can match while other text stands between them, so a known from also fixes the
        // whole length. With an empty from the temporary name stands in the middle, and only the
        // two ends are compared.
        if (e.code() != code || !said.starts_with(head) || !said.ends_with(tail) ||
            (!from.empty() && said.size() != head.size() + tail.size()))
            return ::testing::AssertionFailure() << "refused as " << e.code() << ": " << said;
        return ::testing::AssertionSuccess();
    } catch (const platform::Error& e) {
        return ::testing::AssertionFailure() << "no RenameError: " << e.message();
    }
    return ::testing::AssertionFailure() << "not refused";
}

TEST(FileSystemTest, TextAndBytesRoundTrip) {
    TempDir dir;
    std::string path = (dir / "game.json").string();
    EXPECT_FALSE(FileSystem::exists(path));
    FileSystem::writeText(path, "{\"version\":1}");
    EXPECT_TRUE(FileSystem::exists(path));
    EXPECT_FALSE(FileSystem::isDirectory(path));
    EXPECT_EQ(FileSystem::readText(path), "{\"version\":1}");
    // A shorter write truncates.
    FileSystem::writeText(path, "x");
    EXPECT_EQ(FileSystem::readText(path), "x");

    // NULs at both ends, a line break and values above 127: stopping at a NUL or translating line
    // breaks would show as a difference.
    FileSystem::Bytes bytes{0, 0xFF, 0x89, '\n', 0};
    FileSystem::writeBytes(path, bytes);
    EXPECT_EQ(FileSystem::readBytes(path), bytes);
    FileSystem::writeBytes(path, {});
    EXPECT_TRUE(FileSystem::readBytes(path).empty());
}

TEST(FileSystemTest, OpenFailuresNameFileOpenAndThePath) {
    TempDir dir;
    std::string missing = (dir / "none" / "x.png").string();
    // rfind with position 0 can match only at the start, so this is a prefix test and the reason
    // that follows is left open. The folder "none" does not exist, which makes writing fail as
    // well as reading.
    EXPECT_EQ(errorOfAction([&] { FileSystem::readText(missing); }).rfind("file_open: " + missing, 0), 0u);
    EXPECT_EQ(errorOfAction([&] { FileSystem::writeText(missing, "x"); }).rfind("file_open: " + missing, 0), 0u);
    EXPECT_EQ(errorOfAction([&] { platform::FileInput in(missing); }).rfind("file_open: " + missing, 0), 0u);
    EXPECT_EQ(errorOfAction([&] { platform::FileOutput out(missing); }).rfind("file_open: " + missing, 0), 0u);
}

// A bounded read refuses a larger file by its size, before a byte is read:
// a sparse file of a gigabyte costs nothing.
TEST(FileSystemTest, ABoundedReadRefusesALargerFileBeforeItsBytesAreRead) {
    TempDir dir;
    std::string path = (dir / "q.png").string();
    FileSystem::writeBytes(path, {1, 2, 3, 4});
    // The limit is inclusive: four bytes pass a limit of 4 and are refused at 3.
    EXPECT_EQ(FileSystem::readBytes(path, 4), (FileSystem::Bytes{1, 2, 3, 4}));
    EXPECT_EQ(errorOfAction([&] { FileSystem::readBytes(path, 3); }),
              "file_read: " + path + " (4 bytes, more than the 3 it may have; it is not read)");
    // The cast makes the shift in a type of at least 64 bits. 1 << 30 is the 1073741824 of the
    // message below, and 1 << 20 its 1048576.
    std::filesystem::resize_file(path, std::uintmax_t(1) << 30);
    EXPECT_EQ(errorOfAction([&] { FileSystem::readBytes(path, 1 << 20); }),
              "file_read: " + path + " (1073741824 bytes, more than the 1048576 it may have; it is not read)");
}

TEST(FileSystemTest, ReadingAFolderAsAFileIsAnError) {
    TempDir dir;
    EXPECT_EQ(errorOfAction([&] { FileSystem::readText(dir.str()); }).rfind("file_read: " + dir.str(), 0), 0u);
}

// A named pipe, directly or through a link, is refused at once: its open
// would wait for a writer. A folder still fails at its read, as before.
TEST(FileSystemTest, ANamedPipeIsRefusedAtOnceAndNamedForWhatItIs) {
    TempDir dir;
    const std::string pipe = (dir / "pipe").string(), link = (dir / "link").string();
    ASSERT_TRUE(testing_support::FifoGuard::make(pipe));
    std::filesystem::create_symlink(pipe, link);
    FileSystem::writeText((dir / "plain").string(), "x");
    // The link is followed, so it gives the same answer as the pipe. An empty answer covers both a
    // regular file and a path with nothing there, so it does not prove that a file exists.
    EXPECT_EQ(FileSystem::notRegularKind(pipe), "a named pipe (FIFO)");
    EXPECT_EQ(FileSystem::notRegularKind(link), "a named pipe (FIFO)");
    EXPECT_EQ(FileSystem::notRegularKind(dir.str()), "a folder");
    EXPECT_EQ(FileSystem::notRegularKind((dir / "plain").string()), "");
    EXPECT_EQ(FileSystem::notRegularKind((dir / "none").string()), "");
    testing_support::FifoGuard guard({pipe});
    for (const std::string& path : {pipe, link})
        EXPECT_EQ(errorOfAction([&] { FileSystem::readBytes(path); }),
                  "file_open: " + path + " (not a regular file: a named pipe (FIFO))");
    EXPECT_FALSE(guard.hung());
    EXPECT_EQ(FileSystem::readText((dir / "plain").string()), "x");
}

// What readBytes raises for, tryReadBytes answers false for, and leaves what
// it was given as it was.
TEST(FileSystemTest, TryReadBytesAnswersFalseWhereReadBytesRaises) {
    TempDir dir;
    const std::string pipe = (dir / "pipe").string();
    ASSERT_TRUE(testing_support::FifoGuard::make(pipe));
    FileSystem::writeBytes((dir / "plain").string(), {7, 8});
    FileSystem::writeBytes((dir / "empty").string(), {});
    // expected is what out holds afterwards: a false answer must leave the {9} it started with,
    // while an empty file is a success and must replace it with {}.
    const struct {
        const char* name;
        std::string path;
        bool read;
        FileSystem::Bytes expected;
    } cases[] = {
        {"a file", (dir / "plain").string(), true, {7, 8}},
        {"an empty file", (dir / "empty").string(), true, {}},
        {"nothing there", (dir / "none").string(), false, {9}},
        {"a folder", dir.str(), false, {9}},
        {"a named pipe", pipe, false, {9}},
    };
    testing_support::FifoGuard guard({pipe});
    for (const auto& c : cases) {
        FileSystem::Bytes out{9};
        EXPECT_EQ(FileSystem::tryReadBytes(c.path, out), c.read) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
    }
    EXPECT_FALSE(guard.hung());
}

// The system's words for an errno value end a message in brackets.
TEST(FileSystemTest, SystemReasonNamesTheErrorInBrackets) {
    EXPECT_EQ(platform::systemReason(ENOENT), std::string(" (") + std::strerror(ENOENT) + ")");
    // systemReason without an argument uses the current errno, so no call that could change errno
    // may come between this line and the next.
    errno = EACCES;
    EXPECT_EQ(platform::systemReason(), std::string(" (") + std::strerror(EACCES) + ")");
    EXPECT_EQ(errorOfAction([] { FileSystem::deleteFile("/nonexistent-folder/x"); }),
              "Could not delete file: /nonexistent-folder/x" + platform::systemReason(ENOENT));
}

TEST(FileSystemTest, StreamsWriteAndReadBytes) {
    TempDir dir;
    std::string path = (dir / "a.bin").string();
    {
        // The inner block destroys the writer before the reader opens the path. The two writes
        // follow one another, giving 1, 2, 3, 4.
        platform::FileOutput out(path);
        out.write({1, 2, 3});
        out.write({4});
        out.close();
    }
    platform::FileInput in(path);
    std::uint8_t first[2];
    // ASSERT_EQ stops the test here on a short read, because first is uninitialised and is read
    // next. The reader keeps its position: readAll then gives {3, 4}, and at the end of the file
    // an empty vector, not an error.
    ASSERT_EQ(in.read(first, 2), 2u);
    EXPECT_EQ(first[1], 2);
    EXPECT_EQ(in.readAll(), (std::vector<std::uint8_t>{3, 4}));
    EXPECT_TRUE(in.readAll().empty());
}

TEST(FileSystemTest, ReadDirectoryListsNamesSortedWithoutDots) {
    TempDir dir;
    FileSystem::writeText((dir / "b.png").string(), "");
    FileSystem::writeText((dir / "a.png").string(), "");
    FileSystem::createDirectory((dir / "kitchen").string());
    FileSystem::writeText((dir / ".hidden").string(), "");
    // Names are in byte order and a dot comes before the letters, so .hidden is first. The entries
    // "." and ".." are left out, but not other names that start with a dot.
    EXPECT_EQ(FileSystem::readDirectory(dir.str()), (std::vector<std::string>{".hidden", "a.png", "b.png", "kitchen"}));
    EXPECT_TRUE(FileSystem::isDirectory((dir / "kitchen").string()));
    std::string missing = (dir / "nope").string();
    EXPECT_EQ(errorOfAction([&] { FileSystem::readDirectory(missing); }),
              "Could not read directory: " + missing + " (" + std::strerror(ENOENT) + ")");
}

TEST(FileSystemTest, CreateDirectoryMakesParentsAndAcceptsAnExistingFolder) {
    TempDir dir;
    std::string deep = (dir / "quorlets" / "released").string();
    FileSystem::createDirectory(deep);
    EXPECT_TRUE(FileSystem::isDirectory(deep));
    EXPECT_NO_THROW(FileSystem::createDirectory(deep));
}

TEST(FileSystemTest, CreateDirectoryFailureNamesThePath) {
    TempDir dir;
    std::string file = (dir / "plain").string();
    FileSystem::writeText(file, "");
    // A folder can neither replace a file nor live below one.
    // With the system's reason, whichever it gives.
    const auto withReason = [](const std::string& error, const std::string& path) {
        // An error with empty brackets is exactly head.size() + 1 long, so the length test below
        // demands at least one character of reason.
        const std::string head = "Could not create directory: " + path + " (";
        return error.size() > head.size() + 1 && error.compare(0, head.size(), head) == 0 && error.back() == ')';
    };
    EXPECT_PRED2(withReason, errorOfAction([&] { FileSystem::createDirectory(file); }), file);
    std::string below = file + "/sub";
    EXPECT_PRED2(withReason, errorOfAction([&] { FileSystem::createDirectory(below); }), below);
}

TEST(FileSystemTest, DeleteFile) {
    TempDir dir;
    std::string path = (dir / "x").string();
    FileSystem::writeText(path, "x");
    FileSystem::deleteFile(path);
    EXPECT_FALSE(FileSystem::exists(path));
    EXPECT_EQ(errorOfAction([&] { FileSystem::deleteFile(path); }).rfind("Could not delete file: " + path, 0), 0u);
}

TEST(FileSystemTest, AtomicWriteReplacesContentAndLeavesNoTempFile) {
    TempDir dir;
    std::string path = (dir / "game.json").string();
    FileSystem::writeTextAtomic(path, "new file");
    EXPECT_EQ(FileSystem::readText(path), "new file");
    FileSystem::writeTextAtomic(path, "second");
    EXPECT_EQ(FileSystem::readText(path), "second");
    EXPECT_EQ(FileSystem::readDirectory(dir.str()), std::vector<std::string>{"game.json"});
}

TEST(FileSystemTest, AtomicWriteKeepsTheFileMode) {
    TempDir dir;
    std::string path = (dir / "game.json").string();
    FileSystem::writeTextAtomic(path, "a");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries. A file that was not there
    // before gets 0644; the next write takes over the 0640 of the file it replaces.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ::chmod(path.c_str(), 0640);
    FileSystem::writeTextAtomic(path, "b");
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Written over a file its owner could not read, the new one can be read.
    ::chmod(path.c_str(), 0044);
    // The owner's read and write bits are added to the old mode, 0044 | 0600 = 0644, and the bits
    // of group and others stay.
    FileSystem::writeTextAtomic(path, "c");
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(FileSystemTest, AtomicWriteInterruptedBeforeItsRenameKeepsTheOldContent) {
    for (const char* step : {"written", "synced", "before-rename"}) {
        TempDir dir;
        std::string path = (dir / "game.json").string();
        FileSystem::writeText(path, "old content");
        std::vector<std::string> seen;
        // The exception passes through writeTextAtomic to errorOfAction, so the error text proves
        // that the step was reached, and seen.back() that no further step was reported after it.
        auto hook = [&](const std::string& at) {
            seen.push_back(at);
            if (at == step) throw platform::Error(std::string("interrupted at ") + step);
        };
        EXPECT_EQ(errorOfAction([&] { FileSystem::writeTextAtomic(path, "new content", hook); }),
                  std::string("interrupted at ") + step);
        EXPECT_EQ(seen.back(), step);
        EXPECT_EQ(FileSystem::readText(path), "old content") << step;
        // An exception from the hook makes the write remove its own temporary file, so the old
        // target is the only entry left.
        EXPECT_EQ(FileSystem::readDirectory(dir.str()), std::vector<std::string>{"game.json"}) << step;
    }
}

TEST(FileSystemTest, AtomicWriteIntoAMissingFolderFailsCleanly) {
    TempDir dir;
    std::string path = (dir / "none" / "game.json").string();
    EXPECT_EQ(errorOfAction([&] { FileSystem::writeTextAtomic(path, "x"); }).rfind("file_open: ", 0), 0u);
}

// What killed writes leave behind: temporary files of the target and of
// another file, beside look-alikes that are no temporary files.
void writeStaleFixture(const TempDir& dir) {
    // A temporary name is a dot, the target's name, ".tmp-" and exactly six letters or digits. The
    // look-alikes break this by five characters, no leading dot, an added ".bak" or an underscore.
    // ".xgame.json.tmp-ABCDEF" is well formed but belongs to xgame.json, so matching only part of
    // the target's name would wrongly take it.
    for (const char* name : {".game.json.tmp-Ab12Cd", ".game.json.tmp-000000", ".other.sol.tmp-XyZ789", "other.sol",
                             ".game.json.tmp-short", "game.json.tmp-ABCDEF", ".game.json.tmp-ABCDEF.bak",
                             ".game.json.tmp-AB_DEF", ".xgame.json.tmp-ABCDEF"}) {
        FileSystem::writeText((dir / name).string(), "stale");
    }
    // "Folder" has six letters, so this name fits the pattern in full, and only being a directory
    // keeps it from removal.
    FileSystem::createDirectory((dir / ".game.json.tmp-Folder").string());
}

TEST(FileSystemTest, AFinishedAtomicWriteRemovesTheStaleTemporaryFilesOfItsTargetOnly) {
    TempDir dir;
    writeStaleFixture(dir);
    std::string path = (dir / "game.json").string();
    // A failed write cleans nothing up.
    auto fail = [](const std::string& at) {
        if (at == "synced") throw platform::Error("killed");
    };
    EXPECT_EQ(errorOfAction([&] { FileSystem::writeTextAtomic(path, "x", fail); }), "killed");
    EXPECT_TRUE(FileSystem::exists((dir / ".game.json.tmp-Ab12Cd").string()));

    FileSystem::writeTextAtomic(path, "{}");
    EXPECT_EQ(FileSystem::readText(path), "{}");
    // The fixture makes ten entries; two temporaries of game.json go and game.json itself comes,
    // which leaves nine. The temporary of other.sol stays, though it is just as stale.
    EXPECT_EQ(FileSystem::readDirectory(dir.str()),
              (std::vector<std::string>{".game.json.tmp-ABCDEF.bak", ".game.json.tmp-AB_DEF", ".game.json.tmp-Folder",
                                        ".game.json.tmp-short", ".other.sol.tmp-XyZ789", ".xgame.json.tmp-ABCDEF",
                                        "game.json", "game.json.tmp-ABCDEF", "other.sol"}));
}

TEST(FileSystemTest, TemporaryNamesAndTheFolderSweep) {
    // With one argument the target may have whatever name; with two it must match in full. "a" is
    // refused although the target's name starts with it, since ".png" is left over.
    EXPECT_TRUE(FileSystem::isTemporaryName(".a.png.tmp-Ab12Cd"));
    EXPECT_TRUE(FileSystem::isTemporaryName(".a.png.tmp-Ab12Cd", "a.png"));
    EXPECT_FALSE(FileSystem::isTemporaryName(".a.png.tmp-Ab12Cd", "b.png"));
    EXPECT_FALSE(FileSystem::isTemporaryName(".a.png.tmp-Ab12Cd", "a"));
    // The first two leave no target name before ".tmp-". The others lack the leading dot, end in
    // five or seven characters instead of six, or hold a slash among the six.
    for (const char* name : {"..tmp-ABCDEF", ".tmp-ABCDEF", "a.png.tmp-ABCDEF", ".a.tmp-ABCDE", ".a.tmp-ABCDEFG", ".a.tmp-AB/DEF"})
        EXPECT_FALSE(FileSystem::isTemporaryName(name)) << name;

    TempDir dir;
    writeStaleFixture(dir);
    // The sweep is not tied to one target: two temporaries of game.json, one of other.sol and one
    // of xgame.json make four. The folder with a fitting name is neither counted nor removed.
    EXPECT_EQ(FileSystem::removeStaleTemporariesIn(dir.str()), 4);
    EXPECT_FALSE(FileSystem::exists((dir / ".other.sol.tmp-XyZ789").string()));
    EXPECT_TRUE(FileSystem::exists((dir / "other.sol").string()));
    EXPECT_TRUE(FileSystem::isDirectory((dir / ".game.json.tmp-Folder").string()));
    EXPECT_EQ(FileSystem::removeStaleTemporariesIn((dir / "missing").string()), 0);
}

TEST(FileSystemTest, AtomicWriteOfANewFileRefusesAnExistingOne) {
    TempDir dir;
    std::string path = (dir / "q.png").string();
    FileSystem::writeNewBytesAtomic(path, {1, 2, 3});
    EXPECT_EQ(FileSystem::readBytes(path), (FileSystem::Bytes{1, 2, 3}));
    // From the temporary file, whose name is its own.
    EXPECT_TRUE(refusedAs([&] { FileSystem::writeNewBytesAtomic(path, {9}); }, EEXIST, "", path));
    EXPECT_EQ(FileSystem::readBytes(path), (FileSystem::Bytes{1, 2, 3}));
    EXPECT_EQ(FileSystem::readDirectory(dir.str()), std::vector<std::string>{"q.png"});
}

} // namespace

namespace {

using RenameWay = void (*)(const std::string&, const std::string&);

// Both ways of renaming keep the same promise: move, never overwrite.
class RenameTest : public ::testing::TestWithParam<RenameWay> {
protected:
    void rename(const std::string& from, const std::string& to) { GetParam()(from, to); }
    // dir must stay declared before from and to: members are initialised in order of declaration,
    // and both paths are built from it.
    TempDir dir;
    std::string from = (dir / "a.png").string();
    std::string to = (dir / "b.png").string();
};

TEST_P(RenameTest, MovesAFile) {
    FileSystem::writeText(from, "A");
    rename(from, to);
    EXPECT_FALSE(FileSystem::exists(from));
    EXPECT_EQ(FileSystem::readText(to), "A");
}

TEST_P(RenameTest, NeverOverwritesAndRefusesAMissingSource) {
    FileSystem::writeText(from, "A");
    FileSystem::writeText(to, "B");
    EXPECT_TRUE(refusedAs([&] { rename(from, to); }, EEXIST, from, to));
    EXPECT_EQ(FileSystem::readText(from), "A");
    EXPECT_EQ(FileSystem::readText(to), "B");
    std::string missing = (dir / "missing.png").string();
    std::string other = (dir / "c.png").string();
    // The target name is free here, so the refusal can only come from the source, and no file may
    // appear under the target name.
    EXPECT_TRUE(refusedAs([&] { rename(missing, other); }, ENOENT, missing, other));
    EXPECT_FALSE(FileSystem::exists(other));
}

TEST_P(RenameTest, MovesAFolderButNotOntoAnother) {
    FileSystem::createDirectory(from);
    rename(from, to);
    EXPECT_TRUE(FileSystem::isDirectory(to));
    // The source is made again while to still holds the first folder. That folder is empty, a case
    // in which a plain POSIX rename would replace it, so this checks more than the system's
    // default behaviour.
    FileSystem::createDirectory(from);
    EXPECT_TRUE(refusedAs([&] { rename(from, to); }, EEXIST, from, to));
    EXPECT_TRUE(FileSystem::isDirectory(from));
}

TEST_P(RenameTest, LeavesNoOtherName) {
    FileSystem::writeText(from, "A");
    // b.pngx begins with the target's whole name, and must be neither taken for the target nor
    // removed as a leftover.
    FileSystem::writeText(to + "x", "B");
    rename(from, to);
    EXPECT_EQ(FileSystem::readDirectory(dir.str()), (std::vector<std::string>{"b.png", "b.pngx"}));
    EXPECT_TRUE(refusedAs([&] { rename(to + "x", to); }, EEXIST, to + "x", to));
    EXPECT_EQ(FileSystem::readDirectory(dir.str()), (std::vector<std::string>{"b.png", "b.pngx"}));
}

// The index follows the Values list, 0 for rename and 1 for renameByLink, so reordering the list
// means changing the names too. gtest puts the text into the test's name, where it must be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Ways, RenameTest, ::testing::Values(&FileSystem::rename, &FileSystem::renameByLink),
                         [](const ::testing::TestParamInfo<RenameWay>& info) {
                             return info.index == 0 ? std::string("noReplaceFlag") : std::string("hardLink");
                         });

} // namespace

namespace {

// rename on the way it takes where the kernel refuses the no-replace flag.
class LinkRenameTest : public ::testing::Test {
protected:
    // The flag is set after the reset, so the reset cannot undo it.
    void SetUp() override {
        platform::resetStatics();
        FileSystem::forceLinkRename = true;
    }
    void TearDown() override { platform::resetStatics(); }
    TempDir dir;
    std::string from = (dir / "a" / "q.png").string();
    std::string to = (dir / "b" / "q.png").string();
};

TEST_F(LinkRenameTest, MovesAndRefusesAsTheNoReplaceFlagDoes) {
    FileSystem::createDirectory((dir / "a").string());
    FileSystem::createDirectory((dir / "b").string());
    FileSystem::writeText(from, "A");
    std::vector<std::string> steps;
    // The hook holds a reference to the local steps, so it must not be called once this test's
    // body has ended.
    FileSystem::linkRenameHook = [&steps](const std::string& step) { steps.push_back(step); };
    FileSystem::rename(from, to);
    // The target's link comes before the source's unlink, so the file has a name at every moment.
    // The temporary comes first, so that a cut between the two can be recognised.
    EXPECT_EQ(steps, (std::vector<std::string>{"temporary", "linked", "source-unlinked"}));
    EXPECT_TRUE(FileSystem::readDirectory((dir / "a").string()).empty());
    EXPECT_EQ(FileSystem::readDirectory((dir / "b").string()), (std::vector<std::string>{"q.png"}));
    FileSystem::writeText(from, "B");
    EXPECT_TRUE(refusedAs([&] { FileSystem::rename(from, to); }, EEXIST, from, to));
    EXPECT_EQ(FileSystem::readText(from), "B");
    EXPECT_EQ(FileSystem::readText(to), "A");
    EXPECT_EQ(FileSystem::readDirectory((dir / "b").string()), (std::vector<std::string>{"q.png"}));
}

// A kill between the target's link and the source's unlink leaves one file
// under both names, and beside the target a temporary name that says which
// of the two is the new one.
TEST_F(LinkRenameTest, ACutShortRenameLeavesTheNameOfItsTarget) {
    FileSystem::createDirectory((dir / "a").string());
    FileSystem::createDirectory((dir / "b").string());
    FileSystem::writeText(from, "A");
    FileSystem::linkRenameHook = [](const std::string& step) {
        // Unlike an exception from writeTextAtomic's hook, this one leaves the temporary name in
        // place, as the two names found in folder b show.
        if (step == "linked") throw std::runtime_error("killed");
    };
    EXPECT_THROW(FileSystem::rename(from, to), std::runtime_error);
    ASSERT_TRUE(FileSystem::sameFile(from, to));
    auto names = FileSystem::readDirectory((dir / "b").string());
    ASSERT_EQ(names.size(), 2u);
    // The list is sorted and a dot comes before "q", so names[0] is the temporary and names[1] is
    // q.png.
    std::string temporary = (dir / "b" / names[0]).string();
    EXPECT_TRUE(FileSystem::isTemporaryName(names[0], "q.png")) << names[0];
    EXPECT_EQ(FileSystem::cutRenameTarget(temporary), to);
    EXPECT_EQ(FileSystem::cutRenameTarget(from), "");
    EXPECT_EQ(FileSystem::cutRenameTarget(to), "");
    // Once the source is gone the rename is no longer cut short.
    FileSystem::deleteFile(from);
    EXPECT_EQ(FileSystem::cutRenameTarget(temporary), "");
}

TEST(FileSystemKeepCopyTest, KeepsTheBytesBesideTheFileOnceUnderTheFirstFreeName) {
    TempDir dir;
    std::string path = (dir / "game.json").string();
    FileSystem::writeText(path, "broken");
    EXPECT_EQ(FileSystem::keepCopy(path, ".old"), path + ".old");
    EXPECT_EQ(FileSystem::keepCopy(path, ".old"), path + ".old") << "the same file is kept once";
    // The atomic write puts a different file at path, so the kept one holds its old bytes even if
    // it was a second name of the same file. Writing in place could change both.
    FileSystem::writeTextAtomic(path, "fixed");
    EXPECT_EQ(FileSystem::readText(path + ".old"), "broken");
    // path is now a new file with the same bytes as .old, so only comparing contents can show that
    // they are already kept.
    FileSystem::writeTextAtomic(path, "broken");
    EXPECT_EQ(FileSystem::keepCopy(path, ".old"), path + ".old") << "the same bytes are kept once";
    FileSystem::writeTextAtomic(path, "broken too");
    // .old holds other bytes and .old-1 is now a folder, so the search for a free name goes on to
    // .old-2.
    FileSystem::createDirectory(path + ".old-1");
    EXPECT_EQ(FileSystem::keepCopy(path, ".old"), path + ".old-2");
    EXPECT_EQ(FileSystem::readText(path + ".old-2"), "broken too");
    EXPECT_EQ(FileSystem::readText(path + ".old"), "broken");
    // "BROKEN" and the "broken" in .old are both six bytes long, so comparing sizes alone would
    // return .old and leave the new bytes without a copy. The names up to .old-2 are taken, which
    // leaves .old-3.
    FileSystem::writeTextAtomic(path, "BROKEN");
    EXPECT_EQ(FileSystem::keepCopy(path, ".old"), path + ".old-3") << "the same size is not the same bytes";
    EXPECT_EQ(FileSystem::readText(path + ".old"), "broken");
    EXPECT_THROW(FileSystem::keepCopy((dir / "missing").string(), ".old"), platform::Error);
}

} // namespace
