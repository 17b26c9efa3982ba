#include "platform/app/StorageTrouble.h"
#include "support/Statics.h"
#include "support/TimeScale.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::StorageTrouble;

// The platform's reset puts the storage trouble back with the rest.
class StorageTroubleGuardTest : public testing_support::FreshPlatformTest {};

// The save folder's check is asked before each write while it finds nothing;
// its first reason stops the run's writes for good, and it is never asked
// again (it says its line when it gives the reason, so once).
TEST_F(StorageTroubleGuardTest, IsAskedAtEachWriteUntilItGivesAReasonThenNeverAgain) {
    int asked = 0;
    bool moved = false;
    StorageTrouble::guard([&]() -> std::optional<std::string> {
        ++asked;
        if (!moved) return std::nullopt;
        return std::string("moved");
    });
    EXPECT_EQ(StorageTrouble::keepingNothing(), std::nullopt);
    EXPECT_FALSE(StorageTrouble::stopped());
    EXPECT_EQ(asked, 2);
    moved = true;
    EXPECT_EQ(StorageTrouble::keepingNothing(), "moved");
    EXPECT_EQ(StorageTrouble::keepingNothing(), "moved");
    EXPECT_TRUE(StorageTrouble::stopped());
    moved = false;
    EXPECT_EQ(StorageTrouble::keepingNothing(), "moved") << "a folder put back does not undo the stop";
    EXPECT_EQ(asked, 3);

    StorageTrouble::reset();
    EXPECT_EQ(StorageTrouble::keepingNothing(), std::nullopt);
    EXPECT_FALSE(StorageTrouble::stopped());
    EXPECT_EQ(asked, 3) << "a new run has no guard until it sets one";
}

// A run that keeps nothing from its start (no lock) says so in its own
// words, and its writers each say what they do not do: the guard is not
// asked, and it has not stopped anything.
TEST_F(StorageTroubleGuardTest, IsNotAskedInARunThatKeepsNothingFromItsStart) {
    int asked = 0;
    StorageTrouble::keepNothing("no lock");
    StorageTrouble::guard([&]() -> std::optional<std::string> {
        ++asked;
        return std::string("moved");
    });
    EXPECT_EQ(StorageTrouble::keepingNothing(), "no lock");
    EXPECT_FALSE(StorageTrouble::stopped());
    EXPECT_EQ(asked, 0);
}

// Writers on several threads at once: the reason is found, and said, once;
// those that waited for the check get its reason.
TEST_F(StorageTroubleGuardTest, ManyThreadsAskingAtOnceGetOneCheckThatFindsTheReason) {
    constexpr int kThreads = 8;
    std::atomic<int> asking{0};
    std::atomic<int> found{0};
    StorageTrouble::guard([&]() -> std::optional<std::string> {
        ++found;
        // The others are asking meanwhile, and wait for this check.
        testing_support::waitUntil([&] { return asking.load() == kThreads; }, std::chrono::milliseconds(10000),
                                   std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return std::string("moved");
    });
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&] {
            ++asking;
            for (int j = 0; j < 100; ++j)
                if (StorageTrouble::keepingNothing() == std::optional<std::string>("moved")) ++refused;
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(found.load(), 1);
    EXPECT_EQ(refused.load(), 800);
}

} // namespace
