/*
 * Follows a report from the log's entry points through its style to a sink or an exception, and
 * checks the text composed on the way. The styles are shared statics, so initStatics runs before
 * each test to undo changes made by an earlier one. Most tests use the fixture's own log, while
 * those for the engine's warnings go through KtG::log. The last test covers how bytes that cannot
 * be printed are shown.
 */
#include "kite/system/frontEnds/LogFrontEnd.h"

#include "kite/KtError.h"
#include "kite/KtG.h"
#include "kite/KtStatics.h"
#include "kite/util/KtStringUtil.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

using namespace kite;

namespace {

class LogFrontEndTest : public ::testing::Test {
protected:
    void SetUp() override { initStatics(); }
    LogFrontEnd log;
};

// Runs f and returns the message of the KtError it throws. The fixed text at the end tells a call
// that did not throw from one that threw an empty message. Other exception types pass through and
// fail the test.
std::string thrownBy(const std::function<void()>& f) {
    try {
        f();
    } catch (const KtError& e) {
        return e.message();
    }
    return "(no error)";
}

} // namespace

TEST_F(LogFrontEndTest, BuiltInStylesReturnWithoutEffect) {
    EXPECT_NO_THROW(log.advanced("text"));
    EXPECT_NO_THROW(log.advanced("text", LogStyle::ERROR, true));
    EXPECT_NO_THROW(log.advanced("text", LogStyle::WARNING, true));
}

TEST_F(LogFrontEndTest, ThrowingStyleRaisesTheEscapedComposedText) {
    auto style = std::make_shared<LogStyle>("[ERROR] ");
    style->throwException = true;
    // The markup characters <, > and & are escaped in the message, while double quotes stay as
    // they are.
    EXPECT_EQ(thrownBy([&] { log.advanced("a<b & c>d \"q\"", style); }), "[ERROR] a&lt;b &amp; c&gt;d \"q\"");
    // The items of a list are joined with single spaces, and a null item is written as the word
    // null.
    EXPECT_EQ(thrownBy([&] { log.advanced(KtDynamic::list({1.5, nullptr, "t"}), style); }), "[ERROR] 1.5 null t");
    EXPECT_EQ(thrownBy([&] { log.advanced(KtDynamic(), style); }), "[ERROR] null");
}

TEST_F(LogFrontEndTest, BuiltInStyleCanBeMadeToThrow) {
    // Changes the shared style itself, so every log that uses it would throw until the statics are
    // set up again.
    LogStyle::WARNING->throwException = true;
    EXPECT_EQ(thrownBy([&] { log.advanced("careful", LogStyle::WARNING, true); }), "[WARNING] careful");
    initStatics();  // restores the defaults
    EXPECT_FALSE(LogStyle::WARNING->throwException);
}

TEST_F(LogFrontEndTest, SinkSeesEveryReport) {
    std::vector<std::string> seen;
    log.setSink([&](const std::string& message, const LogStyle&) { seen.push_back(message); });
    log.advanced("plain");
    log.advanced(KtDynamic::list({"two", "words"}), LogStyle::WARNING, true);
    EXPECT_EQ(seen, (std::vector<std::string>{"plain", "[WARNING] two words"}));
}

TEST_F(LogFrontEndTest, ErrorWarnAndNoticeUseTheirStyles) {
    // Stores the address of the style, so the checks below prove that the very same style object
    // is passed on, not one that looks alike. The statics keep those objects alive meanwhile.
    std::vector<std::pair<std::string, const LogStyle*>> seen;
    log.setSink([&](const std::string& message, const LogStyle& style) { seen.push_back({message, &style}); });
    log.error("broken");
    log.warn("careful");
    log.notice("fyi");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(std::string("[ERROR] broken"), static_cast<const LogStyle*>(LogStyle::ERROR.get())));
    EXPECT_EQ(seen[1], std::make_pair(std::string("[WARNING] careful"), static_cast<const LogStyle*>(LogStyle::WARNING.get())));
    EXPECT_EQ(seen[2], std::make_pair(std::string("fyi"), static_cast<const LogStyle*>(LogStyle::NORMAL.get())));
}

// The engine's own warnings and errors go through KtG::log; before there is
// one they are said nowhere, and nothing fails.
TEST_F(LogFrontEndTest, LogWarningAndLogErrorGoThroughTheEnginesLog) {
    std::vector<std::string> seen;
    // Sets the sink on the engine's log, not on the fixture's member, because logWarning and
    // logError report there.
    KtG::log->setSink([&](const std::string& message, const LogStyle&) { seen.push_back(message); });
    logWarning("careful");
    logError("broken");
    EXPECT_EQ(seen, (std::vector<std::string>{"[WARNING] careful", "[ERROR] broken"}));
    KtG::log = nullptr;
    EXPECT_NO_THROW(logWarning("unheard"));
    EXPECT_NO_THROW(logError("unheard"));
    // Puts a log back in place. The two messages sent without one were dropped, not kept for
    // later, so the count stays at 2.
    initStatics();
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(LogFrontEndTest, KeepsTheStandardTraceRoutineAndNeverCallsIt) {
    std::ostringstream captured;
    // Gives std::clog its old buffer back when the test ends, even if an ASSERT returns early. It
    // must be declared after captured: locals are destroyed in reverse order, so the stream stops
    // using that buffer before it goes away.
    struct Restore {
        std::streambuf* old;
        ~Restore() { std::clog.rdbuf(old); }
    } restore{std::clog.rdbuf(captured.rdbuf())};
    log.advanced("plain");
    log.advanced("careful", LogStyle::WARNING, true);
    log.advanced("broken", LogStyle::ERROR, true);
    // None of the three reports reached std::clog, although the routine that writes there is set,
    // as the direct call below shows.
    EXPECT_EQ(captured.str(), "");
    ASSERT_TRUE(log._standardTraceFunction);
    log._standardTraceFunction("traced");
    EXPECT_EQ(captured.str(), "traced\n");
}

TEST(LogStyle, StylesAndComposition) {
    // This test has no fixture, so it has to set up the shared styles itself.
    initStatics();
    EXPECT_EQ(LogStyle::WARNING->toLogString({"a", "b"}), "[WARNING] a b");
    // With no items the prefix stands alone, with its trailing space.
    EXPECT_EQ(LogStyle::WARNING->toLogString({}), "[WARNING] ");
    EXPECT_EQ(LogStyle::ERROR->prefix, "[ERROR] ");
    EXPECT_EQ(LogStyle::ERROR->color, "FF8888");
    EXPECT_EQ(LogStyle::WARNING->color, "D9F85C");
    EXPECT_EQ(LogStyle::WARNING->errorSound, "kite/sounds/beep");
    EXPECT_TRUE(LogStyle::ERROR->openConsole);
    EXPECT_FALSE(LogStyle::ERROR->throwException);

    // A style made without arguments must match NORMAL field by field, so a change to one set of
    // defaults has to be made in the other as well.
    LogStyle blank;
    const LogStyle& normal = *LogStyle::NORMAL;
    EXPECT_EQ(blank.prefix, normal.prefix);
    EXPECT_EQ(blank.color, normal.color);
    EXPECT_EQ(blank.size, normal.size);
    EXPECT_EQ(blank.bold, normal.bold);
    EXPECT_EQ(blank.italic, normal.italic);
    EXPECT_EQ(blank.underlined, normal.underlined);
    EXPECT_EQ(blank.errorSound, normal.errorSound);
    EXPECT_EQ(blank.openConsole, normal.openConsole);
    EXPECT_FALSE(blank.callbackFunction);
    EXPECT_FALSE(normal.callbackFunction);
    EXPECT_EQ(blank.throwException, normal.throwException);
}

// Bytes that do not print show as \xNN: control bytes (but the line break
// and tab), DEL, and bytes outside a whole UTF-8 sequence; whole sequences
// stay as they are.
TEST_F(LogFrontEndTest, UnprintableBytesShowEscaped) {
    struct Case {
        std::string in, out;
    };
    // The length 7 is given because a plain literal would end at the zero byte. The literal before
    // "b" is split because b is a hex digit and would be read as part of \x7f. The later cases
    // look like UTF-8 but are not valid: c0 af spells a slash in two bytes where one is enough, ed
    // a0 80 stands for the surrogate U+D800, and f4 90 80 80 for U+110000, just past the last code
    // point. Each of their bytes is escaped separately.
    for (const Case& c : {Case{std::string("tag '\0'", 7), "tag '\\x00'"},
                          Case{"a\x01\x1f\x7f" "b", "a\\x01\\x1f\\x7fb"},
                          Case{"two\nlines\tand a tab", "two\nlines\tand a tab"},
                          Case{"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
                          Case{"cut \xc3", "cut \\xc3"},
                          Case{"lone \x80\xbf", "lone \\x80\\xbf"},
                          Case{"overlong \xc0\xaf \xe0\x80\xaf", "overlong \\xc0\\xaf \\xe0\\x80\\xaf"},
                          Case{"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
                          Case{"past the range \xf4\x90\x80\x80", "past the range \\xf4\\x90\\x80\\x80"}}) {
        EXPECT_EQ(KtStringUtil::printable(c.in), c.out) << c.out;
    }
    std::vector<std::string> seen;
    log.setSink([&](const std::string& message, const LogStyle&) { seen.push_back(message); });
    // The length 15 covers 13 characters up to the opening quote, the zero byte and the closing
    // quote.
    log.advanced(std::string("unknown tag '\0'", 15), LogStyle::WARNING, true);
    ASSERT_EQ(seen.size(), 1u);
    // The escaping has been done before the sink sees the message.
    EXPECT_EQ(seen[0], "[WARNING] unknown tag '\\x00'");
}
