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
    EXPECT_FALSE(FileLock::tryTakeFolder(dir.str()));
    first.reset();
    EXPECT_TRUE(FileLock::tryTakeFolder(dir.str()));
}

// What can not be opened as a folder is an error with the path and the
// system's reason, never a holder.
TEST(FileLockTest, WhatIsNoFolderIsAnErrorThatSaysWhy) {
    testing_support::TempDir dir;
    std::ofstream(dir / "file").flush();
    for (const auto& [path, code] : {std::pair{(dir / "file").string(), ENOTDIR},
                                     std::pair{(dir / "missing").string(), ENOENT}}) {
        try {
            FileLock::tryTakeFolder(path);
            ADD_FAILURE() << "locked " << path;
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.message(), "Could not open the folder " + path + " (" + std::strerror(code) + ")");
        }
    }
}

} // namespace
