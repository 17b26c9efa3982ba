// A save whose stored set can not be listed writes, moves and releases
// nothing: each change of the model that is lost so is said once and noted
// for the player with what it costs; failed writes, moves and releases are
// said once for the run however many saves meet them.

#include "game/GameTestSupport.h"

#include "game/save/AbstractSave.h"
#include "platform/app/StorageTrouble.h"
#include "platform/errors/Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using game::QuorletLocation;
using platform::StorageTrouble;

constexpr const char* kUnlistable = "Could not read directory: /saves/quorlets (Permission denied)";

// Storage that lists until told not to, fails the operations it is told to,
// and records what it does.
class ScriptedSave : public save::AbstractSave {
public:
    bool listable = true;
    std::set<std::string> failing;  // "write {ID}", "move {ID}", "release {ID}", "game data"
    std::vector<save::FileReference> stored;
    std::vector<std::string> calls;
    int attempt = 0;

    std::vector<save::FileReference> loadQuorletReferences() override {
        if (!listable) throw platform::Error(kUnlistable);
        return stored;
    }
    void saveQuorlet(const game::QuorletPtr& q) override {
        // A new temporary name each time, as the file system's writes have.
        failIf("write " + q->id, "file_open: /saves/quorlets/." + q->id + ".png.tmp-" + std::to_string(++attempt) +
                                     " (No space left on device)");
        calls.push_back("write " + q->id);
        stored.push_back(save::FileReference::of(q->id, q->location));
    }
    void moveQuorlet(const game::QuorletPtr& q, const save::FileReference& from) override {
        failIf("move " + q->id, "Could not rename (Permission denied)");
        calls.push_back("move " + q->id);
        std::erase(stored, from);
        stored.push_back(save::FileReference{q->id, q->location, from.fileName});
    }
    void deleteQuorlet(const save::FileReference& ref) override {
        failIf("release " + ref.id, "Could not rename into released (Permission denied)");
        calls.push_back("release " + ref.id);
        std::erase(stored, ref);
    }
    void saveGameData(const save::GameData&) override {
        failIf("game data", "file_open: /saves/.game.json.tmp-" + std::to_string(++attempt) + " (Permission denied)");
        calls.push_back("game data");
    }

private:
    void failIf(const std::string& call, const std::string& why) const {
        if (failing.count(call)) throw platform::Error(why);
    }
};

class UnlistedSaveTest : public game_test::GameTest {
protected:
    int linesWith(const std::string& text) const {
        return static_cast<int>(std::count_if(logged.begin(), logged.end(), [&text](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    static std::string notice() { return StorageTrouble::notice().value_or("(none)"); }
};

TEST_F(UnlistedSaveTest, WithoutAListingNothingIsDoneAndEachLossIsSaidOnceAndNoticed) {
    ScriptedSave save;
    auto placed = makeQuorlet("{PLACED}", QuorletLocation::NONE, {1, 1, 1});
    auto gone = makeQuorlet("{GONE}", QuorletLocation::NONE, {1, 1, 1});
    ASSERT_TRUE(save.saveGame({{}, {placed, gone}}));
    save.calls.clear();

    save.listable = false;
    placed->location = QuorletLocation::MINE;
    auto made = makeQuorlet("{NEW}", QuorletLocation::NONE, {2, 2, 2});
    for (int round = 0; round < 2; ++round) EXPECT_FALSE(save.saveGame({{0, 0, 4}, {placed, made}}));
    EXPECT_TRUE(save.calls.empty()) << ::testing::PrintToString(save.calls);

    EXPECT_EQ(linesWith(std::string("Could not list the stored quorlets: ") + kUnlistable +
                        ". Nothing is written, moved or released while they can not be listed"),
              1)
        << ::testing::PrintToString(logged);
    for (const char* line : {"Quorlet {NEW} is not written to QuorletLocation.NONE {NEW}.png: the stored quorlets "
                             "could not be listed",
                             "Quorlet {PLACED} is not moved to QuorletLocation.MINE {PLACED}.png: the stored "
                             "quorlets could not be listed",
                             "Quorlet {GONE} is not released: the stored quorlets could not be listed",
                             "The game data the game data is not written: the stored quorlets could not be listed"})
        EXPECT_EQ(linesWith(line), 1) << line << "\n" << ::testing::PrintToString(logged);
    EXPECT_EQ(logged.size(), 5u) << ::testing::PrintToString(logged);

    // What each costs, a line each, none claiming the whole run.
    const std::string why = std::string(": ") + kUnlistable;
    EXPECT_EQ(notice(), "Your quorlets cannot be seen, so none can be made, placed or released" + why +
                            "\nA new quorlet will not be kept" + why + "\nA quorlet's move will not be kept" + why +
                            "\nA release will not be kept" + why + "\nThe best totals of this run will not be kept" +
                            why);

    // A listing again: the listing's own cause is gone, the losses stay.
    save.listable = true;
    EXPECT_TRUE(runLoad(save).isComplete());
    EXPECT_EQ(notice().find("cannot be seen"), std::string::npos) << notice();
    EXPECT_NE(notice().find("A new quorlet will not be kept"), std::string::npos) << notice();
}

// A failed write, move, release and game data write, met at every save: one
// line each for the run, the next save tries again, and a later success
// takes its cost out of the notice.
TEST_F(UnlistedSaveTest, AFailureMetAtEverySaveIsOneLineAndLeavesTheNoticeOnceDone) {
    struct Case {
        const char *name, *call, *line, *cost;
    };
    for (const Case& c : {Case{"write", "write {NEW}", "Could not save quorlet {NEW}: file_open: ", "A new quorlet"},
                          Case{"move", "move {OLD}", "Could not save quorlet {OLD}: Could not rename", "A quorlet's move"},
                          Case{"release", "release {GONE}", "Could not release the quorlet file", "A release"},
                          Case{"gameData", "game data", "Could not save the game data: ", "The best totals"}}) {
        SCOPED_TRACE(c.name);
        platform::resetStatics();
        logged.clear();
        ScriptedSave save;
        auto old = makeQuorlet("{OLD}", QuorletLocation::NONE, {1, 1, 1});
        auto gone = makeQuorlet("{GONE}", QuorletLocation::NONE, {1, 1, 1});
        ASSERT_TRUE(save.saveGame({{}, {old, gone}}));
        save.failing = {c.call};
        old->location = QuorletLocation::OFFICE;
        auto made = makeQuorlet("{NEW}", QuorletLocation::NONE, {2, 2, 2});
        for (int round = 0; round < 3; ++round) EXPECT_TRUE(save.saveGame({{round, 0, 0}, {old, made}}));
        EXPECT_EQ(linesWith(c.line), 1) << ::testing::PrintToString(logged);
        EXPECT_EQ(linesWith("the next save tries again"), 1) << ::testing::PrintToString(logged);
        EXPECT_EQ(notice().rfind(c.cost, 0), 0u) << notice();
        EXPECT_EQ(notice().find('\n'), std::string::npos) << notice();

        save.failing.clear();
        EXPECT_TRUE(save.saveGame({{5, 0, 0}, {old, made}}));
        EXPECT_FALSE(StorageTrouble::notice()) << notice();
        EXPECT_EQ(std::count(save.stored.begin(), save.stored.end(),
                             save::FileReference::of("{OLD}", QuorletLocation::OFFICE)),
                  1);
    }
}

// A run that keeps nothing (its folder's lock could not be had) does not try
// again: its lines do not say so, and the notice says only that nothing is
// kept.
TEST_F(UnlistedSaveTest, ARunThatKeepsNothingPromisesNoNextTry) {
    StorageTrouble::keepNothing("the save folder could not be locked: no, so nothing is written");
    StorageTrouble::note("the save folder could not be locked: no");
    ScriptedSave save;
    save.failing = {"write {NEW}", "game data"};
    for (int round = 0; round < 2; ++round)
        save.saveGame({{1, 0, 0}, {makeQuorlet("{NEW}", QuorletLocation::NONE, {1, 1, 1})}});
    EXPECT_EQ(linesWith("Could not save quorlet {NEW}"), 1) << ::testing::PrintToString(logged);
    EXPECT_EQ(linesWith("Could not save the game data"), 1) << ::testing::PrintToString(logged);
    EXPECT_EQ(linesWith("tries again"), 0) << ::testing::PrintToString(logged);
    EXPECT_EQ(notice(), "What you do in this run will not be kept: the save folder could not be locked: no");
}

// The notice's lines stand in a fixed order, each counting its causes and
// giving the first one's reason.
TEST(StorageTroubleTest, TheNoticeHasALinePerCostWithItsCountAndFirstReason) {
    using Cost = StorageTrouble::Cost;
    StorageTrouble::reset();
    EXPECT_FALSE(StorageTrouble::notice());
    StorageTrouble::note("no volume", Cost::VolumeSettings, "v");
    StorageTrouble::note("no room for A", Cost::NewQuorlet, "write:A");
    StorageTrouble::note("no room for A again", Cost::NewQuorlet, "write:A");
    StorageTrouble::note("no room for B", Cost::NewQuorlet, "write:B");
    EXPECT_EQ(StorageTrouble::notice(), "2 new quorlets will not be kept: no room for A\n"
                                        "The volume settings will not be kept: no volume");
    StorageTrouble::resolve("write:A");
    EXPECT_EQ(StorageTrouble::notice(), "A new quorlet will not be kept: no room for B\n"
                                        "The volume settings will not be kept: no volume");
    StorageTrouble::note("not locked");
    EXPECT_EQ(StorageTrouble::notice(), "What you do in this run will not be kept: not locked");
    EXPECT_EQ(StorageTrouble::first(), "no volume");
    StorageTrouble::reset();
}

} // namespace
