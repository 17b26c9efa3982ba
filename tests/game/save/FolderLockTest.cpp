#include "game/save/FolderLock.h"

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
    EXPECT_TRUE(fs::is_regular_file(folder + FolderLock::kFileName));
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
    // The file stays: a removed one would let two copies lock two files.
    EXPECT_TRUE(fs::exists(folder + FolderLock::kFileName));
}

// The lock is the kernel's flock on that file, whoever takes it.
TEST(FolderLockTest, AnFlockOfAnotherHolderRefusesIt) {
    testing_support::TempDir dir;
    const std::string folder = dir.str() + "/";
    const int fd = ::open((folder + FolderLock::kFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_THROW(FolderLock::take(folder), FolderLock::InUse);
    ::close(fd);
    EXPECT_TRUE(FolderLock::take(folder));
}

// A folder that can not hold the lock file is no second copy: a plain error,
// which the game reports as a folder it cannot keep anything in.
TEST(FolderLockTest, ALockFileThatCanNotBeHadIsAnErrorOfItsOwn) {
    testing_support::TempDir dir;
    fs::create_directories(dir / "folder" / FolderLock::kFileName);
    std::ofstream(dir / "file");
    for (const std::string& folder : {(dir / "folder").string() + "/", (dir / "file").string() + "/"}) {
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
