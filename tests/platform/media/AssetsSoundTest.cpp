/*
 * Runs sounds, music and fonts through a real asset library written to a temporary folder for each
 * test. The fixture encodes the files, writes a manifest that maps ids to paths and types, and
 * loads it; the tests then ask for assets by id and look at the object, the cache and the captured
 * log. The library, cache, fonts and audio engine are shared by the whole process, so each test
 * starts and ends with a reset. A recurring rule is that a bad file is reported once, however
 * often it is requested.
 */
#include "platform/app/Assets.h"
#include "platform/app/PlatformStatics.h"
#include "platform/app/MainThread.h"
#include "platform/media/AudioEngine.h"
#include "platform/media/ClockedAudioDevice.h"
#include "platform/media/Sound.h"
#include "platform/text/Font.h"
#include "platform/text/TextField.h"

#include "platform/media/OggEncode.h"
#include "platform/text/TextTestFonts.h"
#include "support/FifoGuard.h"
#include "support/Files.h"
#include "support/TempDir.h"
#include "support/LogCapture.h"
#include "support/TimeScale.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Creates the parent folders first, since std::ofstream does not, and replaces a file that already
// exists. Later tests use this to swap a good file for a bad one under the same id.
void writeSoundBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
}

// A library with a sound, a music stream, a broken sound and a font.
class AssetsSoundTest : public ::testing::Test {
protected:
    // A member, so it outlives TearDown and the callbacks that are run there.
    testing_support::TempDir dir;

    void SetUp() override {
        platform::resetStatics();
        text_test::useBundledFonts();
        AudioEngine::useDevice(std::make_unique<ManualAudioDevice>(44100));
        // 4410 frames at 44100 per second last 100 ms, and the song's 44100 frames last 1000 ms;
        // the tests below expect these lengths.
        writeSoundBytes(dir / "assets/sounds/beep.ogg", media_test::encodeOgg(44100, 1, 4410));
        writeSoundBytes(dir / "assets/music/song.ogg", media_test::encodeOgg(44100, 2, 44100));
        writeSoundBytes(dir / "assets/sounds/broken.ogg", {1, 2, 3, 4});
        // The headers of a stream, and no sound after them.
        writeSoundBytes(dir / "assets/music/silent.ogg", media_test::encodeOgg(44100, 2, 0));
        writeSoundBytes(dir / "assets/sounds/silent.ogg", media_test::encodeOgg(44100, 2, 0));
        std::filesystem::create_directories(dir / "assets/fonts");
        // The file's name differs from the font's id in case and in extension, so the font is
        // found only through the manifest, not by taking the id as a path.
        std::filesystem::copy_file(text_test::kFontDir + "ComicNeue-Regular.otf", dir / "assets/fonts/hand.otf");
        std::filesystem::create_directories(dir / "manifest");
        // The paths are relative to the folder above "manifest", where the files were written, not
        // to the folder of the JSON file itself.
        std::ofstream(dir / "manifest/default.json") << R"({"name": "default", "rootPath": "", "assets": [
            {"id": "assets/sounds/beep.ogg", "path": "assets/sounds/beep.ogg", "type": "SOUND"},
            {"id": "assets/music/song.ogg", "path": "assets/music/song.ogg", "type": "MUSIC"},
            {"id": "assets/sounds/broken.ogg", "path": "assets/sounds/broken.ogg", "type": "SOUND"},
            {"id": "assets/music/silent.ogg", "path": "assets/music/silent.ogg", "type": "MUSIC"},
            {"id": "assets/sounds/silent.ogg", "path": "assets/sounds/silent.ogg", "type": "SOUND"},
            {"id": "assets/fonts/Hand.ttf", "path": "assets/fonts/hand.otf", "type": "FONT"}
        ]})";
        // The path has to be entered under the library's name before loadLibrary can look it up.
        Assets::libraryPaths()["default"] = (dir / "manifest/default.json").string();
        Assets::loadLibrary("default");
    }
    void TearDown() override {
        platform::resetStatics();
        AudioEngine::shutdown();
        // Runs what is still queued for the main thread, so that no callback from this test is
        // left for the next one.
        MainThread::runPending();
    }
};

} // namespace

TEST_F(AssetsSoundTest, SoundsAndMusicComeFromTheLibrary) {
    EXPECT_TRUE(Assets::exists("assets/sounds/beep.ogg", AssetType::SOUND));
    EXPECT_TRUE(Assets::exists("assets/music/song.ogg", AssetType::MUSIC));
    EXPECT_TRUE(Assets::exists("assets/fonts/Hand.ttf", AssetType::FONT));
    SoundPtr beep = Assets::getSound("assets/sounds/beep.ogg");
    ASSERT_NE(beep, nullptr);
    // The type in the manifest decides this: SOUND is decoded whole, MUSIC is streamed.
    EXPECT_FALSE(beep->streamed());
    EXPECT_EQ(beep->length(), 100);
    EXPECT_EQ(Assets::getSound("assets/sounds/beep.ogg", true), beep);  // cached
    EXPECT_NE(Assets::getSound("assets/sounds/beep.ogg", false), nullptr);
    SoundPtr song = Assets::getSound("assets/music/song.ogg");
    ASSERT_NE(song, nullptr);
    EXPECT_TRUE(song->streamed());
    EXPECT_EQ(song->length(), 1000);
    EXPECT_NE(song->play(500), nullptr);
}

// Decoded sounds are kept in the asset cache with the bitmaps: a clear (of
// all, or of a prefix) and a reset drop them, so the next request decodes
// again and a sound no longer in use is freed.
TEST_F(AssetsSoundTest, TheCacheKeepsSoundsUntilItIsClearedOrReset) {
    SoundPtr beep = Assets::getSound("assets/sounds/beep.ogg");
    SoundPtr song = Assets::getSound("assets/music/song.ogg");
    ASSERT_NE(beep, nullptr);
    ASSERT_NE(song, nullptr);
    EXPECT_TRUE(Assets::cache().hasSound("assets/sounds/beep.ogg"));
    EXPECT_EQ(Assets::getSound("assets/sounds/beep.ogg"), beep);

    // Only ids that begin with the prefix are dropped; the beep's entry survives and gives the
    // same object below.
    Assets::cache().clear("assets/music/");
    EXPECT_FALSE(Assets::cache().hasSound("assets/music/song.ogg"));
    EXPECT_EQ(Assets::getSound("assets/sounds/beep.ogg"), beep);
    // The old song is still held here, so a new one cannot reuse its address, and different
    // pointers do prove a second load. The same holds for "again" further down.
    EXPECT_NE(Assets::getSound("assets/music/song.ogg"), song);

    // The test gives up its own reference first. If the weak pointer has expired after the clear,
    // the cache held the last one and nothing else keeps the sound alive.
    std::weak_ptr<Sound> dropped = beep;
    beep = nullptr;
    Assets::cache().clear();
    EXPECT_FALSE(Assets::cache().hasSound("assets/sounds/beep.ogg"));
    EXPECT_TRUE(dropped.expired());

    SoundPtr again = Assets::getSound("assets/sounds/beep.ogg");
    ASSERT_NE(again, nullptr);
    Assets::reset();
    EXPECT_FALSE(Assets::cache().hasSound("assets/sounds/beep.ogg"));
    // The library is registered and loaded again after the reset, before the next request.
    Assets::libraryPaths()["default"] = (dir / "manifest/default.json").string();
    Assets::loadLibrary("default");
    EXPECT_NE(Assets::getSound("assets/sounds/beep.ogg"), again);

    // Off, the cache keeps nothing new.
    Assets::cache().clear();
    Assets::cache().enabled = false;
    SoundPtr uncached = Assets::getSound("assets/sounds/beep.ogg");
    EXPECT_NE(uncached, nullptr);
    EXPECT_FALSE(Assets::cache().hasSound("assets/sounds/beep.ogg"));
    // The switch belongs to the shared cache, so it is turned back on before the test ends.
    Assets::cache().enabled = true;
}

TEST_F(AssetsSoundTest, MissingOrBrokenSoundsAreNullWithALogLine) {
    testing_support::LogCapture captured;
    EXPECT_EQ(Assets::getSound("assets/sounds/none.ogg"), nullptr);
    EXPECT_EQ(Assets::getSound("assets/sounds/broken.ogg"), nullptr);
    EXPECT_EQ(Assets::getSound("assets/fonts/Hand.ttf"), nullptr);  // not a sound
    EXPECT_TRUE(captured.contains("assets/sounds/none.ogg")) << captured.text();
    EXPECT_TRUE(captured.contains("audio: cannot decode sound 'assets/sounds/broken.ogg'")) << captured.text();
}

// A file that gives no sound is said to be so once, when it is first asked
// for (each play asks again), whether decoded whole or streamed.
TEST_F(AssetsSoundTest, AFileThatDoesNotDecodeIsSaidOnce) {
    // The broken file is four bytes that do not even start a stream, while the silent ones have
    // valid headers and no audio after them, hence the two reasons expected below. One silent file
    // is listed as MUSIC and the other as SOUND, which covers both ways of loading.
    for (const char* id : {"assets/sounds/broken.ogg", "assets/music/silent.ogg", "assets/sounds/silent.ogg"}) {
        // A new capture for each id, so the comparison with a single line covers exactly the three
        // requests for that file.
        testing_support::LogCapture captured;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Assets::getSound(id), nullptr) << id;
        EXPECT_EQ(captured.lines(),
                  std::vector<std::string>{std::string("audio: cannot decode sound '") + id + "': " +
                                           (std::string(id).find("silent") != std::string::npos
                                                ? "no sound could be decoded from it"
                                                : "not an Ogg Vorbis stream")})
            << id;
    }
}

TEST_F(AssetsSoundTest, FontAssetsAreFoundByIdInTextFormats) {
    FontPtr font = Assets::getFont("assets/fonts/Hand.ttf");
    ASSERT_NE(font, nullptr);
    // The name comes from inside the font file. Text formats may use the asset id instead, and it
    // resolves to the same family.
    EXPECT_EQ(font->fontName(), "Comic Neue");
    EXPECT_EQ(Font::familyForName("assets/fonts/Hand.ttf"), "Comic Neue");
    EXPECT_EQ(Assets::getFont("assets/sounds/beep.ogg"), nullptr);
}

// Every text asks for its font: a font file that is missing or no font is
// said once, and not read again.
TEST_F(AssetsSoundTest, AFontFileThatGivesNoFontIsSaidOnce) {
    writeSoundBytes(dir / "assets/fonts/garbage.ttf", {1, 2, 3, 4});
    struct Case {
        std::string path, line;
    };
    // This file is never written, whereas garbage.ttf exists but holds no font; the two give
    // different lines.
    const std::string missing = (dir / "assets/fonts/missing.ttf").string();
    const std::string garbage = (dir / "assets/fonts/garbage.ttf").string();
    for (const Case& c : {Case{missing, "text: cannot read font file '" + missing + "'; the default face is used"},
                          Case{garbage, "text: '" + garbage + "' is not a font this system reads; the default face is used"}}) {
        testing_support::LogCapture captured;
        // Three calls but one line, so the failure has to be remembered by path.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Font::registerFont(c.path), nullptr) << c.path;
        EXPECT_EQ(captured.lines(), std::vector<std::string>{c.line});
    }
}

TEST_F(AssetsSoundTest, TextFieldRegistersAFontAssetOnFirstUse) {
    // Forgets the fonts registered so far, so the id in the text format has to be resolved through
    // the asset library.
    Font::clearRegistered();
    auto tf = std::make_shared<TextField>();
    tf->setDefaultTextFormat(TextFormat("assets/fonts/Hand.ttf", 16.0));
    tf->setAutoSize(TextFieldAutoSize::LEFT);
    tf->setText("Hand");
    testing_support::LogCapture captured;
    double h = tf->textHeight();
    EXPECT_TRUE(captured.lines().empty()) << captured.text();  // found, so no fallback line
    // One line of text is as tall as ascent plus descent. Taking both from the asset's own face at
    // size 16 ties the measured height to this font and not to a fallback.
    FontFace& face = Font::findByAssetId("assets/fonts/Hand.ttf")->face(16);
    EXPECT_DOUBLE_EQ(h, face.ascent() + face.descent());
}

namespace {

// One kind of asset whose file is replaced by a pipe. The id is what is asked for and the file is
// what is replaced; for the font the two differ.
struct PipedCase {
    const char* name;
    const char* id;
    std::string file;  // under the library's folder
    // Returns true if the asset was obtained. It is a function because the cases are built before
    // any fixture is set up, while the request must run inside the test.
    std::function<bool()> load;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; without
// it the output would be raw bytes.
void PrintTo(const PipedCase& c, std::ostream* os) { *os << c.name; }

class AssetsPipedTest : public AssetsSoundTest, public ::testing::WithParamInterface<PipedCase> {};

} // namespace

// A named pipe in a sound's, the music's or a font's place: each request is
// bounded (FifoGuard) and gives what a missing file gives, with one line that
// names the file and what it is.
TEST_P(AssetsPipedTest, IsNotWaitedForAndSaidOnce) {
    const PipedCase& c = GetParam();
    const std::string path = (dir / c.file).string();
    // A pipe cannot be created at a path that is taken. The manifest was loaded in SetUp, so the
    // id still leads here.
    std::filesystem::remove(path);
    ASSERT_TRUE(testing_support::FifoGuard::make(path));
    Font::clearRegistered();
    testing_support::LogCapture captured;
    for (int i = 0; i < 3; ++i) {
        // Opening a pipe for reading normally blocks until a writer appears. A new guard bounds
        // each request, so a load that waits ends as a failed test and not as a hung run.
        testing_support::FifoGuard guard({path}, std::chrono::milliseconds(testing_support::kGenerousMs));
        EXPECT_FALSE(c.load()) << c.id;
        ASSERT_FALSE(guard.hung()) << "the load waited on the pipe";
    }
    // Delivers what the loads queued for the main thread before the lines are counted, so that a
    // second report arriving that way would be seen.
    MainThread::runPending();
    EXPECT_EQ(captured.count(path), 1u) << captured.text();
    EXPECT_TRUE(captured.contains("a named pipe (FIFO), not a regular file")) << captured.text();
}

// The last argument names each test after its case, such as "Music". GoogleTest needs these names
// to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Assets, AssetsPipedTest,
    ::testing::Values(
        PipedCase{"Sound", "assets/sounds/beep.ogg", "assets/sounds/beep.ogg",
                  [] { return Assets::getSound("assets/sounds/beep.ogg") != nullptr; }},
        PipedCase{"Music", "assets/music/song.ogg", "assets/music/song.ogg",
                  [] { return Assets::getSound("assets/music/song.ogg") != nullptr; }},
        PipedCase{"Font", "assets/fonts/Hand.ttf", "assets/fonts/hand.otf",
                  [] { return Assets::getFont("assets/fonts/Hand.ttf") != nullptr; }}),
    [](const ::testing::TestParamInfo<PipedCase>& info) { return std::string(info.param.name); });

// Music whose file ends early (cut in half) or is damaged part-way still
// plays as far as it decodes, and is said to be so once, however often it is
// asked for, the cache dropped in between (as a screen switch does).
TEST_F(AssetsSoundTest, MusicCutShortOrDamagedPlaysAndIsSaidOnce) {
    // The game's own music: its pages are as a player's copy has them.
    const std::vector<std::uint8_t> whole =
        testing_support::fileBytes(std::string(QB_SOURCE_DIR) + "/assets/music/milk_and_sugar.ogg");
    // Ensures that half the file is still a long piece of music and that the 64 bytes changed
    // below lie within it.
    ASSERT_GT(whole.size(), 100000u);
    std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
    std::vector<std::uint8_t> damaged = whole;
    // XOR with a nonzero value changes each of the 64 bytes for certain. The length stays the
    // same, so this file is damaged without being short.
    for (std::size_t i = damaged.size() / 2; i < damaged.size() / 2 + 64; ++i) damaged[i] ^= 0x5A;
    // Both files must be replaced before their first request, or the cache could answer with the
    // intact sound. The cut file takes the streamed MUSIC id and the damaged one the fully decoded
    // SOUND id.
    writeSoundBytes(dir / "assets/music/song.ogg", cut);
    writeSoundBytes(dir / "assets/sounds/beep.ogg", damaged);
    struct Case {
        const char* id;
        const char* says;
    };
    for (const Case& c : {Case{"assets/music/song.ogg", "is cut short"}, Case{"assets/sounds/beep.ogg", "is damaged"}}) {
        testing_support::LogCapture captured;
        for (int i = 0; i < 3; ++i) {
            SoundPtr sound = Assets::getSound(c.id);
            ASSERT_NE(sound, nullptr) << c.id << "\n" << captured.text();
            EXPECT_GT(sound->length(), 0);
            EXPECT_NE(sound->play(), nullptr);
            // Makes the next round open the file again. The note that it was already reported
            // therefore has to live outside the cache.
            Assets::cache().clear();
        }
        MainThread::runPending();
        // The first count rules out a second line of any wording about this id; the next one
        // checks that the single line is the expected one.
        EXPECT_EQ(captured.count(c.id), 1u) << captured.text();
        EXPECT_EQ(captured.count(std::string("audio: the sound '") + c.id + "' " + c.says), 1u) << captured.text();
    }
}

TEST_F(AssetsSoundTest, WholeSoundsSayNothing) {
    testing_support::LogCapture captured;
    EXPECT_NE(Assets::getSound("assets/sounds/beep.ogg"), nullptr);
    EXPECT_NE(Assets::getSound("assets/music/song.ogg"), nullptr);
    // Any late report has to arrive before the log is checked, or an empty log would prove
    // nothing.
    MainThread::runPending();
    EXPECT_TRUE(captured.lines().empty()) << captured.text();
}
