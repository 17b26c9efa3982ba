/*
 * Pins where engine saves lie on disk, when they are read, and what flush, clear and the exit
 * listener do to the files. Most tests open a save by name with getLocal, change its data record
 * and compare the exact text of the file after a flush. The fixture lends a temp storage area, a
 * company, the recorded exit listeners and the log's reports, and asks for a reset of the statics
 * before and after each test, because open objects are shared by name within a run.
 */
#include "kite/util/_KtSave/KtSharedObject.h"

#include "SaveTestEnvironment.h"
#include "platform/errors/Error.h"
#include "platform/util/FileSystem.h"
#include "support/FifoGuard.h"

#include <filesystem>

using kite::KtRecord;
using kite::KtSharedObject;
using platform::FileSystem;

class KtSharedObjectTest : public SaveTestEnvironment {};

TEST_F(KtSharedObjectTest, EngineSaveLandsInTheCompanyFolder) {
    // An empty local path stands for the company's folder. The storage directory's last two
    // folders are dropped and the company is put back, so the file lies beside the QuorletBrindory
    // folder and not inside it.
    EXPECT_EQ(KtSharedObject::getPath("", "QuorletBrindory"), folder() + "QuorletBrindory.sol");
    EXPECT_EQ(KtSharedObject::getPath("", "kite"), folder() + "kite.sol");
}

TEST_F(KtSharedObjectTest, WindowsStyleStorageDirectoryResolvesTheSameWay) {
    // Backslashes come out as forward slashes, and the trailing one does not count as a further
    // folder: what is left after the two dropped folders is still C:/Users/me/AppData/Roaming.
    storage = "C:\\Users\\me\\AppData\\Roaming\\Velmora\\QuorletBrindory\\";
    EXPECT_EQ(KtSharedObject::getPath("", "QuorletBrindory"), "C:/Users/me/AppData/Roaming/Velmora/QuorletBrindory.sol");
}

TEST_F(KtSharedObjectTest, NamesWithFoldersGetHashedFolders) {
    struct Case { const char* name; const char* file; };
    // Each folder in a name gets a "#" in front, while the last part becomes the file. Empty parts
    // vanish, so "a////b" has the one folder a, and "/x/" is the plain file x.
    const Case cases[] = {
        {"a/b/c", "#a/#b/c.sol"}, {"/x/", "x.sol"}, {"a////b", "#a/b.sol"}, {"plain", "plain.sol"},
    };
    for (const Case& c : cases) EXPECT_EQ(KtSharedObject::getPath("", c.name), folder() + c.file) << c.name;
    // A local path that is given takes the company's place under the same parent folder, and gets
    // no "#".
    EXPECT_EQ(KtSharedObject::getPath("Other", "n"), tmp.str() + "/Other/n.sol");
}

TEST_F(KtSharedObjectTest, NoCompanyUsesTheEngineFolder) {
    company.reset();
    EXPECT_EQ(KtSharedObject::getDefaultLocalPath(), "KiteEngine");
    // A space in the company's name becomes a hyphen in the folder's name.
    company = "Big Co";
    EXPECT_EQ(KtSharedObject::getDefaultLocalPath(), "Big-Co");
}

TEST_F(KtSharedObjectTest, InvalidNamesAreRefused) {
    try {
        KtSharedObject::getLocal(std::string(""));
        // FAIL() returns from the test, so a call that does not throw cannot pass unnoticed.
        FAIL();
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.message(), "Error: Invalid name:\"\".");
    }
    // A missing name is refused like an empty one, but the message tells them apart by the word
    // null.
    try {
        KtSharedObject::getLocal(std::nullopt);
        FAIL();
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.message(), "Error: Invalid name:\"null\".");
    }
    // A part that is exactly "." or ".." would lead out of the save's folder or name it twice, so
    // it is refused wherever it stands, between backslashes too.
    for (const char* n : {"..", ".", "a/..", "../x", "a/./b", "x\\..\\y"})
        EXPECT_THROW(KtSharedObject::getLocal(std::string(n)), platform::Error) << n;
    // The length 3 is needed: without it the string would end at the zero byte and be the valid
    // name "a".
    EXPECT_THROW(KtSharedObject::getLocal(std::string("a\0b", 3)), platform::Error);
    // The local path, the second argument, is held to the same rule as the name.
    for (const char* p : {"..", "../..", "a/../..", ".", "x/."})
        EXPECT_THROW(KtSharedObject::getLocal(std::string("n"), std::string(p)), platform::Error) << p;
    // Dots that are only a piece of a longer part are allowed.
    EXPECT_NO_THROW(KtSharedObject::getLocal(std::string("..a/b..")));
}

TEST_F(KtSharedObjectTest, ReadsOnceAndReturnsTheSameObject) {
    FileSystem::createDirectory(folder());
    // The text reads as a record (o), a key of one character (y1:a), the integer 3 (i3) and the
    // record's end (g).
    FileSystem::writeText(folder() + "s.sol", "oy1:ai3g");
    auto first = KtSharedObject::getLocal(std::string("s"));
    EXPECT_EQ(first->data.asRecord()->get("a").asInt(), 3);
    // The file now says 4, but the open object is handed out again without a read, so its data
    // stays 3. The second open adds no second exit listener either.
    FileSystem::writeText(folder() + "s.sol", "oy1:ai4g");
    EXPECT_EQ(KtSharedObject::getLocal(std::string("s")), first);
    EXPECT_EQ(first->data.asRecord()->get("a").asInt(), 3);
    EXPECT_EQ(exitListeners.size(), 1u);
}

TEST_F(KtSharedObjectTest, DamagedFilesGiveTheEmptyRecord) {
    FileSystem::createDirectory(folder());
    int n = 0;
    // In turn: a record cut off after its key, an unknown tag, a length past the end of the text,
    // and an integer too large for 32 bits.
    for (const char* text : {"oy1:a", "garbage", "y999:x", "i99999999999"}) {
        std::string name = "bad" + std::to_string(n++);
        FileSystem::writeText(folder() + name + ".sol", text);
        auto so = KtSharedObject::getLocal(name);
        ASSERT_TRUE(so->data.asRecord()) << text;
        EXPECT_TRUE(so->data.asRecord()->empty()) << text;
    }
    // A whole value that is not a record is no damage: it is kept as it is, so data need not hold
    // a record after an open.
    FileSystem::writeText(folder() + "int.sol", "i7");
    EXPECT_EQ(KtSharedObject::getLocal(std::string("int"))->data.asInt(), 7);
}

TEST_F(KtSharedObjectTest, FlushWritesTheRecordAndEmptyRecordsNothing) {
    auto so = KtSharedObject::getLocal(std::string("w"));
    // Flushing an empty record counts as a success, though no file is made.
    EXPECT_EQ(so->flush(), 0);
    EXPECT_FALSE(FileSystem::exists(folder() + "w.sol"));
    so->data.asRecord()->set("volume", 0.5);
    EXPECT_EQ(so->flush(), 0);
    EXPECT_EQ(FileSystem::readText(folder() + "w.sol"), "oy6:volumed0.5g");
    // clear deletes the file and empties the record, which is why the flush after it does not
    // bring the file back.
    EXPECT_TRUE(so->clear());
    EXPECT_FALSE(FileSystem::exists(folder() + "w.sol"));
    EXPECT_EQ(so->flush(), 0);
    EXPECT_FALSE(FileSystem::exists(folder() + "w.sol"));
}

TEST_F(KtSharedObjectTest, FailedWriteReportsOneAndKeepsTheOldFile) {
    auto so = KtSharedObject::getLocal(std::string("keep"));
    so->data.asRecord()->set("mute", true);
    ASSERT_EQ(so->flush(), 0);
    so->data.asRecord()->set("mute", false);
    // These are the points in a flush at which the hook is called, all before the new file takes
    // the old one's name. A throw at any of them must turn into the result 1, with "mute" still
    // true on disk.
    for (const char* step : {"written", "synced", "before-rename"}) {
        KtSharedObject::writeFailureHook = [step](const std::string& at) {
            if (at == step) throw platform::Error("crash at " + at);
        };
        EXPECT_EQ(so->flush(), 1) << step;
        EXPECT_EQ(FileSystem::readText(folder() + "keep.sol"), "oy4:mutetg") << step;
    }
    // The hook belongs to the class and not to the object, so it would go on failing later
    // flushes. The record still holds false, and the next flush writes it.
    KtSharedObject::writeFailureHook = nullptr;
    EXPECT_EQ(so->flush(), 0);
    EXPECT_EQ(FileSystem::readText(folder() + "keep.sol"), "oy4:mutefg");
    // The failed attempts must leave no temporary file behind either.
    EXPECT_EQ(FileSystem::readDirectory(folder()), std::vector<std::string>{"keep.sol"});
}

TEST_F(KtSharedObjectTest, StaleTemporaryFilesOfTheSaveGoAtStartAndAfterAFlushOthersStay) {
    // What flushes killed before their rename leave, beside another save's.
    FileSystem::createDirectory(folder());
    // A temporary file is named after its save: a dot, the file's name, ".tmp-" and six
    // characters. That is how the leftovers of keep.sol are told from those of other.sol.
    for (const char* name : {".keep.sol.tmp-Ab12Cd", ".keep.sol.tmp-777777", ".other.sol.tmp-Ab12Cd", "other.sol"})
        FileSystem::writeText(folder() + name, "stale");
    auto so = KtSharedObject::getLocal(std::string("keep"));
    EXPECT_EQ(FileSystem::readDirectory(folder()), (std::vector<std::string>{".other.sol.tmp-Ab12Cd", "other.sol"}));

    // This one appears after the save was opened, so only the flush can remove it.
    FileSystem::writeText(folder() + ".keep.sol.tmp-Later1", "stale");
    so->data.asRecord()->set("mute", true);
    ASSERT_EQ(so->flush(), 0);
    EXPECT_EQ(FileSystem::readDirectory(folder()),
              (std::vector<std::string>{".other.sol.tmp-Ab12Cd", "keep.sol", "other.sol"}));
}

TEST_F(KtSharedObjectTest, ClearThatCannotDeleteReportsFalse) {
    // A non-empty folder in the file's place can not be deleted as a file.
    FileSystem::createDirectory(folder() + "stuck.sol/inside");
    auto so = KtSharedObject::getLocal(std::string("stuck"));
    // The result speaks of the file alone: the record in memory is emptied even when the deletion
    // fails.
    EXPECT_FALSE(so->clear());
    EXPECT_TRUE(so->data.asRecord()->empty());
}

TEST_F(KtSharedObjectTest, FallsBackToThePlatformsOwnPlace) {
    // No local path given: the platform's place is storage + "/" + "" + "/" + name.
    std::string own = storage + "//old.sol";
    FileSystem::createDirectory(storage);
    FileSystem::writeText(own, "oy1:kfg");
    // The company's folder has no old.sol, so the platform's place is read instead. The flush then
    // writes to the company's folder and leaves the old file untouched.
    auto so = KtSharedObject::getLocal(std::string("old"));
    EXPECT_FALSE(so->data.asRecord()->get("k").asBool(true));
    ASSERT_EQ(so->flush(), 0);
    EXPECT_TRUE(FileSystem::exists(folder() + "old.sol"));
    EXPECT_EQ(FileSystem::readText(own), "oy1:kfg");
}

TEST_F(KtSharedObjectTest, ExitFlushesEveryOpenObject) {
    auto a = KtSharedObject::getLocal(std::string("a"));
    auto b = KtSharedObject::getLocal(std::string("b"));
    a->data.asRecord()->set("x", 1.0);
    ASSERT_EQ(exitListeners.size(), 1u);
    // One listener serves both objects. The record of a is written, with 1.0 shortened to i1, and
    // b stays without a file because its record is empty.
    exitListeners[0](0);
    EXPECT_EQ(FileSystem::readText(folder() + "a.sol"), "oy1:xi1g");
    EXPECT_FALSE(FileSystem::exists(folder() + "b.sol"));
}

TEST_F(KtSharedObjectTest, MissingStorageAreaIsNoCrash) {
    // Without a storage directory there is no path to read or write: the open still gives a usable
    // empty record, but flush reports 1 and clear reports false.
    platform::SharedObject::environment().storageDirectory = nullptr;
    auto so = KtSharedObject::getLocal(std::string("nowhere"));
    EXPECT_TRUE(so->data.asRecord()->empty());
    so->data.asRecord()->set("v", true);
    EXPECT_EQ(so->flush(), 1);
    EXPECT_FALSE(so->clear());
}

// A named pipe in the engine save's place, or a link to one there, is never
// opened (the open would wait for a writer): one line names it, the save
// starts empty, and no flush, at the exit or before, writes over it.
TEST_F(KtSharedObjectTest, ANamedPipeInTheSavesPlaceIsNeverReadNorWrittenOver) {
    FileSystem::createDirectory(folder());
    struct Case {
        const char* name;
        bool link;
    };
    for (const Case& c : {Case{"pipe", false}, Case{"linked", true}}) {
        const std::string place = folder() + c.name + ".sol";
        const std::string pipe = c.link ? tmp.str() + "/elsewhere" : place;
        ASSERT_TRUE(testing_support::FifoGuard::make(pipe));
        if (c.link) std::filesystem::create_symlink(pipe, place);
        // Emptied for each case, so that the count below holds for this pipe alone.
        reports.clear();
        {
            testing_support::FifoGuard guard({pipe});
            auto so = KtSharedObject::getLocal(std::string(c.name));
            ASSERT_TRUE(so->data.asRecord());
            EXPECT_TRUE(so->data.asRecord()->empty());
            so->data.asRecord()->set("volume", 0.5);
            // Skipping the write because of the pipe is not reported as a failure, unlike a write
            // that throws.
            EXPECT_EQ(so->flush(), 0);
            ASSERT_EQ(exitListeners.size(), 1u);
            exitListeners[0](0);
            ASSERT_FALSE(guard.hung()) << c.name << ": the save waited on the pipe";
        }
        // The open, the flush and the exit all met the pipe, yet they gave one line between them.
        ASSERT_EQ(reports.size(), 1u) << c.name;
        EXPECT_EQ(reports[0], "The engine save " + place +
                                  " is a named pipe (FIFO), not a regular file: it is not read, and the engine's"
                                  " settings are not written there while it is.");
        EXPECT_TRUE(testing_support::FifoGuard::isFifo(pipe)) << c.name;
        EXPECT_EQ(std::filesystem::is_symlink(place), c.link) << c.name;
    }
}

// The pipe's line is said once in a run, and again in the next one: the
// reset between runs forgets it.
TEST_F(KtSharedObjectTest, TheNamedPipesLineIsSaidOnceARun) {
    FileSystem::createDirectory(folder());
    const std::string place = folder() + "pipe.sol";
    ASSERT_TRUE(testing_support::FifoGuard::make(place));
    testing_support::FifoGuard guard({place});
    for (int run = 0; run < 2; ++run) {
        // The test framework has already called SetUp for the first run, so only the second needs
        // it here.
        if (run > 0) SetUp();
        reports.clear();
        KtSharedObject::getLocal(std::string("pipe"));
        // Forgetting the open object makes the next getLocal look at the place again. Otherwise it
        // would return the held object, and a single line would prove nothing.
        KtSharedObject::resetRegistry();
        KtSharedObject::getLocal(std::string("pipe"));
        EXPECT_EQ(reports.size(), 1u) << "run " << run;
    }
    ASSERT_FALSE(guard.hung());
}

// A byte the save's reader does not know shows in the line as what it is.
TEST_F(KtSharedObjectTest, AnUnknownTagShowsEscapedInTheLine) {
    FileSystem::createDirectory(folder());
    // The zero byte stands where the value of key "a" should begin, so it is taken for a tag.
    FileSystem::writeBytes(folder() + "nul.sol", {'o', 'y', '1', ':', 'a', 0, 'g'});
    auto so = KtSharedObject::getLocal(std::string("nul"));
    so->data.asRecord()->set("volume", 0.5);
    EXPECT_EQ(so->flush(), 0);
    ASSERT_FALSE(reports.empty());
    EXPECT_NE(lastReport().find("unknown tag '\\x00'"), std::string::npos) << lastReport();
}
