// A save whose stored set can not be listed: only quorlets it has never seen
// stored are written, nothing is moved or released, and each failure is
// said and noted for the player.

#include "game/GameTestSupport.h"

#include "game/save/AbstractSave.h"
#include "platform/app/StorageTrouble.h"
#include "platform/errors/Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using game::QuorletLocation;

// Storage that lists until told not to, and records what it is asked to do.
class ScriptedSave : public save::AbstractSave {
public:
    bool listable = true;
    std::vector<std::string> writable;  // ids whose write succeeds; empty: all
    std::vector<save::FileReference> stored;
    std::vector<std::string> calls;

    std::vector<save::FileReference> loadQuorletReferences() override {
        if (!listable) throw platform::Error("Could not read directory: /saves/quorlets (Permission denied)");
        return stored;
    }
    void saveQuorlet(const game::QuorletPtr& q) override {
        if (!writable.empty() && std::find(writable.begin(), writable.end(), q->id) == writable.end())
            throw platform::Error("file_open: /saves/quorlets/." + q->id + ".png.tmp-XXXXXX (Permission denied)");
        calls.push_back("write " + q->id);
        stored.push_back(save::FileReference::of(q->id, q->location));
    }
    void moveQuorlet(const game::QuorletPtr& q, const save::FileReference&) override { calls.push_back("move " + q->id); }
    void deleteQuorlet(const save::FileReference& ref) override { calls.push_back("release " + ref.id); }
    void saveGameData(const save::GameData&) override { calls.push_back("game data"); }
};

class UnlistedSaveTest : public game_test::GameTest {};

TEST_F(UnlistedSaveTest, OnlyQuorletsNeverSeenStoredAreWrittenAndNothingIsMovedOrReleased) {
    ScriptedSave save;
    auto old = makeQuorlet("{OLD}", QuorletLocation::NONE, {1, 1, 1});
    auto gone = makeQuorlet("{GONE}", QuorletLocation::NONE, {1, 1, 1});
    save.saveGame({{}, {old, gone}});
    save.calls.clear();

    save.listable = false;
    old->location = QuorletLocation::MINE;
    auto made = makeQuorlet("{NEW}", QuorletLocation::NONE, {2, 2, 2});
    save.saveGame({{}, {old, made}});
    EXPECT_EQ(save.calls, (std::vector<std::string>{"write {NEW}", "game data"}));
    EXPECT_TRUE(logHas("Could not list the stored quorlets: Could not read directory: /saves/quorlets (Permission "
                       "denied). Only new quorlets are written; none is moved or released this time."));
    // The listing, the move and the release that are not done.
    EXPECT_EQ(platform::StorageTrouble::count(), 3);

    // Written once: the next save finds it seen.
    save.calls.clear();
    save.saveGame({{}, {old, made}});
    EXPECT_EQ(save.calls, (std::vector<std::string>{"game data"}));
}

TEST_F(UnlistedSaveTest, AfterAFailedLoadOnlyTheNewQuorletsAreWrittenAndAFailedOneIsNamed) {
    ScriptedSave save;
    save.listable = false;
    EXPECT_TRUE(runLoad(save).isError());
    EXPECT_EQ(platform::StorageTrouble::first(), "Could not read directory: /saves/quorlets (Permission denied)");

    save.writable = {"{A}"};
    save.saveNewQuorlets({{}, {makeQuorlet("{A}", QuorletLocation::NONE, {1, 1, 1}),
                               makeQuorlet("{B}", QuorletLocation::OFFICE, {1, 1, 1})}});
    // No game data: its totals were never read.
    EXPECT_EQ(save.calls, (std::vector<std::string>{"write {A}"}));
    EXPECT_TRUE(logHas("Could not save quorlet {B}: file_open: /saves/quorlets/.{B}.png.tmp-XXXXXX (Permission "
                       "denied). Its file "));
    EXPECT_TRUE(logHas("{B}.png is not written; the next save tries again."));
    EXPECT_EQ(platform::StorageTrouble::count(), 2);
    // The first failure stays the one the player is told of.
    EXPECT_EQ(platform::StorageTrouble::first(), "Could not read directory: /saves/quorlets (Permission denied)");
}

// The listing fails at each load and save of the run: one line says so, and
// one line each names what can not be done then, the game data's write
// included: a quorlet that is not moved, one that is not released, and best
// totals that are not kept.
TEST_F(UnlistedSaveTest, WhatIsNotDoneWithoutAListingHasALineOnceInTheRun) {
    ScriptedSave save;
    auto placed = makeQuorlet("{PLACED}", QuorletLocation::NONE, {1, 1, 1});
    auto gone = makeQuorlet("{GONE}", QuorletLocation::NONE, {1, 1, 1});
    save.saveGame({{}, {placed, gone}});
    save.listable = false;
    for (int round = 0; round < 2; ++round) EXPECT_TRUE(runLoad(save).isError());
    placed->location = QuorletLocation::MINE;
    save.calls.clear();
    for (int round = 0; round < 2; ++round) {
        save.saveNewQuorlets({{0, 0, 4}, {placed}});
        save.saveGame({{0, 0, 4}, {placed}});
    }
    EXPECT_EQ(save.calls, (std::vector<std::string>{"game data", "game data"}));
    const auto count = [this](const std::string& text) {
        return std::count_if(logged.begin(), logged.end(),
                             [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_EQ(count("Could not list the stored quorlets: Could not read directory: /saves/quorlets (Permission "
                    "denied)"),
              2)
        << "the load's line and the save's, once each: " << ::testing::PrintToString(logged);
    EXPECT_EQ(count("Quorlet {PLACED} is not moved to QuorletLocation.MINE {PLACED}.png: the stored quorlets could not be listed "
                    "(Could not read directory: /saves/quorlets (Permission denied)). Its file QuorletLocation.NONE {PLACED}.png "
                    "stays where it is"),
              1)
        << ::testing::PrintToString(logged);
    EXPECT_EQ(count("Quorlet {GONE} is not released: the stored quorlets could not be listed"), 1)
        << ::testing::PrintToString(logged);
    EXPECT_EQ(count("The game data the game data is not written: the stored quorlets could not be listed"), 1)
        << ::testing::PrintToString(logged);
}

} // namespace
