/*
 * Checks that a folder lock has a single holder, reports why a folder can not be opened, and can
 * tell whether a path still leads to the folder it locked. The path tests run one body over a
 * table of changes: the body builds a folder and a link to it, takes the lock through the link,
 * applies the change and compares what notAt() says. The lock must be taken before the change,
 * since its answer is about the folder held from then on.
 */
#include "platform/util/FileLock.h"

#include "platform/errors/Error.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using platform::FileLock;

TEST(FileLockTest, AFolderHasOneHolderAtATime) {
    testing_support::TempDir dir;
    auto first = FileLock::tryTakeFolder(dir.str());
    ASSERT_TRUE(first);
    // A folder already held gives an empty result and no exception, even when the second attempt
    // comes from the same process.
    EXPECT_FALSE(FileLock::tryTakeFolder(dir.str()));
    // Destroying the lock object is what releases the folder.
    first.reset();
    EXPECT_TRUE(FileLock::tryTakeFolder(dir.str()));
}

// What can not be opened as a folder is an error with the path and the
// system's reason, never a holder.
TEST(FileLockTest, WhatIsNoFolderIsAnErrorThatSaysWhy) {
    testing_support::TempDir dir;
    // The temporary stream creates an empty file and closes it at the end of the statement.
    std::ofstream(dir / "file").flush();
    for (const auto& [path, code] : {std::pair{(dir / "file").string(), ENOTDIR},
                                     std::pair{(dir / "missing").string(), ENOENT}}) {
        try {
            FileLock::tryTakeFolder(path);
            // Returning at all is a failure here, whether or not a lock came back.
            ADD_FAILURE() << "locked " << path;
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.message(), "Could not open the folder " + path + " (" + std::strerror(code) + ")");
        }
    }
}

// What a lock says of its folder's path once the folder is changed from
// outside: a path that names the locked folder still, however it is
// reached, says nothing; one that names anything else says how.
struct PathChange {
    // Used as the test's name, so it must be unique in the table and hold only letters, digits or
    // underscores.
    const char* name;
    // Done to the folder at dir/"saves", locked through dir/"path" (a link
    // to it).
    void (*apply)(const fs::path& dir);
    // What notAt says; empty for nothing.
    const char* said;
};

// Links inside the folder are copied as links, so the copy has the same shape as the original but
// is a different folder.
void copyTo(const fs::path& from, const fs::path& to) {
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

const PathChange kPathChanges[] = {
    {"Unchanged", [](const fs::path&) {}, ""},
    {"FilesAddedAndRemovedInside",
     [](const fs::path& dir) {
         std::ofstream(dir / "saves" / "new.json") << "{}";
         fs::remove(dir / "saves" / "game.json");
         fs::create_directory(dir / "saves" / "quorlets" / "mine");
     },
     ""},
    {"RenamedAwayAndBack",
     [](const fs::path& dir) {
         // The folder that comes back is the very one that was locked, so a short absence leaves
         // no trace.
         fs::rename(dir / "saves", dir / "away");
         fs::rename(dir / "away", dir / "saves");
     },
     ""},
    {"RenamedAway", [](const fs::path& dir) { fs::rename(dir / "saves", dir / "away"); }, "it is no longer there"},
    {"RenamedAwayAndANewOneMade",
     [](const fs::path& dir) {
         // The lock stays with the renamed folder, while the path now names a new one.
         fs::rename(dir / "saves", dir / "away");
         fs::create_directory(dir / "saves");
     },
     "another folder is in its place"},
    {"ReplacedByACopy",
     [](const fs::path& dir) {
         fs::rename(dir / "saves", dir / "away");
         // Equal names and contents are not enough: the copy is another folder to the file system.
         copyTo(dir / "away", dir / "saves");
     },
     "another folder is in its place"},
    {"ReplacedByAFile",
     [](const fs::path& dir) {
         fs::rename(dir / "saves", dir / "away");
         std::ofstream(dir / "saves") << "x";
     },
     "something that is no folder is in its place"},
    {"RemovedWithItsFiles", [](const fs::path& dir) { fs::remove_all(dir / "saves"); }, "it is no longer there"},
    {"ItsLinkPointedAtACopy",
     [](const fs::path& dir) {
         // The locked folder keeps its place in this case; only the link used to reach it is
         // turned elsewhere.
         copyTo(dir / "saves", dir / "copy");
         fs::remove(dir / "path");
         fs::create_directory_symlink(dir / "copy", dir / "path");
     },
     "another folder is in its place"},
};

class FileLockPathTest : public ::testing::TestWithParam<PathChange> {};

TEST_P(FileLockPathTest, SaysWhetherThePathStillNamesTheLockedFolder) {
    testing_support::TempDir dir;
    fs::create_directories(dir / "saves" / "quorlets");
    std::ofstream(dir / "saves" / "game.json") << "{}";
    fs::create_directory_symlink(dir / "saves", dir / "path");
    // A final slash makes the system follow the link to its folder, while without it a call may
    // look at the link itself. Both spellings must give the same answers.
    for (const std::string& path : {(dir / "path").string(), (dir / "path").string() + "/"}) {
        SCOPED_TRACE(path);
        auto lock = FileLock::tryTakeFolder(path);
        ASSERT_TRUE(lock);
        // The text after << is evaluated only when the check fails, which means that there is a
        // message, so the optional is not read while empty.
        EXPECT_EQ(lock->notAt(path), std::nullopt) << *lock->notAt(path);
        // The lock was taken through the link, but the folder's direct path names the same folder
        // and is accepted too.
        EXPECT_EQ(lock->notAt((dir / "saves").string()), std::nullopt);
        lock.reset();
    }
    auto lock = FileLock::tryTakeFolder((dir / "path").string() + "/");
    ASSERT_TRUE(lock);
    GetParam().apply(dir.path());
    // The result is kept as an optional, so that silence can be told from a message; where a
    // message is expected, silence is shown as "nothing".
    const std::optional<std::string> said = lock->notAt((dir / "path").string() + "/");
    if (*GetParam().said == '\0')
        EXPECT_EQ(said, std::nullopt) << *said;
    else
        EXPECT_EQ(said.value_or("nothing"), GetParam().said);
}

// Names each case after its row, so a failure tells which change was not recognised instead of
// giving an index.
INSTANTIATE_TEST_SUITE_P(Changes, FileLockPathTest, ::testing::ValuesIn(kPathChanges),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
