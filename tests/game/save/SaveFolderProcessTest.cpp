// The real program, started as a player's launcher starts it: one copy per
// save folder, the data folder as the XDG rule has it, and SIGTERM from the
// first instant.

#include "harness/GameHarness.h"
#include "kite/util/KtDynamic.h"
#include "kite/util/_KtSave/KtSolFormat.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/GameProcess.h"
#include "support/FolderFaults.h"
#include "support/TempDir.h"
#include "support/TimeScale.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

using testing_support::ChildProcess;
using testing_support::engineSaveUnder;
using testing_support::holdsAnFlock;
using testing_support::offscreenGameEnv;
using testing_support::reachesTheHub;
using testing_support::savesUnder;
using Env = std::map<std::string, std::optional<std::string>>;

constexpr const char* kInUse = "Quorlet Brindory is already running with the save folder ";

// A second copy on the data folder home, whose save folder is saves. A window
// would fail on its driver: ending with 1 and the line show that none was
// tried.
void expectASecondCopyEndsWith1(const testing_support::TempDir& home, const fs::path& saves) {
    Env second = offscreenGameEnv(home.str());
    second["SDL_VIDEODRIVER"] = "no-window-may-open";
    ChildProcess copy(testing_support::gameProgram(), {}, second);
    EXPECT_EQ(copy.wait(20000), 1) << copy.err();
    EXPECT_NE(copy.err().find(std::string("Error: ") + kInUse + saves.string() + "/"), std::string::npos)
        << copy.err();
}

TEST(SaveFolderProcessTest, ASecondCopyOnTheFolderEndsWith1BeforeAnyWindowAndTheFirstPlaysOnAndSaves) {
    testing_support::TempDir home;
    const fs::path saves = savesUnder(home.path());
    // An engine save from before, so the first copy's end has something to write.
    const fs::path sol = engineSaveUnder(home.path());
    fs::create_directories(sol.parent_path());
    {
        auto record = kite::KtRecord::make();
        record->set("probe", 7);
        std::ofstream(sol) << kite::KtSolFormat::write(kite::KtDynamic(record));
    }
    const ino_t before = testing_support::inodeOf(sol);

    ChildProcess first(testing_support::gameProgram(), {}, offscreenGameEnv(home.str()));
    ASSERT_TRUE(reachesTheHub(first, saves)) << first.err();

    expectASecondCopyEndsWith1(home, saves);

    EXPECT_TRUE(first.running());
    ::kill(first.pid(), SIGTERM);
    EXPECT_EQ(first.wait(20000), 0) << first.err();
    // Its end wrote the engine save anew, with what was there.
    EXPECT_NE(testing_support::inodeOf(sol), before);
    EXPECT_NE(testing_support::fileText(sol).find("probe"), std::string::npos) << testing_support::fileText(sol);
}

// The harness holds the folder as the game does: the program started on it
// is the second copy.
TEST(SaveFolderProcessTest, AProgramStartedOnAHarnesssFolderEndsWith1) {
    testing_support::TempDir home;
    const fs::path saves = savesUnder(home.path());
    harness::GameHarness::Options options;
    options.storageDir = saves.string();
    harness::GameHarness game(options);
    ASSERT_TRUE(game.runUntilStarted());
    expectASecondCopyEndsWith1(home, saves);
}

TEST(SaveFolderProcessTest, AfterTheFirstCopyIsKilledANewStartTakesTheFolderAtOnce) {
    testing_support::TempDir home;
    const fs::path saves = savesUnder(home.path());
    {
        ChildProcess killed(testing_support::gameProgram(), {}, offscreenGameEnv(home.str()));
        ASSERT_TRUE(reachesTheHub(killed, saves)) << killed.err();
        ::kill(killed.pid(), SIGKILL);
        EXPECT_EQ(killed.wait(20000), -1);
        EXPECT_EQ(killed.signal(), SIGKILL);
    }
    ChildProcess next(testing_support::gameProgram(), {}, offscreenGameEnv(home.str()));
    EXPECT_TRUE(reachesTheHub(next, saves)) << next.err();
    ::kill(next.pid(), SIGTERM);
    EXPECT_EQ(next.wait(20000), 0) << next.err();
    EXPECT_EQ(next.err().find(kInUse), std::string::npos) << next.err();
}

// Whatever is done inside the folder while the first copy plays (its
// "game.lock" of an earlier version removed, or a folder, pipe or link put
// there, or the whole folder emptied), a second copy on it still ends with 1
// before any window, and the first plays on with its lock and ends as usual.
class FolderChangeProcessTest : public ::testing::TestWithParam<testing_support::FolderChange> {};

TEST_P(FolderChangeProcessTest, ASecondCopyStillEndsWith1) {
    testing_support::TempDir home;
    const fs::path saves = savesUnder(home.path());
    fs::create_directories(saves);
    std::ofstream(saves / "game.lock").flush();

    ChildProcess first(testing_support::gameProgram(), {}, offscreenGameEnv(home.str()));
    ASSERT_TRUE(reachesTheHub(first, saves)) << first.err();
    GetParam().apply(saves);

    expectASecondCopyEndsWith1(home, saves);

    EXPECT_TRUE(first.running());
    EXPECT_TRUE(holdsAnFlock(first.pid()));
    ::kill(first.pid(), SIGTERM);
    EXPECT_EQ(first.wait(20000), 0) << first.err();
    EXPECT_EQ(first.err().find("Could not lock"), std::string::npos) << first.err();
}

INSTANTIATE_TEST_SUITE_P(Changes, FolderChangeProcessTest, ::testing::ValuesIn(testing_support::folderChanges()),
                         [](const auto& info) { return std::string(info.param.name); });

// A relative XDG_DATA_HOME would name another folder from every working
// directory, and an empty one none: both are ignored for $HOME/.local/share.
TEST(SaveFolderProcessTest, ARelativeOrEmptyDataHomeIsIgnoredForTheHomesDataFolder) {
    for (const std::string& value : {std::string("qb-relative-data/dir"), std::string()}) {
        SCOPED_TRACE("XDG_DATA_HOME=\"" + value + "\"");
        testing_support::TempDir home;
        Env env = offscreenGameEnv(value);
        env["HOME"] = home.str();
        ChildProcess game(testing_support::gameProgram(), {}, env);
        const fs::path saves = savesUnder(home / ".local" / "share");
        EXPECT_TRUE(reachesTheHub(game, saves)) << game.err();
        ::kill(game.pid(), SIGTERM);
        EXPECT_EQ(game.wait(20000), 0) << game.err();
        EXPECT_TRUE(fs::is_directory(saves / "quorlets"));
        EXPECT_FALSE(fs::exists("qb-relative-data"));
        EXPECT_FALSE(fs::exists("Velmora"));
    }
}

// Neither a usable XDG_DATA_HOME nor HOME: the game runs, keeping nothing,
// and says so once, in the lock's line.
TEST(SaveFolderProcessTest, WithNoUsableDataFolderTheGameRunsAndSaysNothingIsKept) {
    Env env = offscreenGameEnv("qb-relative-data/dir");
    env["HOME"] = std::nullopt;
    ChildProcess game(testing_support::gameProgram(), {}, env);
    EXPECT_TRUE(game.waitForOutput("Could not lock the save folder: There is no folder for the game's saves"))
        << game.err();
    EXPECT_TRUE(game.running()) << game.err();
    ::kill(game.pid(), SIGTERM);
    EXPECT_EQ(game.wait(20000), 0) << game.err();
    EXPECT_NE(game.err().find("Nothing is written to the saves in this run"), std::string::npos) << game.err();
    EXPECT_FALSE(fs::exists("qb-relative-data"));
}

// A SIGTERM at the very start ends the game as a close: 0. The launcher here
// holds the signal back until the program takes it over, as no program can
// take it while the loader maps its libraries (tens of milliseconds before
// main on a busy machine, bench_signalwindow); the send times fall before
// main, in the start-up and in the window's making.
TEST(SaveFolderProcessTest, ASigtermAt0_10And50MsAfterExecEndsTheGameWith0) {
    for (int ms : {0, 10, 50}) {
        SCOPED_TRACE(std::to_string(ms) + " ms");
        testing_support::TempDir home;
        ChildProcess game(testing_support::gameProgram(), {}, offscreenGameEnv(home.str()), true);
        ASSERT_TRUE(game.started());
        // posix_spawn returns once the exec is done: the send times count from there.
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        ::kill(game.pid(), SIGTERM);
        EXPECT_EQ(game.wait(20000), 0) << game.err();
        EXPECT_EQ(game.signal(), 0);
    }
}

} // namespace
