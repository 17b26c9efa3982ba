// The save folder moved away, or a copy put in its place, while a game runs
// on it: a second copy started on the path takes the folder now there, and
// the first one writes nothing more to the saves, says so in one line and in
// its notice, and plays on. Nothing of what the second copy holds changes
// by the first: every file keeps its bytes, inode and times.

#include "game/MainState.h"
#include "game/QuorletGame.h"
#include "game/QuorletRecord.h"
#include "game/Screens.h"
#include "game/GameStatics.h"
#include "game/save/AbstractSave.h"
#include "harness/GameHarness.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtSprite.h"
#include "kite/addons/ui/KtClickArea.h"
#include "kite/util/KtDynamic.h"
#include "kite/util/_KtSave/KtSolFormat.h"
#include "platform/display/BitmapData.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/GameProcess.h"
#include "support/Pixels.h"
#include "support/TempDir.h"
#include "support/TimeScale.h"
#include "support/XClient.h"
#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace moved_folder_test {

// The suite's helpers: ChildProcess and the real game's start and folders.
using namespace testing_support;
using Env = std::map<std::string, std::optional<std::string>>;

constexpr const char* kMovedLine = "was moved or replaced while the game ran";
constexpr const char* kMovedNotice =
    "Nothing more of this run will be kept: the save folder was moved or replaced while the game ran";

// Everything under a folder, as the file system has it: kind, inode, change
// and modification times, and each file's bytes.
using Snapshot = std::map<std::string, std::string>;

Snapshot snapshotOf(const fs::path& root) {
    Snapshot out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        struct stat s {};
        if (::lstat(it->path().c_str(), &s) != 0) continue;
        std::ostringstream entry;
        entry << "mode " << std::oct << s.st_mode << std::dec << " inode " << s.st_ino << " mtime " << s.st_mtim.tv_sec
              << "." << s.st_mtim.tv_nsec << " ctime " << s.st_ctim.tv_sec << "." << s.st_ctim.tv_nsec;
        if (S_ISREG(s.st_mode)) {
            const std::string bytes = testing_support::fileText(it->path());
            entry << " bytes " << bytes.size() << ":" << std::hash<std::string>{}(bytes);
        }
        out[fs::relative(it->path(), root).string()] = entry.str();
    }
    return out;
}

std::string differences(const Snapshot& before, const Snapshot& after) {
    std::string out;
    for (const auto& [name, entry] : before) {
        auto now = after.find(name);
        if (now == after.end())
            out += "  gone: " + name + "\n";
        else if (now->second != entry)
            out += "  changed: " + name + " (" + entry + " -> " + now->second + ")\n";
    }
    for (const auto& [name, entry] : after)
        if (!before.count(name)) out += "  new: " + name + "\n";
    return out;
}

int linesWith(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

int linesWith(const std::string& text, const std::string& wanted) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return linesWith(lines, wanted);
}

// What is done to the save folder at path while the first copy holds it.
struct FolderMove {
    const char* name;
    void (*apply)(const fs::path& saves);
};

const FolderMove kFolderMoves[] = {
    {"RenamedAway", [](const fs::path& saves) { fs::rename(saves, saves.string() + ".moved"); }},
    {"ReplacedByACopy",
     [](const fs::path& saves) {
         fs::rename(saves, saves.string() + ".old");
         fs::copy(saves.string() + ".old", saves, fs::copy_options::recursive);
         // An empty quorlets' folder holds nothing of the player's; made by
         // the second copy's first load, it marks that load's end.
         std::error_code notEmpty;
         fs::remove(saves / "quorlets", notEmpty);
     }},
};

const char* const kIds[] = {"{F0LDE000-0000-4000-8000-000000000001}", "{F0LDE000-0000-4000-8000-000000000002}",
                            "{F0LDE000-0000-4000-8000-000000000003}"};

// A folder as a player's: best totals, an engine save beside it, and with
// quorlets three of them (in the kitchen, the mine and nowhere). Without,
// the quorlets' folder is made by the game's first load, which marks it.
void writePlayersFolder(const fs::path& home, bool withQuorlets) {
    const fs::path saves = savesUnder(home);
    fs::create_directories(saves);
    const char* const places[] = {"kitchen/", "mine/", ""};
    game::initStatics();
    save::AbstractSave codec;
    for (int i = 0; i < (withQuorlets ? 3 : 0); ++i) {
        auto q = std::make_shared<game::QuorletRecord>();
        q->id = kIds[i];
        q->stats = {1, 2, 3};
        q->sprite = kite::make<kite::KtSprite>(
            0.0, 0.0, platform::BitmapData::create(40, 40, true, 0xFF000000u | uint32_t((i + 1) * 0x303030)));
        std::vector<uint8_t> bytes;
        codec.writePngData(*q, bytes);
        const fs::path file = saves / "quorlets" / (std::string(places[i]) + kIds[i] + ".png");
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    std::ofstream(saves / "game.json") << R"({"maxStats":{"working":0,"cooking":6,"mining":0},"version":1})";
    auto record = kite::KtRecord::make();
    record->set("probe", 7);
    std::ofstream(engineSaveUnder(home)) << kite::KtSolFormat::write(kite::KtDynamic(record));
}

class MovedFolderTest : public ::testing::TestWithParam<FolderMove> {};

// A copy still running, ended by SIGTERM as a close: its end is clean.
void expectEndsWith0(ChildProcess& game) {
    ASSERT_TRUE(game.running()) << game.err();
    ::kill(game.pid(), SIGTERM);
    EXPECT_EQ(game.wait(20000), 0) << game.err();
}

// The first copy, whose folder was moved, ended so: its end writes nothing
// under home that was not there before, and its one line says why.
void expectTheFirstEndsWritingNothing(ChildProcess& first, const Snapshot& before, const fs::path& home) {
    ASSERT_NO_FATAL_FAILURE(expectEndsWith0(first));
    EXPECT_EQ(differences(before, snapshotOf(home)), "");
    EXPECT_EQ(linesWith(first.err(), kMovedLine), 1) << first.err();
    EXPECT_EQ(linesWith(first.err(), "Could not"), 0) << first.err();
}

// The first copy in the harness, so it plays to the saves it would make: a
// quorlet moved, one released and one made, saved at two hub visits.
TEST_P(MovedFolderTest, TheFirstCopyWritesNothingOfTheSecondsFolderAndSaysSoOnce) {
    testing_support::TempDir home;
    const fs::path saves = savesUnder(home.path());
    writePlayersFolder(home.path(), true);

    harness::GameHarness::Options options;
    options.storageDir = saves.string();
    auto first = std::make_unique<harness::GameHarness>(options);
    ASSERT_TRUE(first->runUntilStarted());
    auto hubOf = [&] { return std::dynamic_pointer_cast<game::MainState>(first->state()); };
    ASSERT_TRUE(first->runUntil([&] { return hubOf() && hubOf()->quorletsLoaded; }, 600));
    ASSERT_EQ(game::QuorletGame::quorletList.size(), 3u);

    GetParam().apply(saves);
    ChildProcess second(testing_support::gameProgram(), {}, offscreenGameEnv(home.str()));
    ASSERT_TRUE(reachesTheHub(second, saves)) << second.err();
    const Snapshot before = snapshotOf(home.path());

    // A move, a release and a new quorlet, as the areas and the creator
    // leave the list; the hub saves as it is entered.
    auto& list = game::QuorletGame::quorletList;
    list[0]->location = game::QuorletLocation::OFFICE;
    list.pop_back();
    auto made = std::make_shared<game::QuorletRecord>();
    made->id = game::QuorletGame::newQuorletId();
    made->sprite = kite::make<kite::KtSprite>(0.0, 0.0, platform::BitmapData::create(50, 40, true, 0xFF336699));
    list.push_back(made);
    for (int visit = 0; visit < 2; ++visit) {
        auto left = hubOf();
        kite::KtG::switchState(game::newMainState(true));
        ASSERT_TRUE(first->runUntil([&] { return hubOf() && hubOf() != left; }, 60));
        first->step(30);
        EXPECT_TRUE(first->findText(kMovedNotice)) << "visit " << visit;
    }
    EXPECT_TRUE(second.running()) << second.err();
    const std::vector<std::string> log = first->logLines();
    first.reset(); // its end: the engine save is not written either

    EXPECT_EQ(differences(before, snapshotOf(home.path())), "");
    EXPECT_EQ(linesWith(log, kMovedLine), 1) << ::testing::PrintToString(log);
    EXPECT_EQ(linesWith(log, "Could not"), 0) << ::testing::PrintToString(log);
    EXPECT_EQ(linesWith(log, "The save folder " + saves.string() + "/ " + kMovedLine), 1);

    // The second copy plays on as usual. (Whether its start is over is not
    // seen from outside where its quorlets' folder was there before; the
    // test below sees its end write the engine save.)
    ASSERT_NO_FATAL_FAILURE(expectEndsWith0(second));
    EXPECT_EQ(linesWith(second.err(), "Could not"), 0) << second.err();
}

// The first copy a real process, ended by SIGTERM as a close: its end
// writes the engine save, which is the second copy's now; it writes nothing,
// and the one line says why.
TEST_P(MovedFolderTest, ARealProcessEndsWith0WritingNothingOfTheSecondsFolder) {
    testing_support::TempDir home;
    const fs::path saves = savesUnder(home.path());
    writePlayersFolder(home.path(), false);

    ChildProcess first(testing_support::gameProgram(), {}, offscreenGameEnv(home.str()));
    ASSERT_TRUE(reachesTheHub(first, saves)) << first.err();
    GetParam().apply(saves);
    ChildProcess second(testing_support::gameProgram(), {}, offscreenGameEnv(home.str()));
    ASSERT_TRUE(reachesTheHub(second, saves)) << second.err();
    const Snapshot before = snapshotOf(home.path());
    const ino_t secondsEngineSave = testing_support::inodeOf(engineSaveUnder(home.path()));

    ASSERT_NO_FATAL_FAILURE(expectTheFirstEndsWritingNothing(first, before, home.path()));

    ASSERT_NO_FATAL_FAILURE(expectEndsWith0(second));
    EXPECT_EQ(linesWith(second.err(), kMovedLine), 0) << second.err();
    EXPECT_NE(testing_support::inodeOf(engineSaveUnder(home.path())), secondsEngineSave) << "the second copy's end wrote it anew";
}

// What the player sees at each step and where they click, as the harness
// finds it in the same game with the same folder.
struct PlayStep {
    harness::TextHit shown;    // a text that tells the screen is there
    platform::BitmapDataPtr frame;
    double clickX = 0, clickY = 0;
};

// From the hub (its count of one quorlet) into the kitchen, "Place", then
// "Back" to the hub, which saves: the quorlet's file moves to the kitchen.
std::optional<std::vector<PlayStep>> kitchenRoundTrip(const fs::path& home) {
    harness::GameHarness::Options options;
    options.storageDir = savesUnder(home).string();
    harness::GameHarness game(options);
    auto failed = [](const std::string& why) -> std::optional<std::vector<PlayStep>> {
        ADD_FAILURE() << "the rehearsal: " << why;
        return std::nullopt;
    };
    if (!game.runUntilStarted()) return failed("no start");
    auto hub = [&] { return std::dynamic_pointer_cast<game::MainState>(game.state()); };
    if (!game.runUntil([&] { return hub() && hub()->quorletsLoaded; }, 600)) return failed("no hub");
    game.step(60);
    std::vector<PlayStep> steps;
    auto count = game.findText("1 / ", true);
    if (!count) return failed("no count");
    auto kitchen = hub()->areaSpriteLink[1].area;
    steps.push_back({*count, game.frame(), kitchen->get_x() + kitchen->get_width() / 2, kitchen->get_y() + 150});
    game.click(steps.back().clickX, steps.back().clickY);
    if (!game.runUntil([&] { return !hub(); }, 60)) return failed("no kitchen");
    game.step(60);
    for (const char* button : {"Place", "Back"}) {
        auto hit = game.findText(button);
        if (!hit) return failed(std::string("no ") + button);
        steps.push_back({*hit, game.frame(), hit->centerX(), hit->centerY()});
        game.mouseMove(hit->centerX(), hit->centerY());
        game.click(hit->centerX(), hit->centerY());
        game.step(60);
    }
    if (!hub()) return failed("not back at the hub");
    return steps;
}

// The first copy a real process in an X display, played with the real
// pointer: its hub's save after the folder moved writes nothing, and says
// the one line.
TEST_P(MovedFolderTest, ARealProcessPlayedInXSavesNothingIntoTheSecondsFolder) {
    testing_support::XDisplay x;
    if (!x.available()) GTEST_SKIP() << x.whyUnavailable();
    testing_support::TempDir rehearsal, home;
    for (const fs::path& at : {rehearsal.path(), home.path()}) {
        writePlayersFolder(at, true);
        // One quorlet, working nowhere: the kitchen offers it.
        fs::remove(savesUnder(at) / "quorlets" / "kitchen" / (std::string(kIds[0]) + ".png"));
        fs::remove(savesUnder(at) / "quorlets" / "mine" / (std::string(kIds[1]) + ".png"));
    }
    const std::optional<std::vector<PlayStep>> steps = kitchenRoundTrip(rehearsal.path());
    ASSERT_TRUE(steps);
    ASSERT_TRUE(fs::exists(savesUnder(rehearsal.path()) / "quorlets" / "kitchen" / (std::string(kIds[2]) + ".png")))
        << "the rehearsal's round trip moves the quorlet";

    const fs::path saves = savesUnder(home.path());
    Env env = offscreenGameEnv(home.str());
    env["SDL_VIDEODRIVER"] = "x11";
    env["DISPLAY"] = x.name();
    ChildProcess first(testing_support::gameProgram(), {}, env);
    testing_support::XClient client(x.name());
    ASSERT_TRUE(client.connected());
    if (!client.canMovePointer()) GTEST_SKIP() << "the display has no XTEST extension";
    const unsigned long window = client.waitForWindow("Quorlet Brindory", testing_support::kGenerousMs);
    ASSERT_NE(window, 0u) << first.err();
    const double scale = 1280.0 / 1920.0;
    // Until the window shows the step as the harness did, however long the
    // program takes to get there; the verdict is what it writes.
    auto waitToShow = [&](const PlayStep& step) {
        return testing_support::waitUntil(
            [&] {
                platform::BitmapDataPtr shown = client.image(window);
                return shown && testing_support::differenceAround(*shown, *step.frame, step.shown, scale) < 6.0;
            },
            std::chrono::milliseconds(testing_support::kGenerousMs), std::chrono::milliseconds(100));
    };
    auto click = [&](const PlayStep& step) {
        client.pointerClick(window, static_cast<int>(std::lround(step.clickX * scale)),
                            static_cast<int>(std::lround(step.clickY * scale)));
    };
    // The hub's load is done: its count shows the one quorlet.
    ASSERT_TRUE(waitToShow((*steps)[0])) << first.err();

    GetParam().apply(saves);
    ChildProcess second(testing_support::gameProgram(), {}, offscreenGameEnv(home.str()));
    ASSERT_TRUE(reachesTheHub(second, saves)) << second.err();
    const Snapshot before = snapshotOf(home.path());

    click((*steps)[0]);
    for (std::size_t i = 1; i < steps->size(); ++i) {
        EXPECT_TRUE(waitToShow((*steps)[i])) << "step " << i;
        click((*steps)[i]);
    }
    EXPECT_TRUE(first.waitForOutput(kMovedLine)) << first.err();
    EXPECT_EQ(differences(before, snapshotOf(home.path())), "");

    ASSERT_NO_FATAL_FAILURE(expectTheFirstEndsWritingNothing(first, before, home.path()));

    ASSERT_NO_FATAL_FAILURE(expectEndsWith0(second));
}

INSTANTIATE_TEST_SUITE_P(Moves, MovedFolderTest, ::testing::ValuesIn(kFolderMoves),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace moved_folder_test
