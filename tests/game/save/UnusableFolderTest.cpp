// A save folder the game cannot use, played through the harness: the player
// is told what of the run is not kept, and why; every failed write has one
// line naming the file, however many saves meet it; and while the stored
// quorlets cannot be listed the game changes nothing in the folder.
//
// The folder's faults are real ones: permission bits, which hold for root only
// as another user (testing_support::OrdinaryUser, who boots from a copy of the
// assets that user can read), and a full tmpfs, which only root can mount
// (skipped otherwise).

#include "game/MainState.h"
#include "game/QuorletGame.h"
#include "game/Screens.h"
#include "game/save/FolderLock.h"
#include "game/ui/Button.h"
#include "harness/GameHarness.h"
#include "kite/KtG.h"
#include "kite/util/KtSave.h"
#include "platform/app/StorageTrouble.h"
#include "support/Artefacts.h"
#include "support/FifoGuard.h"
#include "support/Files.h"
#include "support/FolderFaults.h"
#include "support/OffscreenGame.h"
#include "support/TempDir.h"
#include "support/TimeScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testing_support::OrdinaryUser;
using testing_support::ReadableAssets;

constexpr const char* kNotice = "What you do in this run will not be kept: ";

int noticesShown(const harness::GameHarness& game, const std::string& start = kNotice) {
    const auto texts = game.texts();
    return static_cast<int>(std::count_if(texts.begin(), texts.end(), [&start](const harness::TextHit& hit) {
        return hit.text.rfind(start, 0) == 0;
    }));
}

std::shared_ptr<game::MainState> hubOf(const harness::GameHarness& game) {
    return std::dynamic_pointer_cast<game::MainState>(game.state());
}

bool hubReady(harness::GameHarness& game) {
    return game.runUntil([&] { auto hub = hubOf(game); return hub && hub->quorletsLoaded; }, 600);
}

// "Create Quorlet", then "Finish" in the creator, back in the hub once it has
// saved (or tried to). The new quorlet's id.
std::string makeQuorlet(harness::GameHarness& game) {
    if (!game.runUntilText("Create Quorlet", 300)) return {};
    game.step(20);
    if (!game.clickText("Create Quorlet") || !game.runUntilText("Finish", 300)) return {};
    game.step(30);
    const std::size_t before = game::QuorletGame::quorletList.size();
    if (!game.clickText("Finish")) return {};
    if (game::QuorletGame::quorletList.size() != before + 1 || !hubReady(game)) return {};
    game.step(30);
    return game::QuorletGame::quorletList.back()->id;
}

int linesWith(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// Every entry under folder, by relative path: a regular file's bytes, or
// what else it is.
std::map<std::string, std::string> folderContents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string relative = fs::relative(entry.path(), folder).string();
        if (entry.is_regular_file())
            contents[relative] = testing_support::fileText(entry.path());
        else
            contents[relative] = entry.is_directory() ? "(folder)" : "(other)";
    }
    return contents;
}

harness::GameHarness::Options at(const fs::path& folder) {
    harness::GameHarness::Options options;
    options.storageDir = folder.string();
    options.echoLog = false;
    return options;
}

// The same, for a game booted as the ordinary user, from assets that user
// can read.
harness::GameHarness::Options asOrdinaryUser(const fs::path& folder, const ReadableAssets& assets) {
    harness::GameHarness::Options options = at(folder);
    options.config["rootPath"] = assets.rootPath();
    return options;
}

// The folder made, and everything under outer handed to the ordinary user.
void makeForTheUser(const testing_support::TempDir& outer, const fs::path& folder) {
    fs::create_directories(folder);
    OrdinaryUser::giveTree(outer.path());
}

// A game booted as the ordinary user on the save folder, from assets that
// user can read; the user's rights are held until the game is gone.
class GameAsOrdinaryUser {
public:
    GameAsOrdinaryUser(const fs::path& saves, const ReadableAssets& assets) {
        if (!user_.ok())
            why_ = "the ordinary user's rights could not be taken";
        else if (!OrdinaryUser::reads(assets.manifest()))
            why_ = "the ordinary user can not read " + assets.manifest().string();
        else
            game_.emplace(asOrdinaryUser(saves, assets));
    }

    ::testing::AssertionResult booted() const {
        if (game_) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << why_;
    }
    // Booted, and the hub's first load done.
    ::testing::AssertionResult atTheHub() {
        if (!game_) return booted();
        if (!hubReady(*game_)) return ::testing::AssertionFailure() << "the hub's quorlets were not loaded";
        return ::testing::AssertionSuccess();
    }
    harness::GameHarness& game() { return *game_; }

private:
    OrdinaryUser user_;
    std::string why_;
    std::optional<harness::GameHarness> game_;
};

constexpr const char* kUnseen = "Your quorlets cannot be seen, so none can be made, placed or released: ";
constexpr const char* kBestTotals = "The best totals of this run will not be kept: ";

// The engine save's failure is one line with the file and the reason, and
// nothing claims that more storage space is wanted.
void expectEngineSaveFailureSaid(const std::vector<std::string>& lines, const std::string& sol) {
    EXPECT_EQ(linesWith(lines, "Could not write the engine save " + sol + ": "), 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(linesWith(lines, kite::KtSave::storageMessage), 0) << ::testing::PrintToString(lines);
}

// Each hub entry tries the quorlets that are not stored yet again: the first
// one made fails at both entries, the second at the last, and each has one
// line, which promises a next try only where there is one.
void expectALinePerFailedWrite(const std::vector<std::string>& lines, const fs::path& saves, const std::string& one,
                               const std::string& two, bool triedAgain) {
    for (const std::string& id : {one, two}) {
        EXPECT_EQ(linesWith(lines, "Could not save quorlet " + id + ": "), 1) << ::testing::PrintToString(lines);
        EXPECT_EQ(linesWith(lines, "Its file " + saves.string() + "/quorlets/" + id + ".png is not written" +
                                       (triedAgain ? "; the next save tries again." : ".")),
                  1)
            << ::testing::PrintToString(lines);
    }
    if (!triedAgain) {
        EXPECT_EQ(linesWith(lines, "tries again"), 0) << ::testing::PrintToString(lines);
    }
}

// A folder that can not be made: the start says so in one line, the lock's,
// which the harness hears too; nothing else of the start names the folder.
void expectOneLineForTheFolder(const harness::GameHarness& game, const fs::path& saves) {
    EXPECT_EQ(linesWith(game.logLines(), saves.string()), 1) << ::testing::PrintToString(game.logLines());
    EXPECT_EQ(linesWith(game.logLines(),
                        "Could not lock the save folder: Could not create directory: " + saves.string() + "/ ("),
              1)
        << ::testing::PrintToString(game.logLines());
}

TEST(UnusableFolderTest, AReadOnlyParentIsToldOnceAndEachFailedWriteHasItsLine) {
    ReadableAssets assets;
    testing_support::TempDir outer;
    const fs::path parent = outer / "data";
    makeForTheUser(outer, parent);
    fs::permissions(parent, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const fs::path saves = parent / "saves";
    {
        GameAsOrdinaryUser run(saves, assets);
        ASSERT_TRUE(run.atTheHub());
        harness::GameHarness& game = run.game();
        game.step(2);
        EXPECT_EQ(noticesShown(game), 1);
        const auto reason = platform::StorageTrouble::first();
        ASSERT_TRUE(reason);
        EXPECT_NE(reason->find(saves.string()), std::string::npos) << *reason;
        EXPECT_NE(reason->find("Permission denied"), std::string::npos) << *reason;
        expectOneLineForTheFolder(game, saves);

        const std::string one = makeQuorlet(game);
        ASSERT_FALSE(one.empty());
        const std::string two = makeQuorlet(game);
        ASSERT_FALSE(two.empty());
        expectALinePerFailedWrite(game.logLines(), saves, one, two, false);
        EXPECT_EQ(noticesShown(game), 1);

        kite::KtG::save->record()->set("volume", 0.3);
        EXPECT_FALSE(kite::KtG::save->flush());
        expectEngineSaveFailureSaid(game.logLines(), game.engineSavePath());
        EXPECT_EQ(noticesShown(game), 1);

        // A new run is told again, once.
        game.restart();
        ASSERT_TRUE(hubReady(game));
        game.step(2);
        EXPECT_EQ(noticesShown(game), 1);
    }
    EXPECT_FALSE(fs::exists(saves));
}

// A part of the stored set that can not be listed (quorlets/ or one of its
// location folders), as a player meets it in a folder of another user's,
// with every slot taken: the hub can not see the quorlets, so it offers no
// new one and shows no count it does not know; it tells the player so, the
// load's line is said once in the run however many visits try again, and
// nothing in the folder changes. With the rights back, the next start
// loads what was there.
struct UnlistablePart {
    const char* name;
    const char* folder;  // under quorlets/, where both quorlets are
    fs::perms mode;
};

class UnlistablePartTest : public ::testing::TestWithParam<UnlistablePart> {};

TEST_P(UnlistablePartTest, WithFullSlotsOffersNoNewQuorletAndKeepsTheFolderAsItIs) {
    ReadableAssets assets;
    {
        const UnlistablePart& c = GetParam();
        testing_support::TempDir outer;
        const fs::path saves = outer / "saves";
        const fs::path closed = std::string(c.folder).empty() ? saves / "quorlets" : saves / "quorlets" / c.folder;
        {
            // Both slots taken, by the game itself.
            harness::GameHarness game(at(saves));
            ASSERT_TRUE(hubReady(game));
            ASSERT_FALSE(makeQuorlet(game).empty());
            ASSERT_FALSE(makeQuorlet(game).empty());
            ASSERT_EQ(game::QuorletGame::quorletList.size(), 2u);
            ASSERT_FALSE(game.findText("Create Quorlet"));
        }
        if (closed != saves / "quorlets") {
            fs::create_directories(closed);
            for (const auto& entry : fs::directory_iterator(saves / "quorlets"))
                if (entry.path().extension() == ".png") fs::rename(entry.path(), closed / entry.path().filename());
        }
        const auto before = folderContents(saves);
        ASSERT_EQ(std::count_if(before.begin(), before.end(), [](const auto& entry) { return entry.second[0] != '('; }),
                  3)
            << "two quorlets and game.json";
        OrdinaryUser::giveTree(outer.path());
        fs::permissions(closed, c.mode);
        // Kept once the user's scope is over: the artefacts are root's.
        platform::BitmapDataPtr shot;
        {
            GameAsOrdinaryUser run(saves, assets);
            ASSERT_TRUE(run.booted());
            harness::GameHarness& game = run.game();
            for (int visit = 0; visit < 3; ++visit) {
                SCOPED_TRACE("visit " + std::to_string(visit));
                if (visit > 0) kite::KtG::switchState(game::newMainState(true));
                ASSERT_TRUE(hubReady(game));
                game.step(30);
                EXPECT_FALSE(game.findText("Create Quorlet"));
                EXPECT_FALSE(hubOf(game)->createButton->get_visible());
                EXPECT_TRUE(game.findText("? / ? Quorlets"));
                EXPECT_FALSE(game.findText("0 / 2 Quorlets"));
                EXPECT_EQ(noticesShown(game, kUnseen + ("Could not read directory: " + closed.string())), 1);
                EXPECT_EQ(noticesShown(game), 0);
                if (visit == 0) shot = game.frame();
                // The hub's click does nothing either.
                hubOf(game)->onCreateQuorlet();
                game.step(30);
                EXPECT_TRUE(hubOf(game));
                // Nothing to place in an area.
                EXPECT_TRUE(game::QuorletGame::quorletList.empty());
            }
            EXPECT_EQ(linesWith(game.logLines(), "Could not list the stored quorlets: Could not read directory: " +
                                                     closed.string() + " (Permission denied)"),
                      1)
                << ::testing::PrintToString(game.logLines());
            EXPECT_EQ(linesWith(game.logLines(), "Permission denied"), 1) << ::testing::PrintToString(game.logLines());
        }
        fs::permissions(closed, fs::perms::owner_all);
        EXPECT_EQ(folderContents(saves), before);
        {
            harness::GameHarness game(at(saves));
            ASSERT_TRUE(hubReady(game));
            game.step(2);
            EXPECT_TRUE(game.findText("2 / 2 Quorlets"));
            EXPECT_EQ(game::QuorletGame::quorletList.size(), 2u);
        }
        ASSERT_TRUE(shot);
        testing_support::saveFrame(*shot, testing_support::artefactPath(std::string("hub-unlisted-") + c.name + ".png").string());
    }
}

INSTANTIATE_TEST_SUITE_P(
    UnusableFolderTest, UnlistablePartTest,
    ::testing::Values(UnlistablePart{"QuorletsWritable", "", fs::perms::owner_write | fs::perms::owner_exec},
                      UnlistablePart{"QuorletsClosed", "", fs::perms::owner_exec},
                      UnlistablePart{"Mine", "mine", fs::perms::owner_write | fs::perms::owner_exec},
                      UnlistablePart{"Kitchen", "kitchen", fs::perms::owner_write | fs::perms::owner_exec},
                      UnlistablePart{"Office", "office", fs::perms::none}),
    [](const ::testing::TestParamInfo<UnlistablePart>& info) { return std::string(info.param.name); });

// quorlets/ made unlistable while the game runs: the quorlet finished then is
// not written, the hub can no longer see the store and says what is lost;
// with the rights back the next visit sees it again, and the next start
// loads what the notice said it would.
TEST(UnusableFolderTest, AStoreThatBecomesUnlistableIsSeenAgainAtTheVisitAfterTheRightsComeBack) {
    ReadableAssets assets;
    testing_support::TempDir outer;
    const fs::path saves = outer / "saves";
    makeForTheUser(outer, saves);
    GameAsOrdinaryUser run(saves, assets);
    ASSERT_TRUE(run.atTheHub());
    harness::GameHarness& game = run.game();
    const std::string kept = makeQuorlet(game);
    ASSERT_FALSE(kept.empty());
    ASSERT_TRUE(game.runUntilText("Create Quorlet", 300));
    game.step(20);
    ASSERT_TRUE(game.clickText("Create Quorlet"));
    ASSERT_TRUE(game.runUntilText("Finish", 300));
    game.step(30);
    const auto before = folderContents(saves);
    fs::permissions(saves / "quorlets", fs::perms::owner_write | fs::perms::owner_exec);
    ASSERT_TRUE(game.clickText("Finish"));
    ASSERT_TRUE(hubReady(game));
    game.step(30);
    EXPECT_TRUE(game.findText("? / ? Quorlets"));
    EXPECT_FALSE(game.findText("Create Quorlet"));
    EXPECT_TRUE(game::QuorletGame::quorletList.empty()) << "nothing to place or release";
    const std::string why = "Could not read directory: " + (saves / "quorlets").string() + " (Permission denied)";
    auto notice = game.findText(kUnseen, true);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text, kUnseen + why + "\nA new quorlet will not be kept: " + why);
    fs::permissions(saves / "quorlets", fs::perms::owner_all);
    EXPECT_EQ(folderContents(saves), before);

    kite::KtG::switchState(game::newMainState(true));
    ASSERT_TRUE(hubReady(game));
    game.step(30);
    EXPECT_TRUE(game.findText("1 / 2 Quorlets"));
    EXPECT_TRUE(game.findText("Create Quorlet"));
    notice = game.findText("A new quorlet will not be kept: ", true);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text.find(kUnseen), std::string::npos) << notice->text;

    game.restart();
    ASSERT_TRUE(hubReady(game));
    game.step(2);
    ASSERT_EQ(game::QuorletGame::quorletList.size(), 1u);
    EXPECT_EQ(game::QuorletGame::quorletList[0]->id, kept);
}

// A save folder of mode 0500 whose quorlets/ is the player's: only game.json
// can not be written. The quorlets made are kept, the notice says only that
// the best totals are not, the failed write is one line for the run's
// saves, and the next start loads what was made.
TEST(UnusableFolderTest, AReadOnlySaveFolderKeepsItsNewQuorletAndSaysOnlyWhatIsLost) {
    ReadableAssets assets;
    testing_support::TempDir outer;
    const fs::path saves = outer / "saves";
    makeForTheUser(outer, saves / "quorlets");
    fs::permissions(saves, fs::perms::owner_read | fs::perms::owner_exec);
    {
        GameAsOrdinaryUser run(saves, assets);
        ASSERT_TRUE(run.atTheHub());
        harness::GameHarness& game = run.game();
        // Two saves, each failing on game.json.
        const std::string id = makeQuorlet(game);
        ASSERT_FALSE(id.empty());
        const std::string second = makeQuorlet(game);
        ASSERT_FALSE(second.empty());
        EXPECT_TRUE(fs::exists(saves / "quorlets" / (id + ".png")));
        EXPECT_TRUE(fs::exists(saves / "quorlets" / (second + ".png")));
        EXPECT_FALSE(fs::exists(saves / "game.json"));
        EXPECT_EQ(linesWith(game.logLines(), "Could not save the game data: "), 1)
            << ::testing::PrintToString(game.logLines());
        EXPECT_EQ(linesWith(game.logLines(), "Permission denied"), 1) << ::testing::PrintToString(game.logLines());
        const auto notice = game.findText(kBestTotals, true);
        ASSERT_TRUE(notice);
        EXPECT_NE(notice->text.find("game.json"), std::string::npos) << notice->text;
        EXPECT_NE(notice->text.find("Permission denied"), std::string::npos) << notice->text;
        EXPECT_EQ(notice->text.find('\n'), std::string::npos) << notice->text;
        EXPECT_EQ(noticesShown(game), 0);

        game.restart();
        ASSERT_TRUE(hubReady(game));
        game.step(2);
        ASSERT_EQ(game::QuorletGame::quorletList.size(), 2u);
        EXPECT_EQ(game::QuorletGame::quorletList[0]->id == id ? game::QuorletGame::quorletList[1]->id
                                                              : game::QuorletGame::quorletList[0]->id,
                  second);
        EXPECT_TRUE(game.findText("2 / 2 Quorlets"));
    }
    fs::permissions(saves, fs::perms::owner_all);
}

// As root: the save folder's place is under a plain file.
TEST(UnusableFolderTest, ASaveFolderThatCanNotBeMadeIsOneLineThatTheHarnessHears) {
    testing_support::TempDir outer;
    std::ofstream(outer / "file") << "in the way";
    const fs::path saves = outer / "file" / "saves";
    harness::GameHarness game(at(saves));
    ASSERT_TRUE(hubReady(game));
    game.step(2);
    expectOneLineForTheFolder(game, saves);
    EXPECT_EQ(linesWith(game.logLines(), "Not a directory"), 1) << ::testing::PrintToString(game.logLines());
    EXPECT_EQ(noticesShown(game, std::string(kNotice) + "the save folder could not be locked: "), 1);
}

// The folder is there and writable, but its lock can not be had (as an
// ordinary user, a folder that can not be read can not be opened): another
// copy may be using it, so this run writes nothing at all, and says so. It
// still shows what is stored.
TEST(UnusableFolderTest, AFolderWhoseLockCanNotBeHadKeepsNothingAndSaysSo) {
    ReadableAssets assets;
    testing_support::TempDir outer;
    const fs::path saves = outer / "saves";
    {
        harness::GameHarness game(at(saves));
        ASSERT_TRUE(hubReady(game));
        ASSERT_FALSE(makeQuorlet(game).empty());
    }
    const auto before = folderContents(outer.path());
    OrdinaryUser::giveTree(outer.path());
    fs::permissions(saves, fs::perms::owner_write | fs::perms::owner_exec);
    {
        GameAsOrdinaryUser run(saves, assets);
        ASSERT_TRUE(run.atTheHub());
        harness::GameHarness& game = run.game();
        game.step(2);
        EXPECT_EQ(linesWith(game.logLines(), "Could not lock the save folder: Could not open the folder " +
                                                 saves.string() + "/ (Permission denied). Nothing is written"),
                  1)
            << ::testing::PrintToString(game.logLines());
        EXPECT_EQ(noticesShown(game, std::string(kNotice) + "the save folder could not be locked: "), 1);
        EXPECT_TRUE(game.findText("1 / 2 Quorlets"));

        const std::string id = makeQuorlet(game);
        ASSERT_FALSE(id.empty());
        EXPECT_EQ(linesWith(game.logLines(), "Could not save quorlet " + id +
                                                 ": the save folder could not be locked: "),
                  1)
            << ::testing::PrintToString(game.logLines());
        kite::KtG::save->record()->set("volume", 0.3);
        EXPECT_FALSE(kite::KtG::save->flush());
        expectEngineSaveFailureSaid(game.logLines(), game.engineSavePath());
        EXPECT_EQ(noticesShown(game), 1);
    }
    fs::permissions(saves, fs::perms::owner_all);
    EXPECT_EQ(folderContents(outer.path()), before);
}

// The engine save's folder read-only over a writable save folder: only the
// volume settings are lost, which the notice says alone, and their failed
// write is one line however many flushes meet it.
TEST(UnusableFolderTest, AnUnwritableEngineSaveCostsOnlyTheVolumeSettings) {
    ReadableAssets assets;
    testing_support::TempDir outer;
    const fs::path saves = outer / "data" / "saves";
    makeForTheUser(outer, saves);
    GameAsOrdinaryUser run(saves, assets);
    ASSERT_TRUE(run.atTheHub());
    harness::GameHarness& game = run.game();
    const fs::path sol = game.engineSavePath();
    ASSERT_EQ(sol.parent_path().string().rfind(outer.str(), 0), 0u) << sol;
    fs::create_directories(sol.parent_path());
    fs::permissions(sol.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    for (double volume : {0.3, 0.4}) {
        kite::KtG::save->record()->set("volume", volume);
        EXPECT_FALSE(kite::KtG::save->flush());
    }
    ASSERT_FALSE(makeQuorlet(game).empty());
    game.step(2);
    expectEngineSaveFailureSaid(game.logLines(), sol.string());
    const auto notice = game.findText("The volume settings will not be kept: ", true);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text.find('\n'), std::string::npos) << notice->text;
    EXPECT_NE(notice->text.find("Permission denied"), std::string::npos) << notice->text;
    EXPECT_EQ(noticesShown(game), 0);
    game.restart();
    ASSERT_TRUE(hubReady(game));
    EXPECT_EQ(game::QuorletGame::quorletList.size(), 1u);
    fs::permissions(sol.parent_path(), fs::perms::owner_all);
}

// Something other than a file where game.json should be (a named pipe, a
// folder): left alone, named once, and the player told from the start that
// this run's best totals are not kept; the quorlets are.
TEST(UnusableFolderTest, AGameJsonThatIsNoFileIsToldInTheNoticeAndTheQuorletsAreKept) {
    struct Case {
        const char* name;
        const char* kind;
        bool fifo;
    };
    for (const Case& c : {Case{"pipe", "a named pipe (FIFO)", true}, Case{"folder", "a folder", false}}) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir outer;
        const fs::path saves = outer / "saves";
        const fs::path data = saves / "game.json";
        fs::create_directories(saves);
        if (c.fifo) {
            ASSERT_TRUE(testing_support::FifoGuard::make(data.string()));
        } else {
            fs::create_directories(data);
        }
        // The whole run is the step that might open it: the loads and the saves.
        testing_support::FifoGuard guard(c.fifo ? std::vector<std::string>{data.string()} : std::vector<std::string>{},
                                         std::chrono::milliseconds(testing_support::kGenerousMs));
        harness::GameHarness game(at(saves));
        ASSERT_TRUE(hubReady(game));
        game.step(2);
        const std::string lost =
            kBestTotals + ("The game data " + data.string() + " is " + c.kind + ", not a regular file");
        EXPECT_EQ(noticesShown(game, lost), 1);
        EXPECT_EQ(noticesShown(game), 0);
        const std::string id = makeQuorlet(game);
        ASSERT_FALSE(id.empty());
        // Past the fade to the next visit, which saves again.
        kite::KtG::switchState(game::newMainState(true));
        game.step(30);
        ASSERT_TRUE(hubReady(game));
        EXPECT_EQ(noticesShown(game, lost), 1);
        EXPECT_EQ(game.findText(lost, true)->text, lost);
        EXPECT_TRUE(fs::exists(saves / "quorlets" / (id + ".png")));
        EXPECT_EQ(linesWith(game.logLines(), "game.json"), 1) << ::testing::PrintToString(game.logLines());
        EXPECT_EQ(c.fifo, testing_support::FifoGuard::isFifo(data.string()));
        EXPECT_EQ(!c.fifo, fs::is_directory(data));
        EXPECT_FALSE(guard.hung());
    }
}

TEST(UnusableFolderTest, AFullDiskIsToldOnceAndEachFailedWriteHasItsLine) {
    testing_support::FullDisk disk;
    if (!disk.available()) GTEST_SKIP() << disk.whyUnavailable();
    const fs::path saves = disk.path() / "saves";
    harness::GameHarness game(at(saves));
    ASSERT_TRUE(hubReady(game));
    const std::string one = makeQuorlet(game);
    ASSERT_FALSE(one.empty());
    const std::string two = makeQuorlet(game);
    ASSERT_FALSE(two.empty());
    expectALinePerFailedWrite(game.logLines(), saves, one, two, true);
    EXPECT_GE(linesWith(game.logLines(), "No space left on device"), 2);
    // What it costs, not the whole run: a rename would still be kept.
    EXPECT_EQ(noticesShown(game), 0);
    EXPECT_EQ(noticesShown(game, "2 new quorlets will not be kept: "), 1);
    const auto reason = platform::StorageTrouble::first();
    ASSERT_TRUE(reason);
    EXPECT_NE(reason->find("No space left on device"), std::string::npos) << *reason;

    kite::KtG::save->record()->set("volume", 0.3);
    EXPECT_FALSE(kite::KtG::save->flush());
    expectEngineSaveFailureSaid(game.logLines(), game.engineSavePath());
    game.step(2);
    const auto notice = game.findText("2 new quorlets will not be kept: ", true);
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->text.find("\nThe volume settings will not be kept: "), std::string::npos) << notice->text;
    EXPECT_FALSE(fs::exists(saves / "quorlets" / (one + ".png")));
}

// "quorlets" a plain file: nothing can be listed or written there, whoever
// runs the game; the save folder's long path makes the reason wrap. The
// notice is drawn: white letters in a black outline along the hub's bottom,
// every pixel of it inside its field and clear of the menu's buttons, which
// cover the hub's bottom corners while the menu is open.
TEST(UnusableFolderTest, TheNoticeIsDrawnAlongTheHubsBottomClearOfTheMenusButtons) {
    testing_support::TempDir outer;
    const fs::path saves = outer / std::string(120, 'f') / "saves";
    fs::create_directories(saves);
    std::ofstream(saves / "quorlets") << "in the way";
    harness::GameHarness game(at(saves));
    ASSERT_TRUE(hubReady(game));
    game.mouseMove(960, 300);
    game.step(30);
    std::optional<harness::TextHit> notice = game.findText(kUnseen, true);
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->text.find((saves / "quorlets").string()), std::string::npos) << notice->text;
    EXPECT_GT(notice->y, 850);
    EXPECT_LE(notice->y + notice->height, 1080);

    // The notice's pixels: what changes when it is hidden. Its box in game
    // coordinates, and how many of its pixels are white and black.
    struct Drawn {
        double left = 0, top = 0, right = 0, bottom = 0;
        int white = 0, black = 0;
        bool any = false;
    };
    auto hub = hubOf(game);
    ASSERT_TRUE(hub && hub->storageNotice);
    const auto drawn = [&](const std::string& artefact) {
        Drawn d;
        platform::BitmapDataPtr shown = game.frame();
        hub->storageNotice->set_visible(false);
        game.step(1);
        platform::BitmapDataPtr hidden = game.frame();
        hub->storageNotice->set_visible(true);
        game.step(1);
        if (!shown || !hidden) return d;
        testing_support::saveFrame(*shown, testing_support::artefactPath(artefact).string());
        int x0 = shown->width(), y0 = shown->height(), x1 = -1, y1 = -1;
        for (int y = 0; y < shown->height(); ++y)
            for (int x = 0; x < shown->width(); ++x) {
                const std::uint32_t p = shown->getPixel32(x, y);
                if (p == hidden->getPixel32(x, y)) continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                if (r > 230 && g > 230 && b > 230) ++d.white;
                if (r < 25 && g < 25 && b < 25) ++d.black;
            }
        d.any = x1 >= 0;
        game.toGame(x0, y0, d.left, d.top);
        game.toGame(x1 + 1, y1 + 1, d.right, d.bottom);
        return d;
    };
    const Drawn plain = drawn("hub-storage-notice.png");
    ASSERT_TRUE(plain.any) << "the notice draws nothing";
    EXPECT_GT(plain.white, 200);
    EXPECT_GT(plain.black, 200);
    EXPECT_GT(plain.bottom - plain.top, 60) << "the reason wraps onto more lines";

    ASSERT_TRUE(game.clickText("Menu"));
    game.step(60);
    ASSERT_TRUE(hub->subState);
    std::vector<std::pair<std::string, std::array<double, 4>>> buttons;
    hub->subState->forEachBasic(
        [&buttons](const std::shared_ptr<kite::KtBasic>& basic) {
            if (auto button = std::dynamic_pointer_cast<ui::Button>(basic))
                buttons.push_back({button->get_text(),
                                   {button->get_x(), button->get_y(), button->get_x() + button->get_width(),
                                    button->get_y() + button->get_height()}});
        },
        false);
    ASSERT_EQ(std::count_if(buttons.begin(), buttons.end(),
                            [](const auto& b) { return b.first == "Close" || b.first == "End Game"; }),
              2);
    const Drawn d = drawn("hub-storage-notice-menu.png");
    ASSERT_TRUE(d.any);
    const double left = d.left, top = d.top, right = d.right, bottom = d.bottom;
    EXPECT_GE(left, notice->x);
    EXPECT_LE(right, notice->x + notice->width);
    EXPECT_LE(bottom, 1080);
    for (const auto& [label, box] : buttons) {
        const bool apart = right <= box[0] || left >= box[2] || bottom <= box[1] || top >= box[3];
        EXPECT_TRUE(apart) << label << " at " << box[0] << ", " << box[1] << " - " << box[2] << ", " << box[3]
                           << " covers the notice at " << left << ", " << top << " - " << right << ", " << bottom;
    }
}

TEST(UnusableFolderTest, AUsableFolderShowsNoNotice) {
    harness::GameHarness game;
    ASSERT_TRUE(hubReady(game));
    ASSERT_FALSE(makeQuorlet(game).empty());
    EXPECT_EQ(noticesShown(game), 0);
    EXPECT_FALSE(platform::StorageTrouble::first());
}

// The harness takes the game's lock: a folder held elsewhere is refused
// with the game's own text, and the harness holds its folder until it goes.
TEST(UnusableFolderTest, TheHarnessTakesTheSaveFoldersLockAsTheGameDoes) {
    testing_support::TempDir outer;
    const std::string folder = (outer / "saves").string() + "/";
    {
        auto held = save::FolderLock::take(folder);
        try {
            harness::GameHarness refused(at(folder));
            ADD_FAILURE() << "a second holder of the folder was let in";
        } catch (const platform::Error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Quorlet Brindory is already running with the save folder " + folder, 0),
                      0u)
                << e.what();
        }
    }
    {
        harness::GameHarness game(at(folder));
        ASSERT_TRUE(game.runUntilStarted());
        EXPECT_THROW(save::FolderLock::take(folder), save::FolderLock::InUse);
        game.restart();
        ASSERT_TRUE(game.runUntilStarted());
        EXPECT_THROW(save::FolderLock::take(folder), save::FolderLock::InUse);
    }
    EXPECT_NO_THROW(save::FolderLock::take(folder));
}

} // namespace
