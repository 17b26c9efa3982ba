/*
 * Runs the asset registry against a small library written into a temporary folder, and checks what
 * it answers, what it caches and what it logs. The fixture writes the files and a manifest, then
 * registers the manifest's path under "default"; a test alters the folder if it needs to and loads
 * the library itself. Requests then go by id through static getters, so the loaded libraries, the
 * cache and the record of lines already logged are shared state. Bad assets must give null or an
 * empty optional with a log line, while a bad manifest must throw. The manifest parser is also
 * tested directly, without the fixture.
 */
#include "platform/app/AssetLibrary.h"
#include "platform/app/Assets.h"
#include "platform/app/PlatformStatics.h"
#include "platform/errors/Error.h"
#include "platform/media/Sound.h"
#include "platform/text/Font.h"
#include "support/FifoGuard.h"
#include "support/TempDir.h"
#include "support/LogCapture.h"
#include "support/PeakMemory.h"
#include "support/TimeScale.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace platform;
using testing_support::TempDir;

namespace {

// The parent folders come first because an ofstream makes none. The stream is a temporary, so it
// is flushed and closed at the end of its statement and the text can be read as soon as this
// returns. Binary mode keeps the byte count equal to the string's length.
void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Does for encoded images what writeFile does for text. The cast is there because the stream
// writes char, while the encoder's bytes are unsigned.
void writeBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
}

// A library folder like the program's: manifest/default.json beside assets/.
class AssetsTest : public ::testing::Test {
protected:
    // As a member of the fixture it outlives both the test body and TearDown, so the paths handed
    // to the registry stay valid until the statics are reset.
    TempDir dir;

    // The manifest names more than is on disk: gone.png and song.ogg are listed but never written,
    // and broken.png is there but holds no image. Tests use this to tell an id the manifest knows
    // from a file that can be read.
    void SetUp() override {
        // Libraries and cached images are static, so without this a test could see what an earlier
        // one in the same process left behind.
        platform::resetStatics();
        // The sides differ, so a decoder that swapped width and height would be noticed.
        BitmapData red(3, 2, true, 0xFFFF0000);
        writeBytes(dir / "assets/images/red.png", red.encode(red.rect()));
        writeFile(dir / "assets/data/hello.txt", "hello\nworld");
        writeFile(dir / "assets/images/broken.png", "not a png");
        writeFile(dir / "manifest/default.json", R"({"name": "default", "rootPath": "", "assets": [
            {"id": "assets/images/red.png", "path": "assets/images/red.png", "type": "IMAGE"},
            {"id": "assets/images/broken.png", "path": "assets/images/broken.png", "type": "IMAGE"},
            {"id": "assets/images/gone.png", "path": "assets/images/gone.png", "type": "IMAGE"},
            {"id": "assets/data/hello.txt", "path": "assets/data/hello.txt", "type": "TEXT"},
            {"id": "assets/music/song.ogg", "path": "assets/music/song.ogg", "type": "MUSIC"}
        ]})");
        // This only registers where the manifest is. Loading is left to the tests, since some of
        // them rewrite the manifest or replace asset files first.
        Assets::libraryPaths()["default"] = (dir / "manifest/default.json").string();
    }
    void TearDown() override { platform::resetStatics(); }
};

// A registered path is not a loaded library: the ids are unknown until loadLibrary runs, and
// asking for one gives null, not an exception.
TEST_F(AssetsTest, NothingExistsBeforeTheLibraryIsLoaded) {
    EXPECT_EQ(Assets::getLibrary("default"), nullptr);
    EXPECT_FALSE(Assets::exists("assets/images/red.png"));
    EXPECT_EQ(Assets::getBitmapData("assets/images/red.png"), nullptr);
}

TEST_F(AssetsTest, LoadedLibraryAnswersByIdAndType) {
    AssetLibraryPtr lib = Assets::loadLibrary("default");
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(Assets::getLibrary("default"), lib);
    // With an empty rootPath the root is the folder above the manifest's own:
    // <dir>/manifest/default.json gives <dir>/, with the closing slash.
    EXPECT_EQ(lib->rootDir(), dir.str() + "/");
    EXPECT_TRUE(Assets::exists("assets/images/red.png"));
    EXPECT_TRUE(Assets::exists("assets/images/red.png", AssetType::IMAGE));
    // Types match more widely than by equality. An IMAGE entry also answers to BINARY but not to
    // SOUND, and the MUSIC entry below answers to both SOUND and MUSIC.
    EXPECT_TRUE(Assets::exists("assets/images/red.png", AssetType::BINARY));
    EXPECT_FALSE(Assets::exists("assets/images/red.png", AssetType::SOUND));
    EXPECT_TRUE(Assets::exists("assets/music/song.ogg", AssetType::SOUND));
    EXPECT_TRUE(Assets::exists("assets/music/song.ogg", AssetType::MUSIC));
    EXPECT_FALSE(Assets::exists("assets/images/nothing.png"));
    EXPECT_EQ(Assets::getPath("assets/data/hello.txt"), dir.str() + "/assets/data/hello.txt");
    // The three are red.png, broken.png and gone.png: the list comes from the manifest's entries,
    // whether or not a file is there or decodes.
    EXPECT_EQ(Assets::list(AssetType::IMAGE).size(), 3u);
}

TEST_F(AssetsTest, BitmapsDecodeAndAreCachedOnlyWhenAsked) {
    Assets::loadLibrary("default");
    BitmapDataPtr uncached = Assets::getBitmapData("assets/images/red.png", false);
    ASSERT_NE(uncached, nullptr);
    EXPECT_EQ(uncached->width(), 3);
    EXPECT_EQ(uncached->height(), 2);
    EXPECT_EQ(uncached->getPixel32(1, 1), 0xFFFF0000u);
    EXPECT_FALSE(Assets::cache().hasBitmapData("assets/images/red.png"));
    // The first bitmap is still held here, so a new one cannot have its address; different
    // pointers therefore prove a second decode.
    EXPECT_NE(Assets::getBitmapData("assets/images/red.png", false), uncached);

    BitmapDataPtr cached = Assets::getBitmapData("assets/images/red.png");
    EXPECT_TRUE(Assets::cache().hasBitmapData("assets/images/red.png"));
    EXPECT_EQ(Assets::getBitmapData("assets/images/red.png"), cached);
    EXPECT_TRUE(Assets::cache().removeBitmapData("assets/images/red.png"));
    // The second removal finds nothing and says so by returning false. The request after it must
    // decode anew, and as the old bitmap is still held, the pointers differ.
    EXPECT_FALSE(Assets::cache().removeBitmapData("assets/images/red.png"));
    EXPECT_NE(Assets::getBitmapData("assets/images/red.png"), cached);
}

TEST_F(AssetsTest, MissingOrBrokenAssetsGiveNullAndALogLine) {
    Assets::loadLibrary("default");
    // Four ways to fail: an id the manifest lacks, a file that is no image, an entry without a
    // file, and an entry of type TEXT asked for as an image.
    struct Case {
        const char* id;
    } cases[] = {{"assets/images/nothing.png"}, {"assets/images/broken.png"}, {"assets/images/gone.png"},
                 {"assets/data/hello.txt"} /* not an image */};
    for (const auto& c : cases) {
        // A capture for each id, so that the count of one below is for this id alone and not a sum
        // over the cases.
        testing_support::LogCapture captured;
        EXPECT_EQ(Assets::getBitmapData(c.id), nullptr) << c.id;
        EXPECT_TRUE(captured.contains(c.id)) << captured.text();
        EXPECT_EQ(captured.count("Assets: "), 1u) << captured.text();
    }
    testing_support::LogCapture captured;
    EXPECT_FALSE(Assets::getText("assets/data/missing.txt").has_value());
    EXPECT_FALSE(Assets::getBytes("assets/data/missing.bin").has_value());
    EXPECT_TRUE(captured.contains("assets/data/missing.txt")) << captured.text();
}

// However often the game asks for an asset that is missing or broken, and
// by whichever getter, the line about it comes once in the run.
TEST_F(AssetsTest, AMissingOrBrokenAssetIsSaidOncePerRun) {
    Assets::loadLibrary("default");
    for (const char* id : {"assets/images/nothing.png", "assets/images/broken.png", "assets/images/gone.png"}) {
        testing_support::LogCapture captured;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Assets::getBitmapData(id), nullptr) << id;
            EXPECT_EQ(Assets::getBitmapData(id, false), nullptr) << id;
        }
        // Six requests were made, half through the cache and half past it, so the single line
        // shows that the cache setting does not matter to what is logged.
        EXPECT_EQ(captured.count(id), 1u) << captured.text();
    }
    {
        testing_support::LogCapture captured;
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(Assets::getBytes("assets/music/song.ogg").has_value());
        EXPECT_EQ(captured.count("assets/music/song.ogg"), 1u) << captured.text();
        EXPECT_TRUE(captured.contains("there is no such file")) << captured.text();
    }
    // A new run (the harness's restart) says it again.
    Assets::reset();
    // Registering the path again means the load does not depend on whether the reset keeps
    // libraryPaths.
    Assets::libraryPaths()["default"] = (dir / "manifest/default.json").string();
    Assets::loadLibrary("default");
    testing_support::LogCapture captured;
    EXPECT_EQ(Assets::getBitmapData("assets/images/gone.png"), nullptr);
    // gone.png was already reported before the reset, so a line here shows that the record of
    // reported assets was cleared with it.
    EXPECT_EQ(captured.count("assets/images/gone.png"), 1u) << captured.text();
}

// What stands in an asset file's place and is no regular file.
struct NotAFileCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    const char* kind;  // as the line names it
    // Puts the thing at the path, which must be free by then, and returns false if it could not be
    // made.
    std::function<bool(const std::string& path)> make;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in failures,
// where it would otherwise dump the struct's bytes.
void PrintTo(const NotAFileCase& c, std::ostream* os) { *os << c.name; }

// Binding a Unix socket to a path creates the entry in the file system. If something is already at
// the path the bind fails, so the caller removes the asset first.
bool makeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address holds the path in a fixed array, and the terminating zero must fit too, so a
    // path as long as the array is already refused. The comma expression closes the descriptor
    // before returning false.
    if (path.size() >= sizeof address.sun_path) return ::close(fd), false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);  // the socket file stays
    return bound;
}

// AssetsTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AssetNotAFileTest : public AssetsTest, public ::testing::WithParamInterface<NotAFileCase> {};

// A named pipe would hold its reader until something writes to it: each
// request is bounded (FifoGuard), and a request that had to be freed fails.
// The game gets what a missing asset gives, and one line naming the file.
TEST_P(AssetNotAFileTest, GivesWhatAMissingAssetGivesWithOneLineAndNoWait) {
    const NotAFileCase& c = GetParam();
    const std::string image = (dir / "assets/images/red.png").string();
    const std::string text = (dir / "assets/data/hello.txt").string();
    // Both files are replaced before the library is loaded, while the manifest still lists them as
    // an ordinary image and text.
    for (const std::string& path : {image, text}) {
        std::filesystem::remove(path);
        ASSERT_TRUE(c.make(path)) << path;
    }
    Assets::loadLibrary("default");
    testing_support::LogCapture captured;
    for (int i = 0; i < 3; ++i) {
        testing_support::FifoGuard guard({image, text}, std::chrono::milliseconds(testing_support::kGenerousMs));
        EXPECT_EQ(Assets::getBitmapData("assets/images/red.png"), nullptr);
        EXPECT_FALSE(Assets::getText("assets/data/hello.txt").has_value());
        EXPECT_FALSE(Assets::getBytes("assets/data/hello.txt").has_value());
        // A fatal check, so one request that had to be freed ends the test and the remaining
        // rounds do not wait as well.
        ASSERT_FALSE(guard.hung()) << "a request waited on the " << c.name;
    }
    for (const std::string& path : {image, text}) {
        // The image was asked for three times and the text six times, by two getters, yet each
        // path may be named once. The second count requires that this one line also goes on to
        // name the asset.
        EXPECT_EQ(captured.count("\"" + path + "\""), 1u) << captured.text();
        EXPECT_EQ(captured.count(std::string("\"" + path + "\"") + " of asset"), 1u) << captured.text();
    }
    // Two, because the image and the text each have a line with the same reason. The check after
    // it allows no other line.
    EXPECT_EQ(captured.count(std::string("it is ") + c.kind + ", not a regular file"), 2u) << captured.text();
    EXPECT_EQ(captured.lines().size(), 2u) << captured.text();
}

// The last argument names each instance after its case, so a failure reads "NamedPipe" and not an
// index. The link to /dev/null must be reported as a character device, so the kind is that of the
// link's target, not of the link.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AssetNotAFileTest,
    ::testing::Values(
        NotAFileCase{"NamedPipe", "a named pipe (FIFO)", [](const std::string& p) { return testing_support::FifoGuard::make(p); }},
        NotAFileCase{"Socket", "a socket", makeSocket},
        NotAFileCase{"LinkToADevice", "a character device",
                     [](const std::string& p) { return ::symlink("/dev/null", p.c_str()) == 0; }},
        NotAFileCase{"Folder", "a folder",
                     [](const std::string& p) { return std::filesystem::create_directory(p); }}),
    [](const ::testing::TestParamInfo<NotAFileCase>& info) { return std::string(info.param.name); });

// The manifest itself in a named pipe's place: the same clear error as a
// missing one, at once.
TEST_F(AssetsTest, AManifestThatIsNoFileIsAnErrorWithoutAWait) {
    const std::string manifest = (dir / "manifest/default.json").string();
    std::filesystem::remove(manifest);
    ASSERT_TRUE(testing_support::FifoGuard::make(manifest));
    testing_support::FifoGuard guard({manifest}, std::chrono::milliseconds(testing_support::kGenerousMs));
    try {
        Assets::loadLibrary("default");
        // This failure is not fatal, so the guard is still checked after the try block, whether
        // the load threw or not.
        ADD_FAILURE() << "the manifest loaded";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("a named pipe"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(guard.hung()) << "the manifest's read waited on the pipe";
}

// A file far larger than any asset in an asset's place (a sparse one of
// 2 GiB: no disk, and no memory unless it is read) is refused by its size
// before a byte is read: what a missing asset gives, and one line naming the
// file, its size and the cap. A name with a C1 control (U+009B, a
// terminal's ESC [) shows escaped in that line.
TEST_F(AssetsTest, AFileFarLargerThanAnyAssetIsNeverReadAndNamedOnce) {
    struct Case {
        const char* name;
        const char* file;  // as the manifest has it; also the id
        const char* type;
        // Hides the getters' different results, pointers and optionals, behind one yes or no, so a
        // single loop can ask for each type.
        std::function<bool(const std::string& id)> gives;  // true when the request gave an asset
        const char* shown;  // the file as the line shows it
    };
    // The image's name is split into two literals because a hex escape takes as many hex digits as
    // follow: unsplit, \x9b2 would be read as one escape. Its shown form has both UTF-8 bytes of
    // the control written out as plain text.
    const std::vector<Case> cases = {
        {"image", "assets/images/bg\xc2\x9b""2J.png", "IMAGE",
         [](const std::string& id) { return Assets::getBitmapData(id) != nullptr; }, "assets/images/bg\\xc2\\x9b2J.png"},
        {"text", "assets/data/huge.txt", "TEXT", [](const std::string& id) { return Assets::getText(id).has_value(); },
         "assets/data/huge.txt"},
        {"music", "assets/music/huge.ogg", "MUSIC", [](const std::string& id) { return Assets::getSound(id) != nullptr; },
         "assets/music/huge.ogg"},
        {"font", "assets/fonts/huge.ttf", "FONT", [](const std::string& id) { return Assets::getFont(id) != nullptr; },
         "assets/fonts/huge.ttf"},
    };
    // The cast makes the shift 64 bits wide, as 2 << 30 is 2147483648, one more than a 32-bit int
    // can hold. The assertion stops the build if the cap is ever raised to this size or beyond,
    // when the test would no longer test a refusal.
    const std::uint64_t size = std::uint64_t(2) << 30;
    static_assert(kMaxAssetFileBytes < (std::uint64_t(2) << 30));
    std::string entries;
    for (const Case& c : cases) {
        // The empty file is created first because resize_file needs one that exists; growing it
        // then adds length without writing data.
        writeFile(dir / c.file, "");
        std::filesystem::resize_file(dir / c.file, size);
        entries += std::string(entries.empty() ? "" : ",") + R"({"id": ")" + c.file + R"(", "path": ")" + c.file +
                   R"(", "type": ")" + c.type + R"("})";
    }
    // Replaces the fixture's manifest, so it must come before the load.
    writeFile(dir / "manifest/default.json", R"({"name": "default", "rootPath": "", "assets": [)" + entries + "]}");
    Assets::loadLibrary("default");

    testing_support::LogCapture captured;
    // Started after the load, so the growth is that of the twelve requests below. The limit is 4
    // MiB against files of 2 GiB, so reading even one of them whole into memory would exceed it.
    testing_support::PeakMemory peak;
    for (const Case& c : cases)
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(c.gives(c.file)) << c.name;
    if (peak.ok()) {
        EXPECT_LT(peak.grownKb(), 4 * 1024) << "kB more at the peak";
    } else {
        std::printf("note: the peak memory can not be watched here; only the refusal is checked\n");
    }
    const std::string over = std::to_string(size) + " bytes, more than the " + std::to_string(kMaxAssetFileBytes);
    for (const Case& c : cases) {
        EXPECT_EQ(captured.count(c.shown), 1u) << c.name << "\n" << captured.text();
        // Two wordings are accepted, one with the name in single quotes and the size in brackets,
        // the other naming file and asset. The counts are added, so exactly one wording must
        // appear, and once.
        EXPECT_EQ(captured.count(std::string(c.shown) + "'" + " (it is " + over) +
                      captured.count(std::string(c.shown) + "\" of asset \"" + c.shown + "\": it is " + over),
                  1u)
            << c.name << "\n" << captured.text();
    }
    EXPECT_EQ(captured.lines().size(), cases.size()) << captured.text();
    // Looks for the raw control bytes in each line, so an escaped name beside an unescaped one
    // would still fail.
    for (const std::string& line : captured.lines()) EXPECT_EQ(line.find("\xc2\x9b"), std::string::npos) << line;
}

// The manifest itself over its cap: the error names it and its size, unread.
TEST_F(AssetsTest, AManifestFarLargerThanAnyIsAnErrorUnread) {
    const std::string manifest = (dir / "manifest/default.json").string();
    // Growing the file keeps the valid JSON at its start, so the size is what has to be refused,
    // not the beginning of the text.
    std::filesystem::resize_file(manifest, std::uint64_t(2) << 30);
    testing_support::PeakMemory peak;
    try {
        Assets::loadLibrary("default");
        ADD_FAILURE() << "the manifest loaded";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("Could not read the asset manifest " + manifest), std::string::npos)
            << e.what();
        // The size is the 2 << 30 set above, written out in full as the message must show it.
        EXPECT_NE(std::string(e.what()).find("2147483648 bytes, more than the " +
                                             std::to_string(AssetManifest::kMaxFileBytes)),
                  std::string::npos)
            << e.what();
    }
    if (peak.ok()) {
        EXPECT_LT(peak.grownKb(), 4 * 1024) << "kB more at the peak";
    }
}

TEST_F(AssetsTest, TextAndBytesReadTheFile) {
    Assets::loadLibrary("default");
    EXPECT_EQ(Assets::getText("assets/data/hello.txt").value_or(""), "hello\nworld");
    auto bytes = Assets::getBytes("assets/data/hello.txt");
    ASSERT_TRUE(bytes.has_value());
    // Five letters, a newline and five letters: no terminator is counted and the newline is not
    // translated.
    EXPECT_EQ(bytes->size(), 11u);
}

TEST_F(AssetsTest, ReplacingALibrarySendsChangeAndDropsItsCache) {
    Assets::loadLibrary("default");
    int changes = 0;
    // Added after the first load, so the count starts with the replacement.
    Assets::addEventListener(Event::CHANGE, [&](Event& e) {
        EXPECT_EQ(e.type(), "change");
        ++changes;
    });
    // Fills the cache, without which the check after the reload would pass even if nothing were
    // dropped.
    Assets::getBitmapData("assets/images/red.png");
    Assets::loadLibrary("default");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(Assets::cache().hasBitmapData("assets/images/red.png"));
    // Unloading sends a change as well, which brings the count to two, and the library's ids stop
    // existing.
    Assets::unloadLibrary("default");
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(Assets::exists("assets/images/red.png"));
}

TEST_F(AssetsTest, NamedLibrariesAnswerPrefixedIds) {
    // This manifest has neither a name nor a rootPath. The name comes from the key it is
    // registered under, and the root is again the folder above the manifest's, so a.txt is read
    // from other/.
    writeFile(dir / "other/manifest/extra.json",
              R"({"assets": [{"id": "a.txt", "path": "a.txt", "type": "TEXT"}]})");
    writeFile(dir / "other/a.txt", "A");
    Assets::libraryPaths()["extra"] = (dir / "other/manifest/extra.json").string();
    AssetLibraryPtr lib = Assets::loadLibrary("extra");
    EXPECT_EQ(lib->name(), "extra");
    EXPECT_EQ(Assets::getText("extra:a.txt").value_or(""), "A");
    // Without its prefix the id is not found, though the library holding it is loaded.
    EXPECT_FALSE(Assets::exists("a.txt"));
}

TEST_F(AssetsTest, ReloadingOneLibraryKeepsTheCacheOfAnother) {
    BitmapData blue(2, 2, true, 0xFF0000FF);
    writeBytes(dir / "other/b.png", blue.encode(blue.rect()));
    writeFile(dir / "other/manifest/extra.json", R"({"assets": [{"id": "b.png", "path": "b.png", "type": "IMAGE"}]})");
    Assets::libraryPaths()["extra"] = (dir / "other/manifest/extra.json").string();
    Assets::loadLibrary("default");
    Assets::loadLibrary("extra");
    // Both images must be in the cache before the first reload, and asking for them puts them
    // there. The cache keys carry the library's prefix, which is how the reload of "default" can
    // drop red.png and leave extra:b.png.
    ASSERT_NE(Assets::getBitmapData("extra:b.png"), nullptr);
    ASSERT_NE(Assets::getBitmapData("assets/images/red.png"), nullptr);
    Assets::loadLibrary("default");
    EXPECT_TRUE(Assets::cache().hasBitmapData("extra:b.png"));
    EXPECT_FALSE(Assets::cache().hasBitmapData("assets/images/red.png"));
    Assets::loadLibrary("extra");
    EXPECT_FALSE(Assets::cache().hasBitmapData("extra:b.png"));
}

TEST_F(AssetsTest, AnAbsoluteRootPathIsUsedAsItStands) {
    // The root given here replaces the one taken from the manifest's place: hello.txt is found in
    // assets/data, while elsewhere/ holds no such file. The id "h" differs from the path, so the
    // lookup goes by id and the read by path.
    writeFile(dir / "elsewhere/manifest/abs.json",
              R"({"rootPath": ")" + dir.str() + R"(/assets/data", "assets": [{"id": "h", "path": "hello.txt", "type": "TEXT"}]})");
    Assets::libraryPaths()["abs"] = (dir / "elsewhere/manifest/abs.json").string();
    Assets::loadLibrary("abs");
    EXPECT_EQ(Assets::getText("abs:h").value_or(""), "hello\nworld");
}

TEST_F(AssetsTest, UnknownLibraryNameOrMissingManifestIsAnError) {
    // This name was never registered, so there is no path to try; the next one has a path, but no
    // file at it. Both throw, and the second error must name the manifest.
    EXPECT_THROW(Assets::loadLibrary("nope"), Error);
    Assets::libraryPaths()["gone"] = (dir / "manifest/gone.json").string();
    try {
        Assets::loadLibrary("gone");
        FAIL();
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("gone.json"), std::string::npos);
    }
}

TEST(AssetManifestTest, MalformedManifestsAreClearErrors) {
    // Each text breaks one rule, and the error must mention the part at fault. Assets are counted
    // from 0, an unknown type is quoted back, and an id may not occur twice even with different
    // paths.
    struct Case {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"{not json", "not valid JSON"},
        {"[]", "top level"},
        {"{}", "\"assets\""},
        {R"({"assets": {}})", "\"assets\""},
        {R"({"assets": [1]})", "asset 0"},
        {R"({"assets": [{"path": "a", "type": "TEXT"}]})", "\"id\""},
        {R"({"assets": [{"id": "a", "type": "TEXT"}]})", "\"path\""},
        {R"({"assets": [{"id": "a", "path": "a"}]})", "\"type\""},
        {R"({"assets": [{"id": "a", "path": "a", "type": "PICTURE"}]})", "PICTURE"},
        {R"({"assets": [{"id": "a", "path": "a", "type": "TEXT"}, {"id": "a", "path": "b", "type": "TEXT"}]})",
         "twice"},
        {R"({"rootPath": 3, "assets": []})", "rootPath"},
    };
    for (const auto& c : cases) {
        try {
            // The second argument is the name that the errors must carry, as the text itself comes
            // from no file. A text that parses is a failure that does not end the loop, so the
            // remaining cases are still tried.
            AssetManifest::parse(c.text, "m.json");
            ADD_FAILURE() << c.text;
        } catch (const Error& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("m.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
        }
    }
}

// Reads the manifest from the source tree, whose path the build must supply as QB_SOURCE_DIR. The
// rules above hold for it too, so an entry with a repeated id or an unknown type would throw and
// fail the test here.
TEST(AssetManifestTest, TheShippedManifestParses) {
    AssetManifest m = AssetManifest::fromFile(std::string(QB_SOURCE_DIR) + "/assets/manifest/default.json");
    EXPECT_EQ(m.name, "default");
    EXPECT_EQ(m.rootPath, "");
}

} // namespace
