/*
 * Follows saves from binding to disk: bind reads a file into a record, edits go to that record,
 * and flush, mergeData or an exit listener writes it out. The save and its shared object hold the
 * same record, so an edit through one is what the other writes. A save is empty, bound or in
 * error, and the tests check this state together with the reports collected on the way. Where a
 * test binds the same name again, it resets the registry first, so that the file is read and not
 * an object still registered.
 */
#include "kite/util/KtSave.h"

#include "_KtSave/SaveTestEnvironment.h"
#include "platform/util/FileSystem.h"
#include "support/PeakMemory.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using kite::KtRecord;
using kite::KtSave;
using kite::KtSaveStatus;
using platform::FileSystem;

class KtSaveTest : public SaveTestEnvironment {
protected:
    // Puts raw text where bind will look for it, which lets a test start from damaged content that
    // the save itself would not write.
    void writeSol(const std::string& name, const std::string& text) {
        FileSystem::createDirectory(folder());
        FileSystem::writeText(folder() + name + ".sol", text);
    }
};

TEST(KtSaveValidate, EachRunOfInvalidCharactersBecomesOneHyphen) {
    // Slashes and dots are kept, so validation alone does not rule out a name such as ".."; bind
    // refuses that later.
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"two words", "two-words"}, {"a::b", "a-b"}, {"a/b.c", "a/b.c"}, {" lead", "-lead"},
        {"end?", "end-"}, {"~%&\\;:\"',<>?#", "-"}, {"QuorletBrindory", "QuorletBrindory"}, {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KtSave::validate(c.in), c.out) << c.in;
        EXPECT_EQ(KtSave::validateAndWarn(c.in, "save"), c.out) << c.in;
    }
}

TEST_F(KtSaveTest, UnboundSaveRefusesWithTheWarning) {
    KtSave save;
    EXPECT_EQ(save.status.index(), KtSaveStatus::EMPTY);
    EXPECT_TRUE(save.isEmpty());
    EXPECT_FALSE(save.flush());
    EXPECT_FALSE(save.erase());
    EXPECT_FALSE(save.mergeDataFrom("kite"));
    auto src = KtRecord::make();
    src->set("volume", 0.5);
    EXPECT_FALSE(save.mergeData(src));
    // The four refused calls give one report each; isEmpty gives none.
    ASSERT_EQ(reports.size(), 4u);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i], KtSave::unboundMessage);
        EXPECT_EQ(styles[i], "WARNING");
    }
    EXPECT_FALSE(std::filesystem::exists(folder()));
}

TEST_F(KtSaveTest, BindReadsTheFileAndSharesTheRecord) {
    writeSol("QuorletBrindory", "oy4:mutefy6:volumed0.7y11:musicVolumed0.25g");
    KtSave save;
    ASSERT_TRUE(save.bind("QuorletBrindory"));
    ASSERT_EQ(save.status.index(), KtSaveStatus::BOUND);
    EXPECT_EQ(save.status.boundValue()->name, "QuorletBrindory");
    EXPECT_FALSE(save.status.boundValue()->path);
    EXPECT_FALSE(save.isEmpty());
    EXPECT_FALSE(save.record()->get("mute").asBool(true));
    EXPECT_DOUBLE_EQ(save.record()->get("volume").asNumber(), 0.7);
    EXPECT_EQ(save.record(), save._sharedObject->data.asRecord());

    save.record()->set("volume", 1.0);
    EXPECT_TRUE(save.flush());
    // The record stored the whole number 1.0 as an Int, so it is written as i1, and the keys keep
    // the order they had in the file.
    EXPECT_EQ(FileSystem::readText(folder() + "QuorletBrindory.sol"), "oy4:mutefy6:volumei1y11:musicVolumed0.25g");
    EXPECT_TRUE(reports.empty());
}

TEST_F(KtSaveTest, MissingFileBindsEmpty) {
    KtSave save;
    EXPECT_TRUE(save.bind("fresh"));
    EXPECT_TRUE(save.isEmpty());
    // Flushing an empty record succeeds without creating a file.
    EXPECT_TRUE(save.flush());
    EXPECT_FALSE(FileSystem::exists(folder() + "fresh.sol"));
}

TEST_F(KtSaveTest, NamesAreValidatedBeforeBinding) {
    KtSave save;
    ASSERT_TRUE(save.bind("my save", std::string("a:b")));
    EXPECT_EQ(save.status.boundValue()->name, "my-save");
    EXPECT_EQ(*save.status.boundValue()->path, "a-b");
    save.record()->set("x", true);
    EXPECT_TRUE(save.flush());
    EXPECT_TRUE(FileSystem::exists(tmp.str() + "/a-b/my-save.sol"));
}

TEST_F(KtSaveTest, BindFailuresReportAndStayEmpty) {
    struct Case { std::string name; std::optional<std::string> path; std::string report; };
    // The first column is the name, the second the path, where nullopt is reported as null. Either
    // one can make the bind fail, and the report quotes the refused one first.
    const Case cases[] = {
        {"", std::nullopt, "Error:Error: Invalid name:\"\". name:\"\", path:\"null\"."},
        {"..", std::nullopt, "Error:Error: Invalid name:\"..\". name:\"..\", path:\"null\"."},
        {"../../etc/x", std::nullopt, "Error:Error: Invalid name:\"../../etc/x\". name:\"../../etc/x\", path:\"null\"."},
        {"ok", std::string("../.."), "Error:Error: Invalid name:\"../..\". name:\"ok\", path:\"../..\"."},
    };
    for (const Case& c : cases) {
        reports.clear();
        KtSave save;
        EXPECT_FALSE(save.bind(c.name, c.path)) << c.name;
        EXPECT_EQ(save.status.index(), KtSaveStatus::EMPTY);
        EXPECT_TRUE(save.data.isNull());
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], c.report);
        EXPECT_EQ(styles[0], "ERROR");
    }
    EXPECT_FALSE(std::filesystem::exists(tmp.str() + "/etc"));
}

TEST_F(KtSaveTest, AnUnreadableSaveIsKeptBesideItBeforeItIsWrittenOver) {
    const std::string sol = folder() + "QuorletBrindory.sol", kept = sol + ".unreadable";
    // Text that holds a NUL is built with its length: 15 for the record, 1 for the NUL and 4 for
    // junk make 20. Without the length the text would stop at the NUL and be a readable save.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"cut off", "oy6:volumed0.7y4:mu"},
        {"not the format", "{\"volume\":0.7}"},
        {"bad bytes", std::string("oy6:volume\xFF\xFE", 12)},
        {"no record", "i7"},
        {"bytes after the record", "oy6:volumed0.7gjunk"},
        {"a NUL and more after the record", std::string("oy6:volumed0.7g\0junk", 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder());
        writeSol("QuorletBrindory", c.text);
        reports.clear();
        kite::KtSharedObject::resetRegistry();
        KtSave save;
        ASSERT_TRUE(save.bind("QuorletBrindory"));
        auto settings = KtRecord::make();
        settings->set("volume", 0.5);
        // mergeData writes the file itself, so the unreadable text must be kept aside within this
        // call, before the new text lands.
        EXPECT_TRUE(save.mergeData(settings, true));
        EXPECT_EQ(FileSystem::readText(sol), "oy6:volumed0.5g");
        EXPECT_EQ(FileSystem::readText(kept), c.text);
        ASSERT_EQ(reports.size(), 1u) << ::testing::PrintToString(reports);
        EXPECT_NE(reports[0].find("The engine save " + sol + " could not be read ("), std::string::npos) << reports[0];
        EXPECT_NE(reports[0].find("it is kept as " + kept), std::string::npos) << reports[0];
        // Kept once, never read as the save.
        save.record()->set("mute", true);
        EXPECT_TRUE(save.flush());
        // This second flush writes over a readable save, so it adds no report and leaves the kept
        // text alone.
        EXPECT_EQ(reports.size(), 1u);
        EXPECT_EQ(FileSystem::readText(kept), c.text);
        kite::KtSharedObject::resetRegistry();
        KtSave again;
        ASSERT_TRUE(again.bind("QuorletBrindory"));
        EXPECT_DOUBLE_EQ(again.record()->get("volume").asNumber(), 0.5);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder()), {}), 2);
    }
    // A readable save, or an empty file, is simply written over.
    for (const char* text : {"oy6:volumed0.7g", ""}) {
        std::filesystem::remove_all(folder());
        writeSol("QuorletBrindory", text);
        kite::KtSharedObject::resetRegistry();
        KtSave save;
        ASSERT_TRUE(save.bind("QuorletBrindory"));
        save.record()->set("mute", false);
        EXPECT_TRUE(save.flush());
        EXPECT_FALSE(FileSystem::exists(kept)) << text;
    }
}

// A file far larger than any engine save is refused before it is read: the
// save starts empty and the file is kept beside it, by a link, unread.
TEST_F(KtSaveTest, AFileFarLargerThanAnySaveIsRefusedUnreadAndKept) {
    const std::string sol = folder() + "QuorletBrindory.sol", kept = sol + ".unreadable";
    constexpr std::uintmax_t size = std::uintmax_t(128) << 20;
    writeSol("QuorletBrindory", "oy6:volumed0.7g");
    // Sparse: no disk space, and no memory unless it is read.
    std::filesystem::resize_file(sol, size);

    // Created after the large file, so that it measures only the bind and the flush.
    testing_support::PeakMemory peak;
    KtSave save;
    ASSERT_TRUE(save.bind("QuorletBrindory"));
    EXPECT_TRUE(save.isEmpty());
    save.record()->set("volume", 0.5);
    EXPECT_TRUE(save.flush());
    if (peak.ok()) {
        // 16 * 1024 kB is an eighth of the file, so reading it whole would go over the limit.
        EXPECT_LT(peak.grownKb(), 16 * 1024) << "kB more at the peak";
    } else {
        std::printf("note: the peak memory can not be watched here; only the refusal is checked\n");
    }
    EXPECT_EQ(FileSystem::readText(sol), "oy6:volumed0.5g");
    EXPECT_EQ(std::filesystem::file_size(kept), size);
    std::ifstream head(kept, std::ios::binary);
    // resize_file kept the 15 bytes of the record at the front, so finding them shows that the
    // original content was kept.
    std::string start(15, '\0');
    head.read(start.data(), 15);
    EXPECT_EQ(start, "oy6:volumed0.7g");
    ASSERT_EQ(reports.size(), 1u) << ::testing::PrintToString(reports);
    EXPECT_EQ(reports[0], "The engine save " + sol + " could not be read (it is 134217728 bytes, more than an engine save "
                                                         "can be (1048576 at most)); it is kept as " + kept +
                              " and a new one is written.");
}

TEST_F(KtSaveTest, FilesUpToTheLargestSaveAreRead) {
    const std::string sol = folder() + "QuorletBrindory.sol";
    // A record of one string, exactly total bytes long.
    auto recordOf = [](std::size_t total) {
        // The fixed text takes 6 + 1 + 1 = 8 bytes, and the loop then makes room for the digits of
        // the length. For a total of 1048576 it starts at 1048568 with 7 digits, which is 7 too
        // many, and stops at 1048561: 6 + 7 + 1 + 1048561 + 1 = 1048576.
        std::size_t length = total - 8;
        while (6 + std::to_string(length).size() + 1 + length + 1 > total) --length;
        return "oy1:sy" + std::to_string(length) + ":" + std::string(length, 'a') + "g";
    };
    for (std::size_t total : {kite::KtSharedObject::maxFileSize, kite::KtSharedObject::maxFileSize + 1}) {
        SCOPED_TRACE(total);
        std::string text = recordOf(total);
        // Some totals cannot be met: a length of 9 gives 18 bytes and 10 gives 20, so 19 has no
        // fit.
        ASSERT_EQ(text.size(), total);
        std::filesystem::remove_all(folder());
        writeSol("QuorletBrindory", text);
        kite::KtSharedObject::resetRegistry();
        KtSave save;
        ASSERT_TRUE(save.bind("QuorletBrindory"));
        // One byte over the limit still binds, but the save starts empty.
        EXPECT_EQ(save.isEmpty(), total > kite::KtSharedObject::maxFileSize);
    }
}

TEST_F(KtSaveTest, FailedWriteLeavesErrorUntilTheNextBind) {
    // A folder under /proc cannot be created, so the write is bound to fail. The save goes one
    // level above the folder returned here, which is why the report names a path without Q.
    platform::SharedObject::environment().storageDirectory = [] { return std::string("/proc/no-such/Velmora/Q/"); };
    KtSave save;
    ASSERT_TRUE(save.bind("QuorletBrindory"));
    save.record()->set("mute", true);
    EXPECT_FALSE(save.flush());
    ASSERT_EQ(save.status.index(), KtSaveStatus::ERROR);
    // One line: the file and the system's reason, which is the error.
    ASSERT_EQ(reports.size(), 1u) << ::testing::PrintToString(reports);
    // rfind with position 0 matches only at the start, which leaves the system's own reason in the
    // brackets open.
    EXPECT_EQ(reports[0].rfind("Could not write the engine save /proc/no-such/Velmora/QuorletBrindory.sol: Could not "
                               "create directory: /proc/no-such/Velmora (",
                               0),
              0u)
        << reports[0];
    EXPECT_EQ(styles.back(), "ERROR");
    EXPECT_EQ(save.status.errorValue()->message, reports[0]);
    // The flushes and the erase after it try nothing more, and say nothing new.
    EXPECT_FALSE(save.flush());
    EXPECT_FALSE(save.erase());
    EXPECT_EQ(reports.size(), 1u) << ::testing::PrintToString(reports);
    save.destroy();
    EXPECT_EQ(save.status.index(), KtSaveStatus::EMPTY);
}

TEST_F(KtSaveTest, EraseDeletesTheFileAndStaysBound) {
    writeSol("e", "oy1:ai1g");
    KtSave save;
    ASSERT_TRUE(save.bind("e"));
    EXPECT_TRUE(save.erase());
    EXPECT_EQ(save.status.index(), KtSaveStatus::BOUND);
    EXPECT_TRUE(save.isEmpty());
    EXPECT_EQ(save.record(), save._sharedObject->data.asRecord());
    // The flush after the erase sees an empty record, so it does not bring the file back.
    EXPECT_TRUE(save.flush());
    EXPECT_FALSE(FileSystem::exists(folder() + "e.sol"));
}

TEST_F(KtSaveTest, EraseThatCannotDeleteReportsFalse) {
    // A folder that is not empty stands where the file would be, so it cannot be deleted as a
    // file.
    FileSystem::createDirectory(folder() + "stuck.sol/inside");
    KtSave save;
    ASSERT_TRUE(save.bind("stuck"));
    EXPECT_FALSE(save.erase());
    EXPECT_EQ(lastReport(), KtSave::eraseMessage);
    EXPECT_EQ(styles.back(), "ERROR");
    EXPECT_EQ(save.status.index(), KtSaveStatus::BOUND);
}

TEST_F(KtSaveTest, MergeDataKeepsExistingFieldsUnlessOverwriting) {
    KtSave save;
    ASSERT_TRUE(save.bind("m"));
    save.record()->set("volume", 0.3);
    auto src = KtRecord::make();
    // An empty source changes nothing and writes nothing, even though volume is set but not yet
    // flushed.
    EXPECT_TRUE(save.mergeData(src));
    EXPECT_FALSE(FileSystem::exists(folder() + "m.sol"));
    src->set("volume", 0.9);
    src->set("mute", true);
    EXPECT_TRUE(save.mergeData(src));
    EXPECT_DOUBLE_EQ(save.record()->get("volume").asNumber(), 0.3);
    EXPECT_TRUE(save.record()->get("mute").asBool());
    EXPECT_EQ(FileSystem::readText(folder() + "m.sol"), "oy6:volumed0.3y4:mutetg");
    EXPECT_TRUE(save.mergeData(src, true));
    EXPECT_DOUBLE_EQ(save.record()->get("volume").asNumber(), 0.9);
}

TEST_F(KtSaveTest, MergeIntoABareValueStartsARecord) {
    writeSol("bare", "i7");
    KtSave save;
    ASSERT_TRUE(save.bind("bare"));
    EXPECT_TRUE(save.isEmpty());
    // A value that is not a record can be bound and read through data, but the save counts as
    // empty.
    EXPECT_EQ(save.data.asInt(), 7);
    auto src = KtRecord::make();
    src->set("mute", false);
    EXPECT_TRUE(save.mergeData(src));
    // The new record must be placed in both the save and its shared object, or the two would drift
    // apart and the flush would write the old value.
    EXPECT_EQ(save.record(), save._sharedObject->data.asRecord());
    EXPECT_EQ(FileSystem::readText(folder() + "bare.sol"), "oy4:mutefg");
}

TEST_F(KtSaveTest, MergeDataFromEitherErasesOrKeepsTheSource) {
    for (bool eraseSource : {false, true}) {
        kite::KtSharedObject::resetRegistry();
        writeSol("kite", "oy6:volumed0.4g");
        // The target must start absent, so that volume can only have come from the source. remove
        // does not throw when the file is not there.
        std::filesystem::remove(folder() + "QuorletBrindory.sol");
        KtSave save;
        ASSERT_TRUE(save.bind("QuorletBrindory"));
        EXPECT_TRUE(save.mergeDataFrom("kite", std::nullopt, false, eraseSource));
        EXPECT_EQ(FileSystem::readText(folder() + "QuorletBrindory.sol"), "oy6:volumed0.4g");
        EXPECT_EQ(FileSystem::exists(folder() + "kite.sol"), !eraseSource);
        if (!eraseSource) {
            EXPECT_EQ(FileSystem::readText(folder() + "kite.sol"), "oy6:volumed0.4g");
        }
    }
}

TEST_F(KtSaveTest, DestroyDropsTheBindingWithoutWriting) {
    KtSave save;
    ASSERT_TRUE(save.bind("d"));
    save.record()->set("x", 2.5);
    save.destroy();
    EXPECT_TRUE(save.data.isNull());
    EXPECT_FALSE(save._sharedObject);
    EXPECT_FALSE(FileSystem::exists(folder() + "d.sol"));
    // Still registered: the exit flush writes it.
    ASSERT_EQ(exitListeners.size(), 1u);
    // Called by hand in place of a real exit; the registered object still holds the data although
    // the save let go of it.
    exitListeners[0](0);
    EXPECT_EQ(FileSystem::readText(folder() + "d.sol"), "oy1:xd2.5g");
}
