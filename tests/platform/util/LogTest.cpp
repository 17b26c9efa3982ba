#include "platform/app/MainThread.h"
#include "platform/util/Log.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using testing_support::LogCapture;

TEST(PlatformLogTest, EveryLineIsTheAreaAColonAndTheText) {
    LogCapture captured;
    platform::log("audio", "no output device (none); sounds are silent");
    platform::log("text", "");
    platform::log("", "bare");
    EXPECT_EQ(captured.lines(),
              (std::vector<std::string>{"audio: no output device (none); sounds are silent", "text: ", ": bare"}));
}

// Whatever the text holds (a file's name, a library's message), the line is
// one line: bytes that do not print, line breaks and tabs among them, show
// as \xNN; whole UTF-8 sequences stay. Text the program laid out itself
// may keep its line breaks and tabs.
TEST(PlatformLogTest, ALineIsOneLineWhateverItsTextHolds) {
    LogCapture captured;
    platform::log("text", "cannot read font file 'caf\xc3\xa9\n[ERROR] forged\t\r\x01\x7f'");
    EXPECT_EQ(captured.lines(),
              std::vector<std::string>{"text: cannot read font file 'caf\xc3\xa9\\x0a[ERROR] forged\\x09\\x0d\\x01\\x7f'"});
    EXPECT_EQ(platform::printable("two\nlines\tand \x01", true), "two\nlines\tand \\x01");
}

// C1 controls (U+0080 to U+009F) act on a terminal as C0 ones do: U+009B
// is ESC [ and U+0085 a line break. As two UTF-8 bytes or as a lone byte
// of text that is no UTF-8, each byte shows escaped; the characters after
// them stay.
TEST(PlatformLogTest, COneControlsShowEscaped) {
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"CSI as UTF-8", "a\xc2\x9b""2J", "a\\xc2\\x9b2J"},
        {"NEL as UTF-8", "a\xc2\x85""b", "a\\xc2\\x85b"},
        {"first C1", "\xc2\x80", "\\xc2\\x80"},
        {"last C1", "\xc2\x9f", "\\xc2\\x9f"},
        {"no-break space stays", "a\xc2\xa0""b", "a\xc2\xa0""b"},
        {"lone CSI byte", "a\x9b""2J", "a\\x9b2J"},
        {"lone NEL byte", "\x85", "\\x85"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::printable(c.text), c.shown) << c.name;
        EXPECT_EQ(platform::printable(c.text, true), c.shown) << c.name << " (layout kept)";
    }
    LogCapture captured;
    platform::log("Assets", "could not read the file \"/game/bg\xc2\x9b.png\"");
    EXPECT_EQ(captured.lines(), std::vector<std::string>{"Assets: could not read the file \"/game/bg\\xc2\\x9b.png\""});
}

// The default sink is the platform's one writer to stderr.
TEST(PlatformLogTest, WithoutASinkTheLineGoesToStderr) {
    platform::LogSink before = platform::setLogSink(nullptr);
    testing::internal::CaptureStderr();
    platform::log("input", "game controllers unavailable: none");
    const std::string err = testing::internal::GetCapturedStderr();
    platform::setLogSink(std::move(before));
    EXPECT_EQ(err, "input: game controllers unavailable: none\n");
}

TEST(PlatformLogTest, SettingASinkGivesBackTheOneItReplaces) {
    std::vector<std::string> first, second;
    platform::LogSink old = platform::setLogSink([&](const std::string& line) { first.push_back(line); });
    platform::LogSink mine = platform::setLogSink([&](const std::string& line) { second.push_back(line); });
    platform::log("a", "to the second");
    platform::setLogSink(std::move(mine));
    platform::log("a", "to the first again");
    platform::setLogSink(std::move(old));
    EXPECT_EQ(first, std::vector<std::string>{"a: to the first again"});
    EXPECT_EQ(second, std::vector<std::string>{"a: to the second"});
}

// A sink may touch what only the main thread uses: a worker's line waits in
// the main thread's queue.
TEST(PlatformLogTest, AWorkersLineReachesTheSinkOnTheMainThread) {
    platform::MainThread::runPending();
    std::vector<std::string> heard;
    platform::LogSink old = platform::setLogSink([&](const std::string& line) {
        heard.push_back(line + (platform::MainThread::isMainThread() ? " (main)" : " (worker)"));
    });
    std::thread worker([] { platform::log("BitmapData", "cannot decode PNG: broken"); });
    worker.join();
    EXPECT_TRUE(heard.empty());
    platform::MainThread::runPending();
    platform::setLogSink(std::move(old));
    EXPECT_EQ(heard, std::vector<std::string>{"BitmapData: cannot decode PNG: broken (main)"});
}

} // namespace
