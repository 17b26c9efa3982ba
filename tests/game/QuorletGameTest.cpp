/*
 * Checks how QuorletGame turns its list of quorlets into totals, best totals and slots, and how
 * that model loads, saves and hands out unlocks and ids. The model lives in statics, so a test
 * changes it in place and then calls calculateStats, since adding or moving a quorlet recalculates
 * nothing by itself. Loading is asynchronous: a test writes files into the storage folder, calls
 * load, and runs the main thread until idle before it reads the result.
 */
#include "game/GameTestSupport.h"

#include "game/save/FileSystemSave.h"
#include "kite/math/KtRandom.h"
#include "kite/text/KtText.h"
#include "platform/app/AssetLibrary.h"
#include "platform/app/AssetManifest.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>

#include <deque>
#include <regex>

using game::QuorletGame;
using game::QuorletLocation;
using game::QuorletStats;
using game_test::GameTest;
using ::testing::ElementsAre;

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

class QuorletGameTest : public GameTest {
protected:
    // The id is the list's size before the push, so the first quorlet of an empty list is "{0}"
    // and the next "{1}". The save test relies on this when it looks for the released file of
    // "{0}".
    game::QuorletPtr add(QuorletLocation location, QuorletStats stats) {
        auto q = makeQuorlet("{" + std::to_string(QuorletGame::quorletList.size()) + "}", location, stats);
        QuorletGame::quorletList.push_back(q);
        return q;
    }
    // Lists images under the given asset keys, each a PNG of its own size.
    void registerImages(const std::vector<std::string>& keys) {
        platform::AssetManifest manifest;
        manifest.name = "default";
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // The width is the index plus one, so the first picture is 1x1 and the fourth 4x1;
            // starting at one avoids an empty bitmap.
            auto bitmap = platform::BitmapData::create(int(i) + 1, 1, true, 0xFF112233);
            std::string file = "img" + std::to_string(i) + ".png";
            platform::FileSystem::writeBytes((assets_ / file).string(), bitmap->encode(bitmap->rect()));
            manifest.assets.push_back({keys[i], file, platform::AssetType::IMAGE});
        }
        platform::Assets::registerLibrary("default", std::make_shared<platform::AssetLibrary>(manifest, assets_.str()));
    }

    // A member rather than a local of registerImages, so the folder the library was given still
    // exists while the test body asks for pictures.
    testing_support::TempDir assets_;
};

TEST_F(QuorletGameTest, StartValues) {
    EXPECT_FALSE(QuorletGame::loaded);
    EXPECT_FALSE(QuorletGame::cursorGrab);
    EXPECT_EQ(QuorletGame::quorletSlots, 2);
    EXPECT_TRUE(QuorletGame::quorletList.empty());
    EXPECT_EQ(QuorletGame::stats, QuorletStats{});
    EXPECT_EQ(QuorletGame::bestStats, QuorletStats{});
    EXPECT_TRUE(std::dynamic_pointer_cast<save::FileSystemSave>(QuorletGame::saveSys));
}

// With nothing in the list the slots still follow the best cooking total: 5 gives 4 slots, and
// once the best is cleared the next call brings them back to 2. The slot count is thus derived
// anew on each call, not only ever raised.
TEST_F(QuorletGameTest, EmptyListGivesZeroTotalsAndKeepsTheBest) {
    QuorletGame::bestStats = {3, 5, 7};
    QuorletGame::calculateStats();
    EXPECT_EQ(QuorletGame::stats, QuorletStats{});
    EXPECT_EQ(QuorletGame::bestStats, (QuorletStats{3, 5, 7}));
    EXPECT_EQ(QuorletGame::quorletSlots, 4);
    QuorletGame::bestStats = {};
    QuorletGame::calculateStats();
    EXPECT_EQ(QuorletGame::quorletSlots, 2);
}

// The fields are working, cooking, mining in that order. The mine takes only the third (3 + 4 =
// 7), the kitchen the second (6) and the office the first (8), while the idle quorlet's hundreds
// count nowhere.
TEST_F(QuorletGameTest, EachLocationAddsItsOwnPointsOnly) {
    add(QuorletLocation::MINE, {1, 2, 3});
    add(QuorletLocation::MINE, {1, 2, 4});
    add(QuorletLocation::KITCHEN, {5, 6, 7});
    add(QuorletLocation::OFFICE, {8, 9, 10});
    add(QuorletLocation::NONE, {100, 100, 100});
    QuorletGame::calculateStats();
    EXPECT_EQ(QuorletGame::stats, (QuorletStats{8, 6, 7}));
    EXPECT_EQ(QuorletGame::bestStats, (QuorletStats{8, 6, 7}));
    EXPECT_EQ(QuorletGame::quorletSlots, 5);
}

TEST_F(QuorletGameTest, MovingBackToNoneLowersTheTotalButNotTheBestNorTheSlots) {
    auto cook = add(QuorletLocation::KITCHEN, {0, 4, 0});
    QuorletGame::calculateStats();
    EXPECT_EQ(QuorletGame::quorletSlots, 4);
    // The move takes effect only at the next calculateStats. The total then drops from 4 to 0, but
    // the best stays at 4, and the slots with it.
    cook->location = QuorletLocation::NONE;
    QuorletGame::calculateStats();
    EXPECT_EQ(QuorletGame::stats.cooking, 0);
    EXPECT_EQ(QuorletGame::bestStats.cooking, 4);
    EXPECT_EQ(QuorletGame::quorletSlots, 4);
}

// The slots are 2 plus one for each kitchen unlock cost (2, 4, 6, 8, 10) that the best cooking
// total has reached. A best of 5 has passed 2 and 4 and gives 4 slots, 9 has passed four costs and
// gives 6, and from 10 upwards the count stays at 7.
TEST_F(QuorletGameTest, SlotsFollowTheBestCookingTotal) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 2}, {1, 2}, {2, 3}, {5, 4}, {9, 6}, {10, 7}, {1000, 7}};
    for (auto [cooking, slots] : cases) {
        QuorletGame::bestStats = {0, cooking, 0};
        QuorletGame::calculateStats();
        EXPECT_EQ(QuorletGame::quorletSlots, slots) << cooking;
    }
}

// A wrapped sum of two kMax values would turn negative and also spoil the best total. The office's
// -5 shows that a total may go below zero, while the best, being the larger of old and new, stays
// at 0.
TEST_F(QuorletGameTest, SumsSaturateInsteadOfOverflowing) {
    add(QuorletLocation::MINE, {0, 0, kMax});
    add(QuorletLocation::MINE, {0, 0, kMax});
    add(QuorletLocation::OFFICE, {-5, 0, 0});
    QuorletGame::calculateStats();
    EXPECT_EQ(QuorletGame::stats.mining, kMax);
    EXPECT_EQ(QuorletGame::bestStats.mining, kMax);
    EXPECT_EQ(QuorletGame::stats.working, -5);
    EXPECT_EQ(QuorletGame::bestStats.working, 0);
}

TEST_F(QuorletGameTest, UnlockQueuesOfTheBuiltInDatabase) {
    EXPECT_TRUE(QuorletGame::getUnlockQueueForLocation(QuorletLocation::NONE).empty());
    EXPECT_THAT(QuorletGame::getUnlockQueueForLocation(QuorletLocation::MINE), ElementsAre(0, 1, 2, 4, 6, 8));
    EXPECT_THAT(QuorletGame::getUnlockQueueForLocation(QuorletLocation::KITCHEN), ElementsAre(2, 4, 6, 8, 10));
    // Costs repeat when several items unlock at the same total, so the office queue starts with
    // three zeros and a caller must not treat the costs as unique.
    EXPECT_THAT(QuorletGame::getUnlockQueueForLocation(QuorletLocation::OFFICE),
                ElementsAre(0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    // Each call gives a new array the caller may change.
    auto queue = QuorletGame::getUnlockQueueForLocation(QuorletLocation::OFFICE);
    queue.erase(queue.begin(), queue.begin() + 3);
    EXPECT_EQ(QuorletGame::getUnlockQueueForLocation(QuorletLocation::OFFICE).size(), 18u);
    EXPECT_EQ(QuorletGame::getUnlockQueueForLocation(QuorletLocation::KITCHEN).front(), 2);
}

// Three office rows cost 0, and the lookup by cost returns the first of them. A cost with no row,
// such as 3 in the mine, gives null, so callers must test the result.
TEST_F(QuorletGameTest, UnlockItemIsTheFirstRowOfThatCost) {
    registerImages({"assets/images/eye-1.png", "assets/images/mouth-1.png", "assets/images/gem-4.png",
                    "assets/images/acc-6.png"});
    // Returns a word in place of a missing sprite, graphic or key, so a failed lookup shows up as
    // a readable mismatch instead of a crash.
    auto assetOf = [](const std::shared_ptr<kite::KtSprite>& sprite) -> std::string {
        if (!sprite || !sprite->get_graphic()) return "(none)";
        return sprite->get_graphic()->assetsKey.value_or("(no key)");
    };
    auto eye = QuorletGame::getUnlockItem(QuorletLocation::OFFICE, 0);
    EXPECT_EQ(assetOf(eye), "assets/images/eye-1.png");
    EXPECT_EQ(eye->get_x(), 0);
    EXPECT_EQ(eye->get_y(), 0);
    EXPECT_EQ(assetOf(QuorletGame::getUnlockItem(QuorletLocation::OFFICE, 15)), "assets/images/acc-6.png");
    EXPECT_EQ(assetOf(QuorletGame::getUnlockItem(QuorletLocation::MINE, 4)), "assets/images/gem-4.png");
    EXPECT_EQ(QuorletGame::getUnlockItem(QuorletLocation::MINE, 3), nullptr);
    EXPECT_EQ(QuorletGame::getUnlockItem(QuorletLocation::NONE, 0), nullptr);
}

TEST_F(QuorletGameTest, TheKitchensUnlockIsATextInTheLargeLabelStyle) {
    auto item = QuorletGame::getUnlockItem(QuorletLocation::KITCHEN, 2);
    auto text = std::dynamic_pointer_cast<kite::KtText>(item);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->get_text(), "New Quorlet Slot!");
    EXPECT_EQ(text->get_font(), std::optional<std::string>("assets/fonts/Schoolbell.ttf"));
    EXPECT_EQ(text->get_size(), 80);
    EXPECT_EQ(text->get_alignment(), "center");
    EXPECT_EQ(text->get_borderStyle(), kite::KtTextBorderStyle::NONE);
    EXPECT_EQ(text->get_x(), 0);
    EXPECT_EQ(text->get_y(), 0);
    // Both texts live until the comparison ends, so a second one cannot reuse the first one's
    // address and hide a shared object.
    EXPECT_NE(QuorletGame::makeText("a"), QuorletGame::makeText("a")) << "a new text each time";
}

TEST_F(QuorletGameTest, IconsOfTheLocations) {
    EXPECT_EQ(QuorletGame::getIconForLocation(QuorletLocation::NONE), std::nullopt);
    EXPECT_EQ(QuorletGame::getIconForLocation(QuorletLocation::MINE), "assets/images/icon-mine.png");
    EXPECT_EQ(QuorletGame::getIconForLocation(QuorletLocation::KITCHEN), "assets/images/icon-kitchen.png");
    EXPECT_EQ(QuorletGame::getIconForLocation(QuorletLocation::OFFICE), "assets/images/icon-office.png");
}

// The best totals merge field by field with what the file holds: the stored {2, 3, 9} and the
// current {0, 6, 0} give {2, 6, 9}. The cooking best of 6 then gives 5 slots. The quorlet outside
// any location folder is loaded but adds no points.
TEST_F(QuorletGameTest, LoadReadsTheStoreOnceThenCompletesWithFalseAtOnce) {
    writeFile("quorlets/kitchen/{K}.png", quorletFile({0, 6, 0}));
    writeFile("quorlets/{N}.png", quorletFile({1, 1, 1}));
    writeText("game.json", R"({"maxStats":{"working":2,"cooking":3,"mining":9},"version":1})");

    auto first = QuorletGame::load();
    EXPECT_FALSE(first.isDone()) << "pictures decode before the load completes";
    platform::MainThread::runUntilIdle(testing_support::scaledMs(testing_support::kGenerousMs));
    ASSERT_TRUE(first.isComplete());
    EXPECT_TRUE(first.value());
    EXPECT_TRUE(QuorletGame::loaded);
    ASSERT_EQ(QuorletGame::quorletList.size(), 2u);
    EXPECT_EQ(QuorletGame::quorletList[0]->id, "{K}");
    EXPECT_EQ(QuorletGame::stats, (QuorletStats{0, 6, 0}));
    EXPECT_EQ(QuorletGame::bestStats, (QuorletStats{2, 6, 9}));
    EXPECT_EQ(QuorletGame::quorletSlots, 5);

    // With the folder gone, a second read would either fail or make it again, so the unchanged
    // list and the missing folder show that the store was left alone.
    std::filesystem::remove_all(storage.path() + "quorlets");
    auto second = QuorletGame::load();
    ASSERT_TRUE(second.isComplete());
    EXPECT_FALSE(second.value());
    EXPECT_EQ(QuorletGame::quorletList.size(), 2u);
    EXPECT_FALSE(exists("quorlets")) << "nothing is read or made";
}

TEST_F(QuorletGameTest, FailedLoadLeavesTheModelAndIsTriedAgain) {
    // A plain file under the folder's name makes creating the directory fail, which gives a load
    // error without touching permissions.
    writeText("quorlets", "a file where the folder belongs");
    auto early = add(QuorletLocation::NONE, {1, 2, 3});
    QuorletGame::bestStats = {1, 1, 1};
    auto failed = QuorletGame::load();
    platform::MainThread::runUntilIdle(testing_support::scaledMs(testing_support::kGenerousMs));
    ASSERT_TRUE(failed.isError());
    EXPECT_NE(failed.error().find("Could not create directory:"), std::string::npos) << failed.error();
    EXPECT_FALSE(QuorletGame::loaded);
    EXPECT_EQ(QuorletGame::quorletList.size(), 1u);
    EXPECT_EQ(QuorletGame::bestStats, (QuorletStats{1, 1, 1}));

    // The obstacle has to go before the retry. As loaded is still false after the failure, this
    // call reads the store again instead of completing with false.
    std::filesystem::remove(at("quorlets"));
    writeFile("quorlets/{S}.png", quorletFile({4, 4, 4}));
    auto retried = QuorletGame::load();
    platform::MainThread::runUntilIdle(testing_support::scaledMs(testing_support::kGenerousMs));
    ASSERT_TRUE(retried.isComplete());
    EXPECT_TRUE(retried.value());
    // The quorlet made before the load completed is kept, after the loaded ones.
    ASSERT_EQ(QuorletGame::quorletList.size(), 2u);
    EXPECT_EQ(QuorletGame::quorletList[0]->id, "{S}");
    EXPECT_EQ(QuorletGame::quorletList[1], early);
}

// Both calls come before the main thread runs, so the second meets a load in progress. It gets
// true like the first, not the false of a call after loading, and the single list entry shows the
// file was not added twice.
TEST_F(QuorletGameTest, ASecondLoadWhileOneRunsSharesIt) {
    writeFile("quorlets/{A}.png", quorletFile({1, 1, 1}));
    auto first = QuorletGame::load();
    auto second = QuorletGame::load();
    platform::MainThread::runUntilIdle(testing_support::scaledMs(testing_support::kGenerousMs));
    ASSERT_TRUE(first.isComplete());
    ASSERT_TRUE(second.isComplete());
    EXPECT_TRUE(second.value());
    EXPECT_EQ(QuorletGame::quorletList.size(), 1u);
}

TEST_F(QuorletGameTest, SaveWritesTheModelAndAReleaseOfEveryQuorletKeepsBestTotalsAndSlots) {
    QuorletGame::load();
    platform::MainThread::runUntilIdle(testing_support::scaledMs(testing_support::kGenerousMs));
    ASSERT_TRUE(QuorletGame::loaded);
    add(QuorletLocation::KITCHEN, {0, 4, 0});
    add(QuorletLocation::KITCHEN, {0, 2, 0});
    add(QuorletLocation::MINE, {0, 0, 6});
    QuorletGame::calculateStats();
    EXPECT_EQ(QuorletGame::quorletSlots, 5);
    QuorletGame::save();
    EXPECT_EQ(textOf("game.json"), R"({"maxStats":{"working":0,"cooking":6,"mining":6},"version":1})");
    // One file for each of the three quorlets, plus game.json.
    EXPECT_EQ(files().size(), 4u);

    // Dropping a quorlet from the list is what releases it: the next save puts its picture under
    // quorlets/released, and the load further down does not bring it back.
    QuorletGame::quorletList.clear();
    QuorletGame::calculateStats();
    QuorletGame::save();
    EXPECT_EQ(snapshot().count("quorlets/released/{0}.png"), 1u);

    // A new run: nothing stored is working, yet the best totals, the unlocks
    // they give and the slots come back.
    QuorletGame::initStatics();
    QuorletGame::load();
    platform::MainThread::runUntilIdle(testing_support::scaledMs(testing_support::kGenerousMs));
    ASSERT_TRUE(QuorletGame::loaded);
    EXPECT_TRUE(QuorletGame::quorletList.empty());
    EXPECT_EQ(QuorletGame::bestStats, (QuorletStats{0, 6, 6}));
    EXPECT_EQ(QuorletGame::quorletSlots, 5);
}

TEST_F(QuorletGameTest, NewIdsAvoidTheListStoredFilesAndUnsafeNames) {
    writeFile("quorlets/{STORED}.png", quorletFile({1, 1, 1}));
    // Three bytes are no readable picture, yet the name is taken: reusing it for a new quorlet
    // would overwrite the file.
    writeFile("quorlets/office/{BROKEN}.png", {1, 2, 3});
    QuorletGame::load();
    platform::MainThread::runUntilIdle(testing_support::scaledMs(testing_support::kGenerousMs));
    add(QuorletLocation::NONE, {});
    std::string inList = QuorletGame::quorletList.back()->id;
    // The names are refused in turn for being in the list, stored, stored but unreadable, holding
    // a path separator, and naming the parent folder. Only the last is usable, and it must stay
    // last, because the source below may not be called on an empty deque.
    std::deque<std::string> draws{inList, "{STORED}", "{BROKEN}", "a/b", "..", "{FRESH}"};
    std::string id = QuorletGame::newQuorletId([&draws] {
        std::string next = draws.front();
        draws.pop_front();
        return next;
    });
    EXPECT_EQ(id, "{FRESH}");
    EXPECT_TRUE(draws.empty());
}

TEST_F(QuorletGameTest, NewIdsComeFromTheSystemSeededSourceNotTheEngineRandom) {
    std::regex form(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\})");
    // The same seed before each call would make both ids equal if they were drawn from the
    // engine's random, which can be reseeded and so could repeat ids already stored.
    kite::KtG::random->setSeed(7);
    std::string first = QuorletGame::newQuorletId();
    kite::KtG::random->setSeed(7);
    std::string second = QuorletGame::newQuorletId();
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::regex_match(first, form)) << first;
    // 32 hex digits, 4 hyphens and 2 braces.
    EXPECT_EQ(first.size(), 38u);
}

} // namespace
