#include "game/save/FolderLock.h"

#include "support/FolderFaults.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using save::FolderLock;

TEST(FolderLockTest, OneHolderAtATimeAndTheFolderIsFreeOnceItGoes) {
    testing_support::TempDir dir;
    const std::string folder = (dir / "saves").string() + "/";
    auto first = FolderLock::take(folder);
    ASSERT_TRUE(first);
    EXPECT_TRUE(fs::is_directory(folder));
    try {
        FolderLock::take(folder);
        ADD_FAILURE() << "taken twice";
    } catch (const FolderLock::InUse& e) {
        EXPECT_EQ(e.exitCode(), 1);
        EXPECT_EQ(std::string(e.what()).rfind("Quorlet Brindory is already running with the save folder " + folder, 0),
                  0u)
            << e.what();
    }
    first.reset();
    EXPECT_TRUE(FolderLock::take(folder));
    // The lock is the folder's own: no file is made for it.
    EXPECT_TRUE(fs::is_empty(folder));
}

// The lock is the kernel's flock on the folder, whoever takes it, and every
// spelling of the folder is the one folder.
TEST(FolderLockTest, AnFlockOfTheFolderByAnotherHolderRefusesItUnderEverySpelling) {
    testing_support::TempDir dir;
    fs::create_directories(dir / "saves" / "inner");
    fs::create_directory_symlink(dir / "saves", dir / "link");
    const int fd = ::open((dir / "saves").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    for (const fs::path& spelling : {dir / "saves", dir / "link", dir / "saves" / "inner" / ".."}) {
        SCOPED_TRACE(spelling.string());
        EXPECT_THROW(FolderLock::take(spelling.string() + "/"), FolderLock::InUse);
    }
    ::close(fd);
    EXPECT_TRUE(FolderLock::take((dir / "link").string() + "/"));
}

// Nothing done inside the folder while a game holds it lets a second holder
// in, and nothing found there keeps the first one out.
class FolderChangeTest : public ::testing::TestWithParam<testing_support::FolderChange> {};

TEST_P(FolderChangeTest, NeitherLetsASecondHolderInNorKeepsTheFirstOut) {
    testing_support::TempDir dir;
    const fs::path folder = dir / "saves";
    fs::create_directories(folder / "quorlets");
    std::ofstream(folder / "game.lock").flush();
    std::ofstream(folder / "game.json") << "{}";

    GetParam().apply(folder);
    auto first = FolderLock::take(folder.string() + "/");
    ASSERT_TRUE(first);

    // Once more while it is held, from a plain file (a pipe's open would wait).
    fs::remove_all(folder / "game.lock");
    std::ofstream(folder / "game.lock").flush();
    GetParam().apply(folder);
    EXPECT_THROW(FolderLock::take(folder.string() + "/"), FolderLock::InUse);
    first.reset();
    EXPECT_TRUE(FolderLock::take(folder.string() + "/"));
}

INSTANTIATE_TEST_SUITE_P(Changes, FolderChangeTest, ::testing::ValuesIn(testing_support::folderChanges()),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder that can not be made or opened is no second copy: a plain error,
// naming it with the system's reason, on which the game runs keeping nothing.
TEST(FolderLockTest, AFolderThatCanNotBeHadIsAnErrorOfItsOwn) {
    testing_support::TempDir dir;
    std::ofstream(dir / "file").flush();
    for (const std::string& folder : {(dir / "file").string() + "/", (dir / "file" / "saves").string() + "/"}) {
        SCOPED_TRACE(folder);
        try {
            FolderLock::take(folder);
            ADD_FAILURE() << "locked";
        } catch (const FolderLock::InUse& e) {
            ADD_FAILURE() << e.what();
        } catch (const platform::Error& e) {
            EXPECT_NE(std::string(e.what()).find(folder.substr(0, folder.size() - 1)), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(" ("), std::string::npos) << e.what();
        }
    }
}

} // namespace
