/*
 * Exercises FileSystemSave on a real storage folder and judges it by what is left there: file
 * names, bytes, inode numbers and log lines. Quorlets reach the disk either through saveGame or as
 * files the test puts there by hand, and loadAll then turns the folder back into a SavedGame to
 * compare. A save object remembers which files it has loaded or written, so a second
 * FileSystemSave on the same folder plays the part of a restarted game. The storage folder, its
 * path helpers and the logged lines are shared by the whole test, so loops over cases wipe or
 * clear them before the next case. Faults are set up before the call under test and, where a later
 * load has to succeed, lifted again before it.
 */
#include "game/GameTestSupport.h"

#include "game/save/FileSystemSave.h"
#include "platform/app/StorageTrouble.h"
#include "platform/errors/Error.h"
#include "support/FifoGuard.h"
#include "support/FolderFaults.h"
#include "support/LogCapture.h"
#include "support/PeakMemory.h"
#include "support/TimeScale.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <unistd.h>
#include <vector>
#include <zlib.h>

using game::QuorletLocation;
using game::QuorletStats;
using game::SavedGame;
using game_test::chunkText;
using game_test::chunkTypes;
using game_test::GameTest;
using save::FileReference;
using save::FileSystemSave;
using testing_support::OrdinaryUser;
using testing_support::PeakMemory;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A full-length id in braces. The other tests use short ones such as "{A}", which work as well,
// because the id is simply the file name without its extension.
const std::string kId = "{0A1B2C3D-4E5F-4A6B-8C7D-0123456789AB}";

// Base of the other fixtures here. gtest builds a new fixture object for every test, so no
// knowledge of files passes from one test to the next through the save member.
class FileSystemSaveTest : public GameTest {
protected:
    // Releases and moves depend on what this object has seen. A test that wants to forget that, as
    // a restart would, builds its own FileSystemSave instead of using this one.
    FileSystemSave save;

    // Puts the best totals second, so that tests which don't care about them can leave them out
    // and get zeros. Stats are listed as working, cooking, mining: {3, 0, 2} means working 3,
    // cooking 0, mining 2. The quorlets are shared pointers, so changing a record after one save
    // is seen by the next.
    SavedGame game(std::vector<game::QuorletPtr> quorlets, QuorletStats maxStats = {}) {
        return SavedGame{maxStats, std::move(quorlets)};
    }
    // Flattens each reference to "folder:id:fileName" in the order given, so one ElementsAre
    // checks content and listing order together. A file in the root has an empty folder name and
    // starts with the colon, as in ":A:A.PNG".
    std::vector<std::string> refNames(const std::vector<FileReference>& refs) {
        std::vector<std::string> out;
        for (const auto& r : refs) out.push_back(FileSystemSave::getPathForLocation(r.location) + ":" + r.id + ":" + r.fileName);
        return out;
    }
};

TEST_F(FileSystemSaveTest, FirstRunMakesTheQuorletFolderAndFindsNothing) {
    EXPECT_TRUE(save.loadQuorletReferences().empty());
    EXPECT_TRUE(platform::FileSystem::isDirectory(at("quorlets")));
    // A missing game.json is reported as nullopt, apart from a file that holds zeros. The full
    // load below turns that absence into zero totals.
    EXPECT_EQ(save.loadGameData(), std::nullopt);
    SavedGame loaded = loadAll(save);
    EXPECT_TRUE(loaded.quorlets.empty());
    EXPECT_EQ(loaded.maxStats, QuorletStats{});
}

// NONE stands for the root of the quorlet folder: its folder name is empty, so storedPath adds no
// segment for it. The expected strings are names on disk, and changing one would lose sight of the
// files already stored under it.
TEST_F(FileSystemSaveTest, LocationFolders) {
    EXPECT_EQ(FileSystemSave::getPathForLocation(QuorletLocation::NONE), "");
    EXPECT_EQ(FileSystemSave::getPathForLocation(QuorletLocation::MINE), "mine");
    EXPECT_EQ(FileSystemSave::getPathForLocation(QuorletLocation::KITCHEN), "kitchen");
    EXPECT_EQ(FileSystemSave::getPathForLocation(QuorletLocation::OFFICE), "office");
    EXPECT_EQ(FileSystemSave::storedPath(QuorletLocation::NONE, "a.png"), storage / "quorlets/a.png");
    EXPECT_EQ(FileSystemSave::storedPath(QuorletLocation::KITCHEN, "a.png"), storage / "quorlets/kitchen/a.png");
    EXPECT_EQ(FileSystemSave::gameDataPath(), storage / "game.json");
}

TEST_F(FileSystemSaveTest, TheWalkFindsPngsInTheRootAndTheThreeLocationFoldersOnly) {
    // Each name tests one rule of the walk. The extension matches in either case, but a file
    // called just "png" has none. Folder names match exactly, so "Kitchen" is not "kitchen".
    // Subfolders of a location are not entered, and "released" is no location.
    for (const char* f : {"quorlets/A.PNG", "quorlets/notes.txt", "quorlets/png", "quorlets/released/R.png",
                          "quorlets/kitchen/K.png", "quorlets/kitchen/deep/D.png", "quorlets/Kitchen/C.png",
                          "quorlets/mine/M.png", "quorlets/mine/x.jpg", "quorlets/office/O.Png",
                          "quorlets/other/X.png", "quorlets/a.b.png"}) {
        writeText(f, "");
    }
    // The order is that of the relative paths byte by byte: capitals before small letters, then
    // the location folders by name. Only the last extension is cut off, so "a.b.png" has the id
    // "a.b".
    EXPECT_THAT(refNames(save.loadQuorletReferences()),
                ElementsAre(":A:A.PNG", ":a.b:a.b.png", "kitchen:K:K.png", "mine:M:M.png", "office:O:O.Png"));
}

// Said once in the run (a save has one), however often the folder is listed.
TEST_F(FileSystemSaveTest, UnsafeIdsAreLoggedOnceAndSkipped) {
    // Without ".png" these names leave an empty id, ".", "..", and an id with a backslash in it.
    // The last file is an ordinary one, which shows that the listing goes on past the refused
    // names.
    for (const char* f : {"quorlets/.png", "quorlets/..png", "quorlets/...png", "quorlets/a\\b.png", "quorlets/ok.png"})
        writeText(f, "");
    for (int listing = 0; listing < 3; ++listing)
        EXPECT_THAT(refNames(save.loadQuorletReferences()), ElementsAre(":ok:ok.png"));
    // The slash in front and the space behind pin the whole file name. Without them "/.png" or
    // "..png" could match inside the line of another file and the count of one would mean nothing.
    for (const char* name : {"/.png ", "/..png ", "/...png ", "/a\\b.png "}) {
        const std::string line = std::string("Quorlet file ") + at("quorlets") + name + "has no usable id";
        EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                                [&line](const std::string& l) { return l.find(line) != std::string::npos; }),
                  1)
            << name;
    }
    // Skipping a name does not delete or rename its file.
    EXPECT_TRUE(exists("quorlets/a\\b.png"));
}

TEST_F(FileSystemSaveTest, SavingANewQuorletWritesItsPngAndGameJson) {
    // The last three arguments are the seed of the test pattern and the width and height, so this
    // picture is 30 x 20 with pattern 5. The checks on the decoded picture further down rely on
    // these numbers.
    auto q = makeQuorlet(kId, QuorletLocation::NONE, {3, 0, 2}, 5, 30, 20);
    save.saveGame(game({q}, {0, 5, 1}));

    EXPECT_THAT(files(), ElementsAre("game.json", "quorlets/" + kId + ".png"));
    // The whole text is compared, so key order and the lack of spaces count too. The save decides
    // whether to write game.json by comparing text, which makes the exact form part of its
    // behaviour.
    EXPECT_EQ(textOf("game.json"), R"({"maxStats":{"working":0,"cooking":5,"mining":1},"version":1})");
    auto png = bytesOf("quorlets/" + kId + ".png");
    auto types = chunkTypes(png); // every chunk's CRC checked
    // A header, image data, the quOr chunk and the end chunk make four. The check also has to stop
    // the test here, since types.end() - 2 below needs at least two entries.
    ASSERT_GE(types.size(), 4u);
    EXPECT_EQ(types.front(), "IHDR");
    // The points sit directly before IEND, after the image data. PNG readers skip chunk types they
    // don't know when the type's first letter is lower case, as the q here is, so the picture
    // still opens elsewhere.
    EXPECT_THAT(std::vector<std::string>(types.end() - 2, types.end()), ElementsAre("quOr", "IEND"));
    EXPECT_EQ(std::count(types.begin(), types.end(), "quOr"), 1);
    EXPECT_EQ(chunkText(png, "quOr"), R"({"stats":{"working":3,"cooking":0,"mining":2},"saveVersion":1})");
    // Still an ordinary picture of the quorlet.
    auto decoded = platform::BitmapData::decodePng(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 30);
    EXPECT_EQ(decoded->getPixel32(7, 3), patternPixel(7, 3, 5));
}

// Bytes alone would not show a file that was rewritten with the same content. The inode does: a
// file written under a temporary name and renamed into place gets a new inode, while an untouched
// one keeps its own.
TEST_F(FileSystemSaveTest, SavingAgainChangesOnlyGameJson) {
    auto a = makeQuorlet("{A}", QuorletLocation::NONE, {1, 1, 1});
    auto b = makeQuorlet("{B}", QuorletLocation::OFFICE, {2, 2, 2});
    save.saveGame(game({a, b}, {1, 1, 1}));
    auto before = snapshot();
    ino_t inode = inodeOf("quorlets/{A}.png");
    a->stats = {9, 9, 9}; // points never change in play; if they did, the file is not rewritten
    save.saveGame(game({a, b}, {4, 4, 4}));
    auto after = snapshot();
    // Equal counts together with the loop below rule out added and lost files. A name missing
    // afterwards would come out of the map as empty content and fail the byte comparison.
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) {
        if (name == "game.json") EXPECT_NE(after[name], bytes);
        else EXPECT_EQ(after[name], bytes) << name;
    }
    EXPECT_EQ(inodeOf("quorlets/{A}.png"), inode);
}

// Two saves with equal totals must leave one and the same file, seen by its inode. The save
// compares the stored text with the text it is about to write, not the parsed values.
TEST_F(FileSystemSaveTest, GameJsonIsWrittenOnlyWhenItsTextWouldChange) {
    save.saveGame(game({}, {1, 2, 3}));
    ino_t inode = inodeOf("game.json");
    save.saveGame(game({}, {1, 2, 3}));
    EXPECT_EQ(inodeOf("game.json"), inode) << "the same text is not written again";
    // Holds the same totals but no version key. As values nothing has changed, yet the text
    // differs, so the next save writes the file in its full form.
    writeText("game.json", R"({"maxStats":{"working":1,"cooking":2,"mining":3}})");
    save.saveGame(game({}, {1, 2, 3}));
    EXPECT_EQ(textOf("game.json"), R"({"maxStats":{"working":1,"cooking":2,"mining":3},"version":1})");
}

TEST_F(FileSystemSaveTest, AGameJsonThatCanNotBeReadIsKeptBesideItBeforeANewOneIsWritten) {
    // Each text is something a load can't fully use, from bytes that don't parse to valid JSON of
    // the wrong shape. The loaded column is what the load still gets out of it: zeros for most,
    // but {0, 10, 8} for the last case, where only one total is unusable. Even that partly usable
    // file is kept, since writing the new totals would lose the odd value.
    const struct {
        const char* name;
        // A std::string and not a C string, because two of the cases contain a NUL byte. A const
        // char* would end there and the bytes after it would never reach the file.
        std::string text;
        QuorletStats loaded;
    } cases[] = {
        {"a stray byte after the JSON", R"({"maxStats":{"working":15,"cooking":10,"mining":8},"version":1}x)", {}},
        {"a NUL and more after the JSON",
         std::string(R"({"maxStats":{"working":9,"cooking":9,"mining":9},"version":1})") + '\0' + "more", {}},
        {"a NUL at the end", std::string(R"({"maxStats":{"working":9,"cooking":9,"mining":9}})") + '\0', {}},
        {"cut off", R"({"maxStats":{"working":15,"cook)", {}},
        {"bad UTF-8", "{\"maxStats\":{\"working\":15},\"note\":\"\xC3\x28\"}", {}},
        {"nested too deep to close", std::string(1000000, '['), {}},
        {"a number out of range", R"({"maxStats":{"working":1e999,"cooking":10,"mining":8}})", {}},
        {"not a record", "[15,10,8]", {}},
        {"no best totals", R"({"best":{"working":15}})", {}},
        {"points that are not numbers", R"({"maxStats":{"working":"15","cooking":10,"mining":8}})", {0, 10, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy's name depends on which copies exist already. Left over from the case before,
        // "game.json.unreadable" would push this case's copy to a numbered name and the checks
        // below would look at the wrong file.
        std::filesystem::remove_all(storage.path());
        std::filesystem::create_directories(storage.path());
        logged.clear();
        writeFile("quorlets/{A}.png", quorletFile({1, 1, 1}));
        writeText("game.json", c.text);
        FileSystemSave fresh;
        SavedGame loaded = loadAll(fresh);
        EXPECT_EQ(loaded.maxStats, c.loaded);

        loaded.maxStats = {3, 2, 1};
        fresh.saveGame(loaded);
        EXPECT_EQ(textOf("game.json"), R"({"maxStats":{"working":3,"cooking":2,"mining":1},"version":1})");
        EXPECT_EQ(textOf("game.json.unreadable"), c.text);
        // Counts lines that name the copy over one load and one save. Both meet the same broken
        // file, but the place it is kept is reported once.
        EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                                [](const std::string& l) { return l.find("game.json.unreadable") != std::string::npos; }),
                  1)
            << ::testing::PrintToString(logged);
        EXPECT_TRUE(logHas("The game data " + at("game.json") + " could not be read ("));

        // Kept for good and never read as game data.
        fresh.saveGame(loaded);
        // Saving without quorlets also releases {A}, which is why the file list below shows it
        // under "released". {B} is put there afterwards and is loaded by the next save object, so
        // it stays in the root.
        fresh.saveGame(game({}, {4, 4, 4}));
        EXPECT_EQ(textOf("game.json.unreadable"), c.text);
        writeFile("quorlets/{B}.png", quorletFile({1, 1, 1}));
        FileSystemSave next;
        EXPECT_EQ(loadAll(next).maxStats, (QuorletStats{4, 4, 4}));
        EXPECT_THAT(files(), ElementsAre("game.json", "game.json.unreadable", "quorlets/released/{A}.png",
                                         "quorlets/{B}.png"));
    }
}

// The first broken text takes the plain copy name and a different one takes "-1". When "first"
// comes back, its content already lies in a copy, so no "-2" appears: copies are told apart by
// content, not by how often they turn up.
TEST_F(FileSystemSaveTest, EachUnreadableGameJsonIsKeptOnceUnderItsOwnName) {
    writeText("game.json", "first");
    save.saveGame(game({}, {1, 1, 1}));
    save.saveGame(game({}, {1, 1, 1}));
    writeText("game.json", "second");
    save.saveGame(game({}, {2, 2, 2}));
    // Written again before its save could replace it: the copy is there already.
    writeText("game.json", "first");
    save.saveGame(game({}, {3, 3, 3}));
    EXPECT_THAT(files(), ElementsAre("game.json", "game.json.unreadable", "game.json.unreadable-1"));
    EXPECT_EQ(textOf("game.json.unreadable"), "first");
    EXPECT_EQ(textOf("game.json.unreadable-1"), "second");
    // A readable older file is simply replaced; an empty one holds nothing to keep.
    writeText("game.json", "");
    save.saveGame(game({}, {4, 4, 4}));

    // Key order and totals differ from what the save writes, yet it parses and all three totals
    // are usable. That is enough to be replaced without a copy.
    writeText("game.json", R"({"version":1,"maxStats":{"mining":3,"cooking":3,"working":3}})");
    save.saveGame(game({}, {5, 5, 5}));
    EXPECT_THAT(files(), ElementsAre("game.json", "game.json.unreadable", "game.json.unreadable-1"));
}

// Root opens every file: the save runs as an ordinary user, whose folder it is.
TEST_F(FileSystemSaveTest, AGameJsonThatCanNotBeOpenedIsKeptToo) {
    // The JSON itself is fine; only the permission stands in the way. With mode 0 the bytes can't
    // be read for a copy, so the file can only be kept by giving that same file another name.
    writeText("game.json", R"({"maxStats":{"working":15,"cooking":10,"mining":8},"version":1})");
    ASSERT_EQ(::chmod(at("game.json").c_str(), 0), 0);
    OrdinaryUser::giveTree(std::filesystem::path(storage.path()).parent_path());
    {
        // Lives only for the save, so the checks after the block run as the user that started the
        // tests. The user has to own the tree first, or it could neither rename in the folder nor
        // write the new game.json.
        OrdinaryUser user;
        ASSERT_TRUE(user.ok());
        // Makes sure the situation is real. If this user could still read the file, the save would
        // treat it as a good one and the test would show nothing about unopenable files.
        ASSERT_FALSE(OrdinaryUser::reads(at("game.json")));
        save.saveGame(game({}, {1, 1, 1}));
    }
    // The kept file still has mode 0, which goes along with the file when only its name changes.
    // It has to be opened up again before its text can be checked.
    ASSERT_EQ(::chmod(at("game.json.unreadable").c_str(), 0600), 0);
    EXPECT_EQ(textOf("game.json.unreadable"), R"({"maxStats":{"working":15,"cooking":10,"mining":8},"version":1})");
    EXPECT_EQ(textOf("game.json"), R"({"maxStats":{"working":1,"cooking":1,"mining":1},"version":1})");
}

// A location change renames the stored file instead of encoding the picture again, so bytes and
// inode both survive. The second change starts from the office, which shows that the save updates
// the place it remembers after the first move.
TEST_F(FileSystemSaveTest, ALocationChangeIsAMove) {
    auto q = makeQuorlet("{A}", QuorletLocation::NONE, {1, 2, 3});
    save.saveGame(game({q}));
    auto bytes = bytesOf("quorlets/{A}.png");
    ino_t inode = inodeOf("quorlets/{A}.png");
    q->location = QuorletLocation::OFFICE;
    save.saveGame(game({q}));
    EXPECT_FALSE(exists("quorlets/{A}.png"));
    EXPECT_EQ(bytesOf("quorlets/office/{A}.png"), bytes);
    EXPECT_EQ(inodeOf("quorlets/office/{A}.png"), inode);
    q->location = QuorletLocation::KITCHEN;
    save.saveGame(game({q}));
    EXPECT_THAT(files(), ElementsAre("game.json", "quorlets/kitchen/{A}.png"));
}

// The save compares the quorlets it is given with the files it knows. {B} is known from the first
// save and absent from the second, so its file goes from the kitchen to "released" with its bytes
// unchanged.
TEST_F(FileSystemSaveTest, ARemovedRecordGoesToReleased) {
    auto a = makeQuorlet("{A}", QuorletLocation::NONE, {1, 1, 1});
    auto b = makeQuorlet("{B}", QuorletLocation::KITCHEN, {2, 2, 2});
    save.saveGame(game({a, b}));
    auto bytes = bytesOf("quorlets/kitchen/{B}.png");
    save.saveGame(game({a}));
    EXPECT_THAT(files(), ElementsAre("game.json", "quorlets/released/{B}.png", "quorlets/{A}.png"));
    EXPECT_EQ(bytesOf("quorlets/released/{B}.png"), bytes);
    // Released files are never read again.
    FileSystemSave fresh;
    SavedGame loaded = loadAll(fresh);
    ASSERT_EQ(loaded.quorlets.size(), 1u);
    EXPECT_EQ(loaded.quorlets[0]->id, "{A}");
}

// With {B}.png and {B}-1.png taken, the release tries the next number and lands on {B}-2.png. The
// older files hold plain text, so any overwriting would show at once, and the points 2, 2, 2 prove
// which file is the new one.
TEST_F(FileSystemSaveTest, AReleaseOntoAnEarlierReleasedFileTakesANumberedName) {
    writeText("quorlets/released/{B}.png", "older");
    writeText("quorlets/released/{B}-1.png", "older too");
    auto b = makeQuorlet("{B}", QuorletLocation::NONE, {2, 2, 2});
    save.saveGame(game({b}));
    save.saveGame(game({}));
    EXPECT_EQ(textOf("quorlets/released/{B}.png"), "older");
    EXPECT_EQ(textOf("quorlets/released/{B}-1.png"), "older too");
    EXPECT_EQ(chunkText(bytesOf("quorlets/released/{B}-2.png"), "quOr"),
              R"({"stats":{"working":2,"cooking":2,"mining":2},"saveVersion":1})");
}

TEST_F(FileSystemSaveTest, AReloadRoundTripsIdLocationStatsAndPixels) {
    // The three are saved in the order N, M, O and come back as M, O, N. Size and seed differ for
    // each, so pictures, stats or locations swapped between records would be noticed.
    save.saveGame(game({makeQuorlet("{N}", QuorletLocation::NONE, {1, 2, 3}, 11, 40, 30),
                        makeQuorlet("{M}", QuorletLocation::MINE, {4, 5, 6}, 22, 12, 50),
                        makeQuorlet("{O}", QuorletLocation::OFFICE, {7, 8, 9}, 33, 64, 8)},
                       {3, 6, 9}));
    FileSystemSave fresh;
    SavedGame loaded = loadAll(fresh);
    EXPECT_EQ(loaded.maxStats, (QuorletStats{3, 6, 9}));
    ASSERT_EQ(loaded.quorlets.size(), 3u);
    // Listing order: the location folders sort before "{".
    const struct {
        const char* id;
        QuorletLocation location;
        QuorletStats stats;
        int seed, w, h;
    } expected[] = {{"{M}", QuorletLocation::MINE, {4, 5, 6}, 22, 12, 50},
                    {"{O}", QuorletLocation::OFFICE, {7, 8, 9}, 33, 64, 8},
                    {"{N}", QuorletLocation::NONE, {1, 2, 3}, 11, 40, 30}};
    for (int i = 0; i < 3; ++i) {
        const auto& q = loaded.quorlets[i];
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(q->id, expected[i].id);
        EXPECT_EQ(q->location, expected[i].location);
        EXPECT_EQ(q->stats, expected[i].stats);
        EXPECT_TRUE(hasPattern(q, expected[i].w, expected[i].h, expected[i].seed));
        EXPECT_EQ(q->sprite->get_x(), 0);
    }
}

TEST_F(FileSystemSaveTest, RecordsAreMadeOnTheMainThreadInListingOrder) {
    // Letters a to l make the listing order equal to the loop order, and the working points carry
    // the same index. Pictures of 200 x 200 give the workers something to do, so they may well
    // finish out of order while the records must not.
    for (int i = 0; i < 12; ++i) writeFile("quorlets/{" + std::string(1, char('a' + i)) + "}.png", quorletFile({i, 0, 0}, i, 200, 200));
    auto future = save.loadGame();
    EXPECT_FALSE(future.isDone());
    // Workers decode; nothing completes until the main thread runs its tasks,
    // however long they have (a slower build gives them longer).
    testing_support::sleepScaled(std::chrono::milliseconds(20));
    EXPECT_FALSE(future.isDone());
    // Runs the tasks that were queued for the main thread, among them those that build the
    // records. Without this call the future would never complete, as the two checks before it
    // show.
    platform::MainThread::runUntilIdle(testing_support::scaledMs(testing_support::kGenerousMs));
    ASSERT_TRUE(future.isComplete());
    const auto& quorlets = future.value().quorlets;
    ASSERT_EQ(quorlets.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(quorlets[i]->stats.working, i);
}

TEST_F(FileSystemSaveTest, GameJsonIsReadWhenNoQuorletIsStored) {
    // The keys are in another order than the save writes them and one is unknown. Values are found
    // by name and the extra key is ignored.
    writeText("game.json", R"({"version":1,"maxStats":{"mining":6,"cooking":5,"working":4,"other":1}})");
    SavedGame loaded = loadAll(save);
    EXPECT_TRUE(loaded.quorlets.empty());
    EXPECT_EQ(loaded.maxStats, (QuorletStats{4, 5, 6}));
}

// Covers a missing record, a record of the wrong type, valid JSON that isn't an object, text that
// isn't JSON and an empty file. The log is cleared in each round, so a line found afterwards
// belongs to that text. One save object serves all rounds, since each load reads game.json anew.
TEST_F(FileSystemSaveTest, GameJsonWithoutUsableBestTotalsGivesZeros) {
    for (const char* text : {"{}", R"({"maxStats":5})", "[1,2]", "not json", "", R"({"maxStats":null})"}) {
        logged.clear();
        writeText("game.json", text);
        SavedGame loaded = loadAll(save);
        EXPECT_EQ(loaded.maxStats, QuorletStats{}) << text;
        EXPECT_FALSE(logged.empty()) << text;
    }
    writeText("game.json", R"({"maxStats":{"working":"7","cooking":1e30,"mining":-3.5}})");
    // A string counts as 0 even when it looks like a number. 1e30 is held at the largest int32_t,
    // and -3.5 is cut towards zero to -3.
    EXPECT_EQ(loadAll(save).maxStats, (QuorletStats{0, std::numeric_limits<int32_t>::max(), -3}));
}

// Best totals that the load can not use are named in a line, as a quorlet
// file's points are.
TEST_F(FileSystemSaveTest, BestTotalsThatAreNotNumbersAreNamedAtTheLoad) {
    const struct {
        const char* text;
        QuorletStats loaded;
        // When set, the complete log line is built from it and compared as a whole. The reasons
        // name the totals in the order working, cooking, mining, whatever their order in the file.
        const char* why; // none: nothing is logged
    } cases[] = {
        {R"({"maxStats":{"working":"15","cooking":10,"mining":8},"version":1})", {0, 10, 8},
         "\"working\" is a string; points are numbers"},
        {R"({"maxStats":{"working":true,"cooking":null,"mining":[3]}})", {},
         "\"working\" is a boolean, \"cooking\" is null, \"mining\" is an array; points are numbers"},
        {R"({"maxStats":{"luck":4}})", {}, "\"maxStats\" holds none of \"working\", \"cooking\" and \"mining\""},
        {R"({"maxStats":{"mining":3,"working":1.5}})", {1, 0, 3}, nullptr},
    };
    // A total that is simply absent next to a usable one reads as 0 without a line, and a fraction
    // is cut silently: the last case turns 1.5 into 1 and the missing cooking into 0. Only a value
    // of the wrong type, or a record with none of the three keys, is reported.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        logged.clear();
        writeText("game.json", c.text);
        FileSystemSave fresh;
        EXPECT_EQ(loadAll(fresh).maxStats, c.loaded);
        if (!c.why) {
            EXPECT_TRUE(logged.empty()) << ::testing::PrintToString(logged);
            continue;
        }
        ASSERT_EQ(logged.size(), 1u) << ::testing::PrintToString(logged);
        EXPECT_EQ(logged[0],
                  std::string("[ERROR] Not all of the best totals in the game data could be used: ") + c.why +
                      ". Those read as 0.");
    }
}

TEST_F(FileSystemSaveTest, AFileWithoutQuorChunkLoadsWithDefaultPointsAndIsNotRewritten) {
    // Encoding a bitmap directly gives a plain PNG with no quOr chunk, like a picture from any
    // other program. Such a quorlet gets 1, 1, 1, while unusable best totals fall back to 0.
    auto plain = patternBitmap(10, 10, 3)->encode(platform::Rectangle(0, 0, 10, 10));
    writeFile("quorlets/mine/{P}.png", plain);
    SavedGame loaded = loadAll(save);
    ASSERT_EQ(loaded.quorlets.size(), 1u);
    EXPECT_EQ(loaded.quorlets[0]->stats, (QuorletStats{1, 1, 1}));
    EXPECT_TRUE(hasPattern(loaded.quorlets[0], 10, 10, 3));
    EXPECT_THAT(logged, ::testing::Contains(HasSubstr(
                            "Quorlet PNG " + at("quorlets/mine/{P}.png") + " is missing \"quOr\" chunk. Will use default data instead.")));
    save.saveGame(loaded);
    // The default points stay in memory. The save knows the file as stored, so it has no cause to
    // write a quOr chunk into it.
    EXPECT_EQ(bytesOf("quorlets/mine/{P}.png"), plain);
}

// A quorlet file whose "quOr" chunk holds the given text.
std::vector<uint8_t> withQuorText(const std::vector<uint8_t>& file, const std::vector<std::string>& texts) {
    // Takes out the old points and the end chunk, appends one quOr chunk per text, and puts IEND
    // back so that it stays last. Writing the list frames every chunk anew with a matching CRC, so
    // the file is sound as a PNG and only the text in quOr is in question. Several texts give
    // several quOr chunks.
    auto chunks = platform::PngChunks::read(file);
    std::erase_if(chunks, [](const platform::PngChunk& c) { return c.type == "quOr" || c.type == "IEND"; });
    for (const auto& text : texts) chunks.push_back({"quOr", std::vector<uint8_t>(text.begin(), text.end())});
    chunks.push_back({"IEND", {}});
    return platform::PngChunks::write(chunks);
}

// One kind of quOr text that is valid JSON in form but yields no points. The name becomes part of
// the gtest test name, so it has to be unique and made of letters and digits; why is a part of the
// log line that must appear.
struct UnusablePoints {
    const char* name;
    const char* chunk;
    const char* why;
};

// gtest finds this by the argument's namespace and prints the name. Without it a failing case
// would be shown as the raw bytes of the struct's pointers.
void PrintTo(const UnusablePoints& p, std::ostream* os) { *os << p.name; }

class UnusablePointsTest : public FileSystemSaveTest, public ::testing::WithParamInterface<UnusablePoints> {};

// A chunk that is there but gives no points is not a missing one: the picture
// loads with 1, 1, 1 and one line says what is wrong with the chunk.
TEST_P(UnusablePointsTest, LoadWithDefaultPointsAndOneLineThatSaysWhy) {
    // The file starts out with points 5, 5, 5 so that a chunk wrongly taken as good could not be
    // mistaken for the defaults. Its picture has the default size of 24 x 16, checked below with
    // seed 7.
    auto file = withQuorText(quorletFile({5, 5, 5}, 7), {GetParam().chunk});
    writeFile("quorlets/{Q}.png", file);
    SavedGame loaded = loadAll(save);
    ASSERT_EQ(loaded.quorlets.size(), 1u);
    EXPECT_EQ(loaded.quorlets[0]->stats, (QuorletStats{1, 1, 1}));
    EXPECT_TRUE(hasPattern(loaded.quorlets[0], 24, 16, 7));
    ASSERT_EQ(logged.size(), 1u) << ::testing::PrintToString(logged);
    EXPECT_THAT(logged[0], HasSubstr("Quorlet PNG " + at("quorlets/{Q}.png") + " has no usable points in its \"quOr\" chunk: "));
    EXPECT_THAT(logged[0], HasSubstr(GetParam().why));
    EXPECT_THAT(logged[0], HasSubstr("Will use default data instead."));
    // The missing-chunk message is a different case with the same defaults. A maintainer reading
    // the log must be able to tell a plain picture from one whose points are broken.
    EXPECT_THAT(logged[0], ::testing::Not(HasSubstr("missing \"quOr\"")));
    save.saveGame(loaded);
    EXPECT_EQ(bytesOf("quorlets/{Q}.png"), file) << "the file is not rewritten";
}

// One bad value costs the whole set: with working 1, cooking "NaN" and mining 2 the quorlet still
// loads as 1, 1, 1, so the mining 2 is dropped. This differs from the best totals in game.json,
// where only the bad one falls back. A number out of range has the same effect wherever it stands,
// so saveVersion 1e999 discards three good points.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UnusablePointsTest,
    ::testing::Values(
        UnusablePoints{"NoStats", R"({"saveVersion":1})", "there is no \"stats\" record"},
        UnusablePoints{"ChunkIsAnArray", "[]", "the chunk holds an array, not a record"},
        UnusablePoints{"ChunkIsANumber", "7", "the chunk holds a number, not a record"},
        UnusablePoints{"StatsIsANumber", R"({"stats":3})", "\"stats\" is a number, not a record"},
        UnusablePoints{"StatsIsNull", R"({"stats":null})", "\"stats\" is null, not a record"},
        UnusablePoints{"StatsHoldsNoPoints", R"({"stats":{"luck":4},"saveVersion":1})",
                       "\"stats\" holds none of \"working\", \"cooking\" and \"mining\""},
        UnusablePoints{"PointsAreStrings", R"({"stats":{"working":"5","cooking":"6","mining":"7"},"saveVersion":1})",
                       "\"working\" is a string, \"cooking\" is a string, \"mining\" is a string; points are numbers"},
        UnusablePoints{"OnePointIsTheTextNaN", R"({"stats":{"working":1,"cooking":"NaN","mining":2},"saveVersion":1})",
                       "\"cooking\" is a string; points are numbers"},
        UnusablePoints{"PointsOfOtherTypes", R"({"stats":{"working":true,"cooking":null,"mining":[3]},"saveVersion":1})",
                       "\"working\" is a boolean, \"cooking\" is null, \"mining\" is an array; points are numbers"},
        UnusablePoints{"SaveVersionOutOfRange", R"({"stats":{"working":5,"cooking":5,"mining":5},"saveVersion":1e999})",
                       "a number is out of range (1e999)"},
        UnusablePoints{"PointOutOfRange", R"({"stats":{"working":-1e999,"cooking":5,"mining":5},"saveVersion":1})",
                       "a number is out of range (-1e999)"}),
    [](const ::testing::TestParamInfo<UnusablePoints>& info) { return std::string(info.param.name); });

// Only the last quOr chunk is parsed, so the broken text in the first one does no harm. The second
// has no cooking key: next to usable points a missing one reads as 0, not as the default 1.
TEST_F(FileSystemSaveTest, TheLastQuorChunkWinsAndKeysAreFoundByName) {
    writeFile("quorlets/{Q}.png", withQuorText(quorletFile({5, 5, 5}),
                                               {"not json either", R"({"saveVersion":9,"stats":{"mining":3,"working":1}})"}));
    SavedGame loaded = loadAll(save);
    ASSERT_EQ(loaded.quorlets.size(), 1u);
    EXPECT_EQ(loaded.quorlets[0]->stats, (QuorletStats{1, 0, 3}));
}

// One way to damage a good quorlet file. The spoil function gets its own copy of the bytes and
// returns the damaged version, and why is the piece of the reason that must turn up in the log.
struct BadFile {
    const char* name;
    std::function<std::vector<uint8_t>(std::vector<uint8_t>)> spoil;
    const char* why;
};

void PrintTo(const BadFile& f, std::ostream* os) { *os << f.name; }

// Writes v in four bytes with the highest first, the byte order of PNG. 2049 becomes 00 00 08 01.
// The caller has to make sure that at + 3 lies inside the vector, as nothing here checks it.
std::vector<uint8_t> setBE32(std::vector<uint8_t> bytes, std::size_t at, uint32_t v) {
    bytes[at] = uint8_t(v >> 24);
    bytes[at + 1] = uint8_t(v >> 16);
    bytes[at + 2] = uint8_t(v >> 8);
    bytes[at + 3] = uint8_t(v);
    return bytes;
}

class BadQuorletFileTest : public FileSystemSaveTest, public ::testing::WithParamInterface<BadFile> {};

// A good quorlet in another folder shows that one bad file doesn't stop the load. The bad file is
// never turned into a record, and a release must not take that absence for a removal: the picture
// may still be worth rescuing by hand.
TEST_P(BadQuorletFileTest, IsLoggedSkippedLeftInPlaceAndNeverReleased) {
    auto good = makeQuorlet("{GOOD}", QuorletLocation::KITCHEN, {1, 2, 3});
    save.saveGame(game({good}));
    auto bad = GetParam().spoil(quorletFile({4, 4, 4}));
    writeFile("quorlets/{BAD}.png", bad);

    // A new object is needed because save has written {GOOD} itself. This one knows just what its
    // own load found, as after a restart.
    FileSystemSave fresh;
    SavedGame loaded = loadAll(fresh);
    ASSERT_EQ(loaded.quorlets.size(), 1u);
    EXPECT_EQ(loaded.quorlets[0]->id, "{GOOD}");
    EXPECT_TRUE(logHas("Could not load the quorlet file " + at("quorlets/{BAD}.png") + ": ")) << ::testing::PrintToString(logged);
    EXPECT_TRUE(logHas(GetParam().why)) << ::testing::PrintToString(logged);

    // Saved as loaded, then with every quorlet released: the bad file stays.
    fresh.saveGame(loaded);
    fresh.saveGame(game({}));
    EXPECT_EQ(bytesOf("quorlets/{BAD}.png"), bad);
    EXPECT_TRUE(exists("quorlets/released/{GOOD}.png"));
    EXPECT_FALSE(exists("quorlets/released/{BAD}.png"));
    // The id still counts as in use although no record was loaded for it. Otherwise a new quorlet
    // could be given the same id and clash with the file left in place.
    EXPECT_TRUE(fresh.hasStoredId("{BAD}"));
}

// The byte positions follow from the PNG layout. The signature takes 8 bytes and the IHDR chunk 25
// (length 4, type 4, data 13, CRC 4), so offset 33 is the length field of the second chunk. IEND
// takes the last 12 bytes, so 20 from the end lies in the chunk before it, and one flipped bit
// there breaks that chunk's CRC. Text in quOr that doesn't parse as JSON refuses the whole file,
// while JSON that parses but holds no points only brings the defaults.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BadQuorletFileTest,
    ::testing::Values(
        BadFile{"Signature", [](std::vector<uint8_t> b) { b[1] = 'Q'; return b; }, "bad signature"},
        BadFile{"Crc", [](std::vector<uint8_t> b) { b[b.size() - 20] ^= 0x40; return b; }, "bad CRC"},
        BadFile{"Truncated", [](std::vector<uint8_t> b) { b.resize(b.size() / 2); return b; }, "runs past the end"},
        BadFile{"ChunkLengthBeyondTheFile", [](std::vector<uint8_t> b) { return setBE32(b, 33, 0x7FFFFF00u); },
                "runs past the end"},
        BadFile{"QuorNotJson", [](std::vector<uint8_t> b) { return withQuorText(b, {"{\"stats\":"}); },
                "Invalid JSON"},
        BadFile{"Empty", [](std::vector<uint8_t>) { return std::vector<uint8_t>{}; }, "bad signature"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(FileSystemSaveTest, AnUnreadableFileIsSkippedAndLeftAlone) {
    writeFile("quorlets/{GOOD}.png", quorletFile({1, 1, 1}));
    // A link to nowhere lists as a file but can not be opened.
    ASSERT_EQ(::symlink((storage / "nowhere.png").c_str(), at("quorlets/{GONE}.png").c_str()), 0);
    SavedGame loaded = loadAll(save);
    ASSERT_EQ(loaded.quorlets.size(), 1u);
    EXPECT_TRUE(logHas("file_open: " + at("quorlets/{GONE}.png")));
    // Releases {GOOD}, the only quorlet the load knew. The link was never loaded, so it is left
    // where it is.
    save.saveGame(game({}));
    // Looks at the link itself. A check that follows links would say that nothing exists here,
    // since the target is missing.
    EXPECT_TRUE(std::filesystem::is_symlink(at("quorlets/{GONE}.png")));
}

TEST_F(FileSystemSaveTest, APictureThatDoesNotDecodeGetsAPlaceholderAndKeepsItsRecordAndFile) {
    // Framing and CRCs are sound, the image data is not.
    auto chunks = platform::PngChunks::read(quorletFile({2, 3, 4}, 1, 60, 50));
    // Overwrites the compressed data in place and keeps its length. The list is then written with
    // new CRCs, so the framing passes and it is the decoder that fails.
    for (auto& chunk : chunks)
        if (chunk.type == "IDAT") std::fill(chunk.data.begin(), chunk.data.end(), uint8_t(0x5A));
    auto broken = platform::PngChunks::write(chunks);
    writeFile("quorlets/{X}.png", broken);
    // A header asking for more pixels than the platform allows is refused
    // before anything is allocated for them.
    auto hugeChunks = platform::PngChunks::read(quorletFile({5, 5, 5}));
    ASSERT_EQ(hugeChunks[0].type, "IHDR");
    // The IHDR data begins with the width at byte 0 and the height at byte 4. 100000 in both asks
    // for ten thousand million pixels.
    hugeChunks[0].data = setBE32(setBE32(hugeChunks[0].data, 0, 100000), 4, 100000);
    auto huge = platform::PngChunks::write(hugeChunks);
    writeFile("quorlets/{Y}.png", huge);

    // Catches the lines the platform would print on its own, apart from those the save logs. It
    // has to exist before the load starts.
    testing_support::LogCapture platformLines;
    SavedGame loaded = loadAll(save);
    ASSERT_EQ(loaded.quorlets.size(), 2u);
    auto x = loaded.quorlets[0];
    EXPECT_EQ(x->stats, (QuorletStats{2, 3, 4}));
    auto shown = bitmapOf(x);
    ASSERT_TRUE(shown);
    // The header of {X} is intact, so its placeholder takes the picture's own size of 60 x 50. The
    // oversized {Y} can't do that and gets the fixed width of 400 checked below.
    EXPECT_EQ(shown->width(), 60);
    EXPECT_EQ(shown->height(), 50);
    // One line for the cause: the file and the decoder's reason together,
    // and no line of the decoder's own.
    const std::string line = "The picture of quorlet file " + at("quorlets/{X}.png") + " could not be decoded (";
    // Leaves out a line whose brackets are empty. A message without the decoder's reason therefore
    // doesn't count as the one expected line.
    const auto lines = std::count_if(logged.begin(), logged.end(), [&](const std::string& l) {
        return l.find(line) != std::string::npos && l.find(line + ")") == std::string::npos;
    });
    EXPECT_EQ(lines, 1) << ::testing::PrintToString(logged);
    EXPECT_TRUE(platformLines.lines().empty()) << platformLines.text();
    auto y = loaded.quorlets[1];
    EXPECT_EQ(y->stats, (QuorletStats{5, 5, 5}));
    ASSERT_TRUE(bitmapOf(y));
    EXPECT_EQ(bitmapOf(y)->width(), 400);

    // Moved and released as they are: the placeholder is never written.
    x->location = QuorletLocation::MINE;
    // Only {X} is passed on, so this one call moves {X} to mine and releases {Y}. Both files must
    // arrive with their damaged bytes unchanged.
    save.saveGame(game({x}));
    EXPECT_EQ(bytesOf("quorlets/mine/{X}.png"), broken);
    EXPECT_EQ(bytesOf("quorlets/released/{Y}.png"), huge);
}

// A valid PNG of w x h transparent pixels, made one row at a time so that the
// pixels are never held: 8192 x 8192 compresses to a few hundred kB.
std::vector<uint8_t> uniformPng(uint32_t w, uint32_t h) {
    // The 13 bytes of IHDR data: width, height, then bit depth and colour type. Compression,
    // filter and interlace stay 0, the standard methods and no interlacing.
    std::vector<uint8_t> header(13, 0);
    header = setBE32(setBE32(header, 0, w), 4, h);
    header[8] = 8; // bit depth
    header[9] = 6; // RGBA
    z_stream z{};
    // A window of 15 bits gives the zlib wrapper that PNG image data needs. Run-length matching
    // suits rows made of nothing but zeros.
    EXPECT_EQ(deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE), Z_OK);
    // One filter byte of 0, meaning no filter, followed by four bytes for each pixel. As all of
    // them are 0, the same row can be fed again and again.
    std::vector<uint8_t> row(std::size_t(w) * 4 + 1, 0), idat, out(1 << 16);
    // Runs h + 1 times: h turns feed one row each, and the extra one feeds no input and only
    // finishes the stream.
    for (uint32_t y = 0; y <= h; ++y) {
        bool last = y == h;
        z.next_in = row.data();
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        // While rows are fed, the loop repeats until the row is used up; output that zlib still
        // holds back comes with a later call. On the last turn it goes on as long as the 64 KiB
        // buffer came back full, because more may be waiting then. Stopping earlier would cut the
        // stream short.
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            idat.insert(idat.end(), out.data(), out.data() + (out.size() - z.avail_out));
        } while (z.avail_in > 0 || (last && z.avail_out == 0));
    }
    deflateEnd(&z);
    return platform::PngChunks::write({{"IHDR", header}, {"IDAT", idat}, {"IEND", {}}});
}

TEST_F(FileSystemSaveTest, APictureFarLargerThanTheGameMakesIsAPlaceholderAndNeverDecoded) {
    auto huge = withQuorText(uniformPng(8192, 8192), {R"({"stats":{"working":2,"cooking":3,"mining":4},"saveVersion":1})"});
    // Keeps the file itself small, below 2 MiB. The memory measured below then speaks about the
    // pixels and not about reading the file.
    ASSERT_LT(huge.size(), 2u << 20);
    writeFile("quorlets/{HUGE}.png", huge);
    writeFile("quorlets/{OK}.png", quorletFile({1, 1, 1}, 2));

    // Started after the test pictures are built, so that their own memory is not counted against
    // the load.
    PeakMemory peak;
    SavedGame loaded = loadAll(save);
    if (peak.ok()) {
        // Decoding would take a quarter of a gigabyte for the pixels alone.
        EXPECT_LT(peak.grownKb(), 48 * 1024) << "kB more at the peak";
    } else {
        std::printf("note: the peak memory can not be watched here; only the placeholder is checked\n");
    }
    ASSERT_EQ(loaded.quorlets.size(), 2u);
    // {HUGE} lists before {OK}, so the refused picture comes first and the one after it must still
    // decode.
    auto q = loaded.quorlets[0];
    EXPECT_EQ(q->id, "{HUGE}");
    EXPECT_EQ(q->stats, (QuorletStats{2, 3, 4}));
    ASSERT_TRUE(bitmapOf(q));
    EXPECT_EQ(bitmapOf(q)->width(), 400);
    EXPECT_EQ(bitmapOf(q)->getPixel32(0, 0), 0xFF9E9E9Eu) << "the grey placeholder";
    EXPECT_TRUE(hasPattern(loaded.quorlets[1], 24, 16, 2));
    EXPECT_TRUE(logHas("The picture of quorlet file " + at("quorlets/{HUGE}.png") + " is 8192 x 8192 pixels"));

    // Left in place, then moved and released as it is.
    q->location = QuorletLocation::OFFICE;
    save.saveGame(loaded);
    EXPECT_EQ(bytesOf("quorlets/office/{HUGE}.png"), huge);
    save.saveGame(game({}));
    EXPECT_EQ(bytesOf("quorlets/released/{HUGE}.png"), huge);
}

TEST_F(FileSystemSaveTest, PicturesUpToTheLimitDecodeLargerOnesArePlaceholders) {
    // The limit is on each side, with 2048 still allowed. 2049 x 8 has only 16392 pixels and is
    // refused all the same, while 2048 x 2048 with over four million is decoded.
    const struct {
        uint32_t w, h;
        bool decoded;
    } cases[] = {{2048, 2048, true}, {2049, 8, false}, {8, 2049, false}, {1144, 880, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        logged.clear();
        std::filesystem::remove_all(at("quorlets"));
        writeFile("quorlets/{P}.png", withQuorText(uniformPng(c.w, c.h), {R"({"stats":{"working":1,"cooking":2,"mining":3}})"}));
        FileSystemSave fresh;
        SavedGame loaded = loadAll(fresh);
        ASSERT_EQ(loaded.quorlets.size(), 1u);
        EXPECT_EQ(loaded.quorlets[0]->stats, (QuorletStats{1, 2, 3}));
        auto shown = bitmapOf(loaded.quorlets[0]);
        ASSERT_TRUE(shown);
        // A refused picture shows the 400 wide placeholder whatever its own size. None of the
        // cases is 400 wide, so the two outcomes can't be confused.
        EXPECT_EQ(shown->width(), c.decoded ? int(c.w) : 400);
        EXPECT_EQ(logged.empty(), c.decoded) << ::testing::PrintToString(logged);
    }
}

TEST_F(FileSystemSaveTest, IoErrorsAreLoggedTheSaveGoesOnAndTheNextSaveRetries) {
    auto moved = makeQuorlet("{MOVED}", QuorletLocation::NONE, {1, 1, 1});
    auto released = makeQuorlet("{GONE}", QuorletLocation::NONE, {2, 2, 2});
    save.saveGame(game({moved, released}));
    // Things in the way: files where folders belong, a folder where game.json belongs.
    writeText("quorlets/office", "blocks the office folder");
    writeText("quorlets/released", "blocks the released folder");
    std::filesystem::remove(at("game.json"));
    writeText("game.json/inside", "blocks game.json");

    auto newInOffice = makeQuorlet("{NEW-OFFICE}", QuorletLocation::OFFICE, {3, 3, 3});
    auto newHere = makeQuorlet("{NEW}", QuorletLocation::NONE, {4, 4, 4});
    moved->location = QuorletLocation::KITCHEN;
    // The quorlet that can't be saved comes first, so the move and the new file after it are
    // reached only if the save carries on past the error.
    EXPECT_NO_THROW(save.saveGame(game({newInOffice, moved, newHere}, {7, 7, 7})));
    EXPECT_TRUE(logHas("Could not save quorlet {NEW-OFFICE}: Could not create directory: "));
    EXPECT_TRUE(logHas("Could not release the quorlet file " + at("quorlets/{GONE}.png")));
    EXPECT_TRUE(logHas("Could not save the game data: "));
    // What could be done was done.
    EXPECT_TRUE(exists("quorlets/kitchen/{MOVED}.png"));
    EXPECT_TRUE(exists("quorlets/{NEW}.png"));
    // The release failed, so the file is still at its old place. Nothing is lost, and the next
    // attempt can find it there.
    EXPECT_TRUE(exists("quorlets/{GONE}.png"));

    std::filesystem::remove(at("quorlets/office"));
    std::filesystem::remove(at("quorlets/released"));
    std::filesystem::remove_all(at("game.json"));
    // The same save object and the same game again, with the obstacles gone. It must still know
    // that {GONE} is waiting for its release and that {NEW-OFFICE} was never stored; forgetting
    // either after the failure would leave them undone for the rest of the run.
    save.saveGame(game({newInOffice, moved, newHere}, {7, 7, 7}));
    EXPECT_THAT(files(), ElementsAre("game.json", "quorlets/kitchen/{MOVED}.png", "quorlets/office/{NEW-OFFICE}.png",
                                     "quorlets/released/{GONE}.png", "quorlets/{NEW}.png"));
    EXPECT_EQ(textOf("game.json"), R"({"maxStats":{"working":7,"cooking":7,"mining":7},"version":1})");
}

TEST_F(FileSystemSaveTest, WritesAndMovesNeverReplaceAnExistingQuorletFile) {
    auto q = makeQuorlet("{A}", QuorletLocation::NONE, {1, 1, 1});
    writeText("quorlets/{A}.png", "someone else's");
    // Called directly, saveQuorlet lets the error out, while saveGame catches it and logs a line.
    // The error is caught by hand here because its code and message are checked too.
    try {
        save.saveQuorlet(q);
        ADD_FAILURE() << "no error";
    } catch (const platform::RenameError& e) {
        EXPECT_EQ(e.code(), EEXIST);
        EXPECT_THAT(e.message(), HasSubstr(" to " + at("quorlets/{A}.png") + " (File exists)"));
    }
    EXPECT_EQ(textOf("quorlets/{A}.png"), "someone else's");

    writeText("quorlets/kitchen/{A}.png", "in the kitchen");
    q->location = QuorletLocation::KITCHEN;
    // The source given is the root file that was in the way a moment ago. Source and target both
    // exist, and the refused move has to leave both untouched.
    EXPECT_THROW(save.moveQuorlet(q, FileReference::of("{A}", QuorletLocation::NONE)), platform::RenameError);
    EXPECT_EQ(textOf("quorlets/{A}.png"), "someone else's");
    EXPECT_EQ(textOf("quorlets/kitchen/{A}.png"), "in the kitchen");
    // The list includes hidden names, so a temporary file left over from the failed write would
    // show up in it.
    EXPECT_THAT(files(), ElementsAre("quorlets/kitchen/{A}.png", "quorlets/{A}.png")) << "no temporary file is left";
}

TEST_F(FileSystemSaveTest, StaleTemporaryFilesAreIgnoredAndRemovedOtherFilesStay) {
    writeFile("quorlets/{A}.png", quorletFile({1, 1, 1}));
    // The shape of the save's own temporary names: a leading dot, the final name, ".tmp-" and six
    // characters. They are cleaned up in the root of the storage, the quorlet folder and the
    // location folders alike.
    for (const char* f : {"quorlets/.{A}.png.tmp-Ab12Cd", "quorlets/kitchen/.{K}.png.tmp-999999", ".game.json.tmp-QwErTy"})
        writeText(f, "cut short");
    // Each misses the shape in some point: no ".tmp-" at all, no leading dot, seven characters at
    // the end, or none. Removal is tied to the exact shape so that files of other origin survive.
    for (const char* f : {"quorlets/.hidden", "quorlets/notes.tmp-ABCDEF", "quorlets/.x.tmp-TOOLONG", ".other.tmp-"})
        writeText(f, "not ours");
    SavedGame loaded = loadAll(save);
    ASSERT_EQ(loaded.quorlets.size(), 1u);
    EXPECT_THAT(files(), ElementsAre(".other.tmp-", "quorlets/.hidden", "quorlets/.x.tmp-TOOLONG", "quorlets/notes.tmp-ABCDEF",
                                     "quorlets/{A}.png"));
}

TEST_F(FileSystemSaveTest, OfTwoFilesWithOneIdTheFirstWinsAndTheOtherIsLeftAloneUntilTheRelease) {
    writeFile("quorlets/kitchen/{X}.png", quorletFile({0, 1, 0}, 1));
    writeFile("quorlets/{X}.png", quorletFile({0, 2, 0}, 2));
    SavedGame loaded = loadAll(save);
    ASSERT_EQ(loaded.quorlets.size(), 1u);
    EXPECT_EQ(loaded.quorlets[0]->location, QuorletLocation::KITCHEN);
    EXPECT_EQ(loaded.quorlets[0]->stats.cooking, 1);
    EXPECT_TRUE(logHas("has the id of " + at("quorlets/kitchen/{X}.png")));
    auto other = bytesOf("quorlets/{X}.png");

    // Saving what was loaded touches neither file. The duplicate was seen by the load but belongs
    // to no record.
    save.saveGame(loaded);
    EXPECT_EQ(bytesOf("quorlets/{X}.png"), other);
    // The release takes both files. The kitchen file, which was loaded, gets the plain name and
    // the other one "-1". Left in the root, the duplicate would be loaded at the next start and
    // bring the quorlet back.
    save.saveGame(game({}));
    save.saveGame(game({}));
    EXPECT_TRUE(exists("quorlets/released/{X}.png"));
    EXPECT_EQ(bytesOf("quorlets/released/{X}-1.png"), other);
    EXPECT_FALSE(exists("quorlets/{X}.png"));
}

// One quorlet file under two names of one inode is a move cut short on a
// file system without the no-replace rename: settled at the next load, so a
// released quorlet stays released and later moves succeed.
TEST_F(FileSystemSaveTest, OneFileUnderTwoNamesIsSettledAtTheNextLoad) {
    writeFile("quorlets/mine/{X}.png", quorletFile({0, 0, 4}));
    writeFile("quorlets/kitchen/{Y}.png", quorletFile({0, 5, 0}));
    // A hard link, so both names lead to one inode. link() makes no folders: it relies on the
    // kitchen folder that came with {Y} just above.
    ASSERT_EQ(::link(at("quorlets/mine/{X}.png").c_str(), at("quorlets/kitchen/{X}.png").c_str()), 0);
    // Two files that only share an id are no cut-short move.
    writeFile("quorlets/office/{Y}.png", quorletFile({6, 0, 0}));

    SavedGame loaded = loadAll(save);
    ASSERT_EQ(loaded.quorlets.size(), 2u);
    EXPECT_EQ(loaded.quorlets[0]->id, "{X}");
    EXPECT_EQ(loaded.quorlets[0]->location, QuorletLocation::KITCHEN) << "the name loaded before is kept";
    EXPECT_TRUE(logHas("Quorlet file " + at("quorlets/mine/{X}.png") + " is one file with " +
                       at("quorlets/kitchen/{X}.png")));
    EXPECT_THAT(files(), ElementsAre("quorlets/kitchen/{X}.png", "quorlets/kitchen/{Y}.png", "quorlets/office/{Y}.png"));

    // Released, it stays released; moves succeed.
    loaded.quorlets[1]->location = QuorletLocation::MINE;
    // Leaves {X} out and moves {Y} to mine. Had the second name of {X} stayed in mine, the quorlet
    // would have turned up again at the next load.
    save.saveGame(game({loaded.quorlets[1]}));
    EXPECT_FALSE(logHas("Could not")) << ::testing::PrintToString(logged);
    FileSystemSave next;
    SavedGame again = loadAll(next);
    ASSERT_EQ(again.quorlets.size(), 1u);
    EXPECT_EQ(again.quorlets[0]->id, "{Y}");
    EXPECT_EQ(again.quorlets[0]->location, QuorletLocation::MINE);
    EXPECT_THAT(files(), ElementsAre("game.json", "quorlets/mine/{Y}.png", "quorlets/office/{Y}.png",
                                     "quorlets/released/{X}.png"));
}

TEST_F(FileSystemSaveTest, AStoredNameOfAReleasedFileIsARelease) {
    writeFile("quorlets/released/{X}.png", quorletFile({0, 0, 1}, 1));
    writeFile("quorlets/released/{X}-1.png", quorletFile({0, 0, 2}, 2));
    // The released files above don't bring the office folder with them, and link() fails without
    // it.
    std::filesystem::create_directories(at("quorlets/office"));
    ASSERT_EQ(::link(at("quorlets/released/{X}-1.png").c_str(), at("quorlets/office/{X}.png").c_str()), 0);
    ASSERT_EQ(::link(at("quorlets/released/{X}-1.png").c_str(), at("quorlets/{X}.png").c_str()), 0);
    SavedGame loaded = loadAll(save);
    EXPECT_TRUE(loaded.quorlets.empty());
    EXPECT_TRUE(logHas("is one file with the released " + at("quorlets/released/{X}-1.png")));
    // Both names outside "released" are gone. The link is to {X}-1.png and not to {X}.png, so the
    // load can't go by the file name: it has to compare the files themselves.
    EXPECT_THAT(files(), ElementsAre("quorlets/released/{X}-1.png", "quorlets/released/{X}.png"));
    EXPECT_EQ(chunkText(bytesOf("quorlets/released/{X}-1.png"), "quOr"),
              R"({"stats":{"working":0,"cooking":0,"mining":2},"saveVersion":1})");
}

// The same through the rename the game takes where the kernel refuses the
// no-replace flag, cut short after the target's link.
class LinkRenameSaveTest : public FileSystemSaveTest {
protected:
    void SetUp() override {
        FileSystemSaveTest::SetUp();
        // A static switch, so it holds for every save object in the test and not just for the
        // fixture's own. Renames then go in steps: link a temporary name, link the target, unlink
        // the source, unlink the temporary name.
        platform::FileSystem::forceLinkRename = true;
    }
    // A kill at that step of every rename from now on; none for "".
    static void killAt(const std::string& step) {
        // An empty step takes the hook away. Tests do this before they load again, so that renames
        // done while settling are not cut short as well.
        if (step.empty()) {
            platform::FileSystem::linkRenameHook = nullptr;
            return;
        }
        // The step is captured by value, because the hook is called long after this function has
        // returned. Throwing leaves the names on disk as they are at that point, much like a
        // process that died there; the steps used in these tests are "temporary", "linked" and
        // "source-unlinked". Inside the lambda, at is the step's name and hides the fixture's path
        // helper.
        platform::FileSystem::linkRenameHook = [step](const std::string& at) {
            if (at == step) throw std::runtime_error("killed at " + at);
        };
    }
    static void killAfterTheLink(bool on) { killAt(on ? "linked" : ""); }
};

TEST_F(LinkRenameSaveTest, AMoveCutShortIsFinishedAtItsTargetOnce) {
    auto q = makeQuorlet("{X}", QuorletLocation::KITCHEN, {1, 2, 3});
    auto other = makeQuorlet("{O}", QuorletLocation::NONE, {3, 2, 1});
    save.saveGame(game({q, other}));
    // Kitchen lists before mine: only the move's own trace tells the target.
    q->location = QuorletLocation::MINE;
    killAfterTheLink(true);
    save.saveGame(game({q, other}));
    killAfterTheLink(false);
    // Checks that the cut came where it was meant to: the target is linked and the source not yet
    // unlinked. Without it a move that simply succeeded would pass the rest of the test.
    ASSERT_TRUE(platform::FileSystem::sameFile(at("quorlets/kitchen/{X}.png"), at("quorlets/mine/{X}.png")));

    FileSystemSave next;
    SavedGame loaded = loadAll(next);
    ASSERT_EQ(loaded.quorlets.size(), 2u);
    EXPECT_EQ(loaded.quorlets[0]->id, "{X}");
    // Listing order alone would keep the kitchen name. The temporary name left beside the target
    // in mine shows which way the move was going, so it is finished there.
    EXPECT_EQ(loaded.quorlets[0]->location, QuorletLocation::MINE);
    EXPECT_THAT(files(), ElementsAre("game.json", "quorlets/mine/{X}.png", "quorlets/{O}.png"));

    // Later moves and releases go through, and stay so.
    logged.clear();
    loaded.quorlets[1]->location = QuorletLocation::OFFICE;
    next.saveGame(game({loaded.quorlets[1]}));
    EXPECT_TRUE(logged.empty()) << ::testing::PrintToString(logged);
    FileSystemSave last;
    SavedGame again = loadAll(last);
    ASSERT_EQ(again.quorlets.size(), 1u);
    EXPECT_EQ(again.quorlets[0]->id, "{O}");
    EXPECT_EQ(again.quorlets[0]->location, QuorletLocation::OFFICE);
    EXPECT_THAT(files(), ElementsAre("game.json", "quorlets/office/{O}.png", "quorlets/released/{X}.png"));
}

TEST_F(LinkRenameSaveTest, AReleaseCutShortStaysReleased) {
    // A release is a rename like any other, so it can leave the quorlet both in the kitchen and in
    // "released". The released name decides: the load must not bring the quorlet back because its
    // old name is still there.
    auto q = makeQuorlet("{X}", QuorletLocation::KITCHEN, {1, 2, 3});
    save.saveGame(game({q}));
    killAfterTheLink(true);
    save.saveGame(game({}));
    killAfterTheLink(false);
    ASSERT_TRUE(platform::FileSystem::sameFile(at("quorlets/kitchen/{X}.png"), at("quorlets/released/{X}.png")));

    FileSystemSave next;
    EXPECT_TRUE(loadAll(next).quorlets.empty());
    next.saveGame(game({}));
    FileSystemSave last;
    EXPECT_TRUE(loadAll(last).quorlets.empty());
    EXPECT_THAT(files(), ElementsAre("game.json", "quorlets/released/{X}.png")) << "no name is left behind";
}

// Killed between its two links or before its last unlink, a release or a
// move is settled by the next load where the kill left it, and no name is
// left behind, in "released" neither.
TEST_F(LinkRenameSaveTest, ARenameCutShortAtEitherEndLeavesNoNameBehind) {
    // A cut at "temporary" comes before the target has its link, so the quorlet is still where it
    // was and only the extra name has to go. At "source-unlinked" the rename is done in all but
    // that name. An extra name in "released" is reported with a line, while one in a location
    // folder is cleaned up silently like other stale temporary files, hence the empty lines for
    // the two moves.
    const struct {
        const char* name;
        bool release;
        const char* step;
        // An optional and not QuorletLocation::NONE, because NONE is a real place, the root of the
        // quorlet folder.
        std::optional<QuorletLocation> after; // none: released
        std::vector<std::string> files;
        std::string line; // empty: none
    } cases[] = {
        {"a release killed between the links", true, "temporary", QuorletLocation::KITCHEN,
         {"game.json", "quorlets/kitchen/{X}.png", "quorlets/{O}.png"},
         "[ERROR] Quorlet file " + at("quorlets/released/.{X}.png.tmp-") + "XXXXXX is a second name of " +
             at("quorlets/kitchen/{X}.png") + ", left by a rename that was cut short; that name is removed."},
        {"a release killed before the last unlink", true, "source-unlinked", std::nullopt,
         {"game.json", "quorlets/released/{X}.png", "quorlets/{O}.png"},
         "[ERROR] Quorlet file " + at("quorlets/released/.{X}.png.tmp-") + "XXXXXX is a second name of " +
             at("quorlets/released/{X}.png") + ", left by a rename that was cut short; that name is removed."},
        {"a move killed between the links", false, "temporary", QuorletLocation::KITCHEN,
         {"game.json", "quorlets/kitchen/{X}.png", "quorlets/{O}.png"}, ""},
        {"a move killed before the last unlink", false, "source-unlinked", QuorletLocation::MINE,
         {"game.json", "quorlets/mine/{X}.png", "quorlets/{O}.png"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(storage.path());
        std::filesystem::create_directories(storage.path());
        auto x = makeQuorlet("{X}", QuorletLocation::KITCHEN, {1, 2, 3});
        auto o = makeQuorlet("{O}", QuorletLocation::NONE, {3, 2, 1});
        FileSystemSave first;
        first.saveGame(game({x, o}));
        // Set only after the first save, which needs its own renames to put the two files in
        // place.
        killAt(c.step);
        if (c.release) {
            first.saveGame(game({o}));
        } else {
            x->location = QuorletLocation::MINE;
            first.saveGame(game({x, o}));
        }
        killAt("");
        logged.clear();

        FileSystemSave next;
        SavedGame loaded = loadAll(next);
        std::map<std::string, QuorletLocation> where;
        // Collected by id, as the position of {X} in the list changes with its folder and it may
        // be missing altogether.
        for (const auto& q : loaded.quorlets) where[q->id] = q->location;
        EXPECT_EQ(where.count("{O}"), 1u);
        EXPECT_EQ(where.count("{X}"), c.after ? 1u : 0u);
        if (c.after && where.count("{X}")) {
            EXPECT_EQ(where["{X}"], *c.after);
        }
        EXPECT_EQ(files(), c.files);
        // The temporary name's six letters are random.
        std::vector<std::string> lines = logged;
        // ".tmp-" is five characters long and the random part six, so a name needs 11 from its
        // start. The letters are replaced by "XXXXXX" in a copy, which lets whole lines be
        // compared.
        for (std::string& line : lines)
            if (std::size_t tmp = line.find(".tmp-"); tmp != std::string::npos && line.size() >= tmp + 11)
                line.replace(tmp + 5, 6, "XXXXXX");
        if (c.line.empty()) {
            EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
        } else {
            EXPECT_THAT(lines, ElementsAre(c.line));
        }

        // Later releases go through.
        logged.clear();
        // Whatever the cut left, releasing everything now ends in the same two files. A leftover
        // temporary name in the way would show as a line or as an extra file.
        next.saveGame(game({}));
        EXPECT_TRUE(logged.empty()) << ::testing::PrintToString(logged);
        FileSystemSave last;
        EXPECT_TRUE(loadAll(last).quorlets.empty());
        EXPECT_THAT(files(), ElementsAre("game.json", "quorlets/released/{O}.png", "quorlets/released/{X}.png"));
    }
}

// A temporary name in "released" that is the only name of its file stands
// for a released quorlet: it takes its name there, or the next free number.
// One whose file has a name the save does not see is left alone.
TEST_F(FileSystemSaveTest, AnOnlyNameInReleasedTakesItsFinalName) {
    // {A} has its final name free and takes it. {B}.png is taken by another file, so the temporary
    // one becomes {B}-1.png. Of the two names of {C} the first listed becomes the lasting one and
    // the second is then removed as a duplicate. {D} has another name outside the quorlet folder,
    // so its file isn't lost without this one and nothing is done.
    writeFile("quorlets/released/.{A}.png.tmp-Ab12Cd", quorletFile({1, 0, 0}, 1));
    writeFile("quorlets/released/{B}.png", quorletFile({0, 0, 1}, 2));
    writeFile("quorlets/released/.{B}.png.tmp-Cd34Ef", quorletFile({0, 2, 0}, 3));
    // Two temporary names of one file: it keeps one lasting name.
    writeFile("quorlets/released/.{C}.png.tmp-Gh56Ij", quorletFile({3, 0, 0}, 4));
    ASSERT_EQ(::link(at("quorlets/released/.{C}.png.tmp-Gh56Ij").c_str(), at("quorlets/released/.{C}.png.tmp-Kl78Mn").c_str()), 0);
    writeFile("elsewhere/{D}.png", quorletFile({4, 0, 0}, 5));
    ASSERT_EQ(::link(at("elsewhere/{D}.png").c_str(), at("quorlets/released/.{D}.png.tmp-Op90Qr").c_str()), 0);

    EXPECT_TRUE(loadAll(save).quorlets.empty());
    // {D} keeps its temporary name in this list and brings no line in the log. The same list is
    // used again after the second load, which must find nothing more to settle.
    const std::vector<std::string> settled{"elsewhere/{D}.png",          "quorlets/released/.{D}.png.tmp-Op90Qr",
                                           "quorlets/released/{A}.png",  "quorlets/released/{B}-1.png",
                                           "quorlets/released/{B}.png",  "quorlets/released/{C}.png"};
    EXPECT_EQ(files(), settled);
    // The points tell the files apart. {B}-1.png has to hold the cooking 2 of the temporary file
    // and {B}.png the mining 1 it had before.
    EXPECT_EQ(chunkText(bytesOf("quorlets/released/{A}.png"), "quOr"),
              R"({"stats":{"working":1,"cooking":0,"mining":0},"saveVersion":1})");
    EXPECT_EQ(chunkText(bytesOf("quorlets/released/{B}-1.png"), "quOr"),
              R"({"stats":{"working":0,"cooking":2,"mining":0},"saveVersion":1})");
    EXPECT_EQ(chunkText(bytesOf("quorlets/released/{B}.png"), "quOr"),
              R"({"stats":{"working":0,"cooking":0,"mining":1},"saveVersion":1})");
    EXPECT_THAT(logged, ElementsAre("[ERROR] Quorlet file " + at("quorlets/released/.{A}.png.tmp-Ab12Cd") +
                                        " is the only name of a released quorlet file, left by a release that was cut "
                                        "short; it is named " + at("quorlets/released/{A}.png") + " now.",
                                    "[ERROR] Quorlet file " + at("quorlets/released/.{B}.png.tmp-Cd34Ef") +
                                        " is the only name of a released quorlet file, left by a release that was cut "
                                        "short; it is named " + at("quorlets/released/{B}-1.png") + " now.",
                                    "[ERROR] Quorlet file " + at("quorlets/released/.{C}.png.tmp-Gh56Ij") +
                                        " is the only name of a released quorlet file, left by a release that was cut "
                                        "short; it is named " + at("quorlets/released/{C}.png") + " now.",
                                    "[ERROR] Quorlet file " + at("quorlets/released/.{C}.png.tmp-Kl78Mn") + " is a second name of " +
                                        at("quorlets/released/{C}.png") +
                                        ", left by a rename that was cut short; that name is removed."));

    // Settled once.
    logged.clear();
    FileSystemSave next;
    EXPECT_TRUE(loadAll(next).quorlets.empty());
    EXPECT_EQ(files(), settled);
    EXPECT_TRUE(logged.empty()) << ::testing::PrintToString(logged);
}

TEST_F(LinkRenameSaveTest, NewFilesAndMovesWorkWithoutTheFlag) {
    auto q = makeQuorlet("{X}", QuorletLocation::NONE, {1, 2, 3});
    save.saveGame(game({q}));
    q->location = QuorletLocation::OFFICE;
    save.saveGame(game({q}));
    EXPECT_THAT(files(), ElementsAre("game.json", "quorlets/office/{X}.png"));
    // Linking fails where the name exists, so this way of renaming protects the target too. Both
    // calls below aim at this file, one as a move from the office and one as a new file.
    writeText("quorlets/kitchen/{X}.png", "in the way");
    q->location = QuorletLocation::KITCHEN;
    EXPECT_THROW(save.moveQuorlet(q, FileReference::of("{X}", QuorletLocation::OFFICE)), platform::Error);
    EXPECT_THROW(save.saveQuorlet(q), platform::Error);
    EXPECT_EQ(textOf("quorlets/kitchen/{X}.png"), "in the way");
    // The move was refused before its source was unlinked, so the office file is still there, and
    // no temporary name is left in either folder.
    EXPECT_THAT(files(), ElementsAre("game.json", "quorlets/kitchen/{X}.png", "quorlets/office/{X}.png"));
}

TEST_F(FileSystemSaveTest, TheRealFileNameIsKeptForMovesAndReleases) {
    // The extension is in capitals, which the listing accepts. A path built from the id and ".png"
    // would name a file that doesn't exist on a case-sensitive file system, so moves and releases
    // have to use the name that was found.
    writeFile("quorlets/{A}.PNG", quorletFile({1, 1, 1}));
    SavedGame loaded = loadAll(save);
    ASSERT_EQ(loaded.quorlets.size(), 1u);
    loaded.quorlets[0]->location = QuorletLocation::MINE;
    save.saveGame(loaded);
    EXPECT_THAT(files(), ElementsAre("game.json", "quorlets/mine/{A}.PNG"));
    save.saveGame(game({}));
    EXPECT_THAT(files(), ElementsAre("game.json", "quorlets/released/{A}.PNG"));
}

TEST_F(FileSystemSaveTest, FilesThisSaveNeverKnewAreNotReleased) {
    auto a = makeQuorlet("{A}", QuorletLocation::NONE, {1, 1, 1});
    save.saveGame(game({a}));
    // Appears while the game runs (copied in by hand, say).
    writeFile("quorlets/{LATE}.png", quorletFile({2, 2, 2}));
    save.saveGame(game({}));
    EXPECT_TRUE(exists("quorlets/released/{A}.png"));
    EXPECT_TRUE(exists("quorlets/{LATE}.png"));
}

TEST_F(FileSystemSaveTest, UnsafeIdsOfTheModelAreRefusedAndLogged) {
    // Taken as part of a path, this id would lead out of the quorlet folder. It is refused before
    // any file is made, and game.json is written all the same.
    auto q = makeQuorlet("../../escape", QuorletLocation::NONE, {1, 1, 1});
    save.saveGame(game({q}));
    EXPECT_TRUE(logHas("Could not save quorlet ../../escape: "));
    EXPECT_THAT(files(), ElementsAre("game.json"));
}

TEST_F(FileSystemSaveTest, AQuorletWithoutAPictureIsLoggedAndTheRestIsSaved) {
    // A bare record with an id and no picture. It stands first in the game, so the file of {A}
    // appears only if the save goes on after the refusal.
    auto empty = std::make_shared<game::QuorletRecord>();
    empty->id = "{EMPTY}";
    auto q = makeQuorlet("{A}", QuorletLocation::NONE, {1, 1, 1});
    save.saveGame(game({empty, q}));
    EXPECT_TRUE(logHas("Could not save quorlet {EMPTY}: Quorlet {EMPTY} has no picture to save"));
    EXPECT_THAT(files(), ElementsAre("game.json", "quorlets/{A}.png"));
}

} // namespace

namespace {

// A named pipe in the save folder, in place of a file the save reads: where
// it is, and the place a symbolic link there points to when the pipe lies
// elsewhere (the link's own path is the one the save meets).
struct PipePlace {
    const char* name;
    const char* place;
    const char* pipe;  // == place when there is no link
};

void PrintTo(const PipePlace& c, std::ostream* os) { *os << c.name; }

class NamedPipeTest : public FileSystemSaveTest, public ::testing::WithParamInterface<PipePlace> {};

// Never opened, so never waited on: one line in the run names it, the rest
// of the folder loads as usual, and saves leave it where it is.
TEST_P(NamedPipeTest, IsNeverReadNamedOnceAndLeftWhereItIsWhileTheRestLoads) {
    // The parameter gives paths below the storage folder; at() turns them into full ones.
    const PipePlace& c = GetParam();
    writeFile("quorlets/{A}.png", quorletFile({1, 2, 3}));
    writeText("game.json", R"({"maxStats":{"working":4,"cooking":5,"mining":6},"saveVersion":1})");
    platform::FileSystem::createDirectory(storage / "quorlets/mine");
    // Neither a pipe nor a link can be made where a name exists, and for the game data cases
    // game.json was written just above. For the other cases there is nothing to remove and the
    // call does nothing.
    std::filesystem::remove(at(c.place));
    ASSERT_TRUE(testing_support::FifoGuard::make(at(c.pipe)));
    // The std::string makes this a comparison of the text and not of two pointers.
    if (std::string(c.place) != c.pipe) std::filesystem::create_symlink(at(c.pipe), at(c.place));
    const bool gameData = std::string(c.place) == "game.json";

    SavedGame loaded;
    {
        // Opening a pipe for reading waits until someone opens the other end for writing, which
        // nobody here does. The guard therefore covers every load and save, and hung() is asked
        // while it still exists.
        testing_support::FifoGuard guard({at(c.pipe)});
        loaded = loadAll(save);
        save.saveGame(game(loaded.quorlets, {7, 7, 7}));
        // The totals differ from the save before, so game.json has to be dealt with again and
        // can't be left out as unchanged.
        save.saveGame(game(loaded.quorlets, {8, 8, 8}));
        FileSystemSave fresh;
        loadAll(fresh);
        ASSERT_FALSE(guard.hung()) << "a load or save waited on the pipe";
    }
    ASSERT_EQ(loaded.quorlets.size(), 1u);
    EXPECT_EQ(loaded.quorlets[0]->id, "{A}");
    // A pipe in place of game.json gives no totals, so they start at 0. In the other cases the
    // ordinary file is read as usual.
    EXPECT_EQ(loaded.maxStats, gameData ? QuorletStats{} : (QuorletStats{4, 5, 6}));
    const std::string line = at(c.place) + " is a named pipe (FIFO), not a regular file: ";
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [&](const std::string& l) { return l.find(line) != std::string::npos; }),
              1)  // once in the run, though a second save object meets it too
        << ::testing::PrintToString(logged);
    EXPECT_TRUE(testing_support::FifoGuard::isFifo(at(c.pipe)));
    EXPECT_EQ(std::filesystem::is_symlink(at(c.place)), std::string(c.place) != c.pipe);
    // The id of a skipped pipe has no record, just like a removed quorlet. No folder for released
    // files means that the saves did not take it for one.
    EXPECT_FALSE(exists("quorlets/released"));
    if (!gameData) {
        EXPECT_EQ(textOf("game.json"), R"({"maxStats":{"working":8,"cooking":8,"mining":8},"version":1})");
    } else {
        // A pipe has no content to keep, so no copy is made of it, and the checks above show that
        // no new game.json took its place.
        EXPECT_FALSE(exists("game.json.unreadable"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    InTheSaveFolder, NamedPipeTest,
    ::testing::Values(PipePlace{"QuorletFileInTheRoot", "quorlets/{F}.png", "quorlets/{F}.png"},
                      PipePlace{"QuorletFileInALocationFolder", "quorlets/mine/{F}.png", "quorlets/mine/{F}.png"},
                      PipePlace{"QuorletFileThroughASymlink", "quorlets/mine/{F}.png", "pipe"},
                      PipePlace{"GameData", "game.json", "game.json"},
                      PipePlace{"GameDataThroughASymlink", "game.json", "pipe"}),
    [](const ::testing::TestParamInfo<PipePlace>& info) { return std::string(info.param.name); });

// The id's files that the load saw all go with the release, numbered in
// "released" as releases number them, so the quorlet never comes back.
TEST_F(FileSystemSaveTest, AReleaseTakesEveryFileOfTheIdThatTheLoadSaw) {
    writeFile("quorlets/kitchen/{X}.png", quorletFile({0, 1, 0}, 1));
    writeFile("quorlets/mine/{X}.png", quorletFile({0, 0, 3}, 2));
    writeFile("quorlets/{Y}.png", quorletFile({1, 0, 0}, 3));
    SavedGame loaded = loadAll(save);
    ASSERT_EQ(loaded.quorlets.size(), 2u);
    // Picked by id, so that the test does not depend on which of the two lists first.
    auto kept = loaded.quorlets[0]->id == "{Y}" ? loaded.quorlets[0] : loaded.quorlets[1];
    save.saveGame(game({kept}));
    // "{X}-1.png" comes before "{X}.png" because '-' sorts before '.'. The kitchen file is the one
    // that was loaded, and the one from mine goes along although it never had a record of its own.
    EXPECT_THAT(files(), ElementsAre("game.json", "quorlets/released/{X}-1.png", "quorlets/released/{X}.png",
                                     "quorlets/{Y}.png"));
    EXPECT_TRUE(logHas("Quorlet {X} was stored in 2 files (" + at("quorlets/kitchen/{X}.png") + ", " +
                       at("quorlets/mine/{X}.png") + "); its release takes them all."));

    FileSystemSave restarted;
    SavedGame again = loadAll(restarted);
    ASSERT_EQ(again.quorlets.size(), 1u);
    EXPECT_EQ(again.quorlets[0]->id, "{Y}");
}

// A further file of the id that came after the load was never seen: it stays.
TEST_F(FileSystemSaveTest, AFileOfTheIdThatCameAfterTheLoadStaysAtTheRelease) {
    writeFile("quorlets/kitchen/{X}.png", quorletFile({0, 1, 0}, 1));
    loadAll(save);
    // Has the same id as the loaded file but arrives later. The release takes the files the load
    // noted for the id and does not search the folder again.
    writeFile("quorlets/office/{X}.png", quorletFile({0, 1, 0}, 2));
    save.saveGame(game({}));
    EXPECT_TRUE(exists("quorlets/released/{X}.png"));
    EXPECT_TRUE(exists("quorlets/office/{X}.png"));
    EXPECT_FALSE(logHas("its release takes them all"));
}

// A file named like a quorlet but larger than any quorlet file is refused by
// its size: never read, so a sparse file of 2 GiB costs no memory and no
// time. One line names it; it is left in place, and the rest loads.
TEST_F(FileSystemSaveTest, AQuorletFileOverTheCapIsNamedOnceNeverReadAndLeftInPlace) {
    writeFile("quorlets/{OK}.png", quorletFile({1, 1, 1}, 2));
    writeText("quorlets/mine/{HUGE}.png", "");
    const std::uint64_t size = std::uint64_t(2) << 30;
    // Growing the empty file leaves a hole, so it reports 2 GiB and takes up next to no space on
    // file systems that support sparse files.
    std::filesystem::resize_file(at("quorlets/mine/{HUGE}.png"), size);
    // Ties the test to the cap: raised to 2 GiB or more, it would let this file through, and the
    // build would stop here before the test could lose its meaning.
    static_assert(save::AbstractSave::kMaxQuorletFileBytes < (std::uint64_t(2) << 30));

    PeakMemory peak;
    SavedGame loaded = loadAll(save);
    if (peak.ok()) {
        // 4 MiB is far below the size of the file, so reading it into memory would be noticed even
        // if it were let go again at once: the peak counts, not what is in use at the end.
        EXPECT_LT(peak.grownKb(), 4 * 1024) << "kB more at the peak";
    } else {
        std::printf("note: the peak memory can not be watched here; only the refusal is checked\n");
    }
    ASSERT_EQ(loaded.quorlets.size(), 1u);
    EXPECT_EQ(loaded.quorlets[0]->id, "{OK}");
    const std::string huge = at("quorlets/mine/{HUGE}.png");
    // Any line with the path counts, not only the expected one. A second message about the same
    // file from another step would fail the test.
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [&huge](const std::string& line) { return line.find(huge) != std::string::npos; }),
              1)
        << ::testing::PrintToString(logged);
    EXPECT_TRUE(logHas("Could not load the quorlet file " + huge + ": file_read: " + huge + " (" +
                       std::to_string(size) + " bytes, more than the " +
                       std::to_string(save::AbstractSave::kMaxQuorletFileBytes) + " it may have; it is not read)."))
        << ::testing::PrintToString(logged);
    EXPECT_EQ(std::filesystem::file_size(huge), size);

    // Never released or moved: the load never knew it.
    save.saveGame(loaded);
    EXPECT_EQ(std::filesystem::file_size(huge), size);
}

// game.json far larger than the game writes it is refused by its size, never
// read: the best totals start at 0 with one line naming it, and the next
// save keeps it beside the new one (a link: no byte is read for it).
TEST_F(FileSystemSaveTest, GameDataOverTheCapIsNamedNeverReadAndKept) {
    writeFile("quorlets/{OK}.png", quorletFile({1, 1, 1}));
    writeText("game.json", R"({"maxStats":{"working":4,"cooking":5,"mining":6},"version":1})");
    const std::uint64_t size = std::uint64_t(2) << 30;
    // The text stays at the front and zero bytes follow it. The totals 4, 5, 6 could thus be found
    // by reading the beginning, but the size alone decides.
    std::filesystem::resize_file(at("game.json"), size);
    static_assert(save::AbstractSave::kMaxGameDataFileBytes < (std::uint64_t(2) << 30));

    PeakMemory peak;
    SavedGame loaded = loadAll(save);
    loaded.maxStats = {3, 2, 1};
    // Measured together with the load, because the save also compares the old text with the new
    // and keeps a copy of what it can't use. Neither may read the large file.
    save.saveGame(loaded);
    if (peak.ok()) {
        EXPECT_LT(peak.grownKb(), 4 * 1024) << "kB more at the peak";
    } else {
        std::printf("note: the peak memory can not be watched here; only the refusal is checked\n");
    }
    ASSERT_EQ(loaded.quorlets.size(), 1u);
    const std::string data = at("game.json");
    EXPECT_TRUE(logHas("Could not read the game data: file_read: " + data + " (" + std::to_string(size) +
                       " bytes, more than the " + std::to_string(save::AbstractSave::kMaxGameDataFileBytes) +
                       " it may have; it is not read). The best totals start at 0."))
        << ::testing::PrintToString(logged);
    EXPECT_EQ(textOf("game.json"), R"({"maxStats":{"working":3,"cooking":2,"mining":1},"version":1})");
    EXPECT_EQ(std::filesystem::file_size(at("game.json.unreadable")), size);
}

// Names from the folder reach the log as they are but for the bytes that do
// not print, line breaks and tabs among them: each line stays one line.
TEST_F(FileSystemSaveTest, ControlBytesInFileNamesAreEscapedSoALineStaysOneLine) {
    // A line break in a name could make the rest of it look like a line of its own. It is written
    // as \x0a, the byte in two hex digits, so the name stays readable and the line stays whole.
    writeText("quorlets/{A}\n[ERROR] forged.png", "not a png");
    writeText("quorlets/kitchen/{B}\tand\r\x1b[31m.png", "not a png either");
    // The name is a letter, a backslash and a line break. The backslash makes the id unusable, so
    // this name takes the way of the refused ids, and its line must be escaped as well.
    writeText("quorlets/a\\\n.png", "");
    loadAll(save);
    ASSERT_EQ(logged.size(), 3u) << ::testing::PrintToString(logged);
    for (const std::string& line : logged)
        EXPECT_EQ(line.find_first_of("\n\t\r\x1b"), std::string::npos) << line;
    EXPECT_TRUE(logHas("{A}\\x0a[ERROR] forged.png: "));
    EXPECT_TRUE(logHas("{B}\\x09and\\x0d\\x1b[31m.png: "));
    // A backslash prints as it is and is not doubled: the log shows the one from the name,
    // followed by the \x0a for the line break.
    EXPECT_TRUE(logHas("a\\\\x0a.png has no usable id"));
}

// A failed move says which file went where, and why.
TEST_F(FileSystemSaveTest, AFailedMoveNamesBothPathsAndTheSystemsReason) {
    writeFile("quorlets/mine/{A}.png", quorletFile({1, 1, 1}));
    SavedGame loaded = loadAll(save);
    ASSERT_EQ(loaded.quorlets.size(), 1u);
    // Listed after the stored file, so the move is tried, and refused.
    writeText("quorlets/{A}.png", "in the way");
    // Asks for a move from mine to the root, where the name is taken by now. The save is expected
    // to log both paths and go on, not to throw.
    loaded.quorlets[0]->location = QuorletLocation::NONE;
    save.saveGame(loaded);
    EXPECT_TRUE(logHas("Could not save quorlet {A}: Could not rename " + at("quorlets/mine/{A}.png") + " to " +
                       at("quorlets/{A}.png") + " (File exists). Its file " + at("quorlets/mine/{A}.png") +
                       " is not moved"))
        << ::testing::PrintToString(logged);
    EXPECT_EQ(textOf("quorlets/{A}.png"), "in the way");
}

// A run that could not lock the folder only reads it: the load leaves what a
// cut-short write or move left, and every write, move and release is
// refused with a line that says why.
class KeepingNothingTest : public FileSystemSaveTest {
protected:
    void SetUp() override {
        FileSystemSaveTest::SetUp();
        // The state is static and outlives the fixture object. It is reset here in case something
        // before left it set, and in TearDown so that the tests that follow can write again.
        platform::StorageTrouble::reset();
    }
    void TearDown() override {
        platform::StorageTrouble::reset();
        FileSystemSaveTest::TearDown();
    }
};

TEST_F(KeepingNothingTest, TheLoadOnlyReadsAndEveryWriteMoveAndReleaseIsRefused) {
    writeFile("quorlets/{STAYS}.png", quorletFile({1, 1, 1}, 1));
    writeFile("quorlets/{MOVES}.png", quorletFile({2, 2, 2}, 2));
    writeFile("quorlets/mine/{GOES}.png", quorletFile({0, 0, 3}, 3));
    // A move cut short, which a keeping load would settle.
    platform::FileSystem::createDirectory(at("quorlets/kitchen"));
    // One quorlet under two names. A load that may write would remove one of them; here both must
    // survive, and yet only one record may come out.
    ASSERT_EQ(::link(at("quorlets/mine/{GOES}.png").c_str(), at("quorlets/kitchen/{GOES}.png").c_str()), 0);
    writeText("quorlets/.{STAYS}.png.tmp-Ab12Cd", "cut short");
    writeText(".game.json.tmp-QwErTy", "cut short");
    writeText("game.json", R"({"maxStats":{"working":0,"cooking":2,"mining":0},"version":1})");
    // Taken after all files are in place and before the load. It is compared once after the load
    // and once after the save, so that a write in either would show.
    const auto before = snapshot();

    // The text given here is repeated word for word at the end of every refusal checked below.
    platform::StorageTrouble::keepNothing("the folder is another copy's, say");
    SavedGame loaded = loadAll(save);
    EXPECT_EQ(loaded.quorlets.size(), 3u);
    EXPECT_EQ(loaded.maxStats.cooking, 2);
    EXPECT_EQ(snapshot(), before);

    auto q = std::find_if(loaded.quorlets.begin(), loaded.quorlets.end(), [](auto& r) { return r->id == "{MOVES}"; });
    ASSERT_NE(q, loaded.quorlets.end());
    (*q)->location = QuorletLocation::OFFICE;
    // Dropping a record is what asks for a release. It has to come after the change through q,
    // since erasing from the vector makes the iterator invalid.
    std::erase_if(loaded.quorlets, [](auto& r) { return r->id == "{GOES}"; });
    loaded.quorlets.push_back(makeQuorlet("{NEW}", QuorletLocation::NONE, {1, 1, 1}));
    // A changed total, so that game.json really would have to be written. With the same text there
    // would be nothing to refuse.
    loaded.maxStats.cooking = 9;
    logged.clear();
    save.saveGame(loaded);
    EXPECT_EQ(snapshot(), before);
    // One line for each kind of change: a new file, a move, a release and the game data. {STAYS}
    // is unchanged and asks for nothing.
    for (const std::string& what : {std::string("Could not save quorlet {NEW}: the folder is another copy's, say"),
                                    std::string("Could not save quorlet {MOVES}: the folder is another copy's, say"),
                                    "Could not release the quorlet file " + at("quorlets/mine/{GOES}.png") +
                                        ": the folder is another copy's, say",
                                    std::string("Could not save the game data: the folder is another copy's, say")})
        EXPECT_TRUE(logHas(what)) << what << "\n" << ::testing::PrintToString(logged);
}

// A folder that is not there holds nothing, and the load makes none.
TEST_F(KeepingNothingTest, AMissingFolderLoadsEmptyAndIsNotMade) {
    // In an ordinary run the first listing makes the quorlet folder. Here the load has to do
    // without it and take the absence for an empty game, with no line in the log.
    platform::StorageTrouble::keepNothing("the folder is another copy's, say");
    SavedGame loaded = loadAll(save);
    EXPECT_TRUE(loaded.quorlets.empty());
    EXPECT_FALSE(exists("quorlets"));
    EXPECT_TRUE(logged.empty()) << ::testing::PrintToString(logged);
}

} // namespace
