/*
 * Checks how a command line becomes either changes to a WindowAttributes record or an exit code
 * with text for stdout or stderr. The first tests call CommandLine::apply directly and compare its
 * result and the record. The later ones go through System, which holds the process's arguments
 * between setArguments and parseArguments and ends the process itself when an exit code comes
 * back. Those run the ending in a child process, so the test runner survives it. The last test
 * covers System's table of named entry points.
 */
#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"
#include "platform/app/System.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace platform;

namespace {

// The first string is the name in the usage line and before each problem, the second is the title
// in the help and version texts, and the third is the version.
const CommandLine::Program kProgram{"QuorletBrindory", "Quorlet Brindory", "1.1.0"};

// Puts a program name in front, because apply takes the whole argument list and reads options from
// the second entry on. The "./" also shows that messages take their name from kProgram: they start
// with "QuorletBrindory: ", without the "./".
std::vector<std::string> argv(std::initializer_list<const char*> args) {
    std::vector<std::string> out{"./QuorletBrindory"};
    out.insert(out.end(), args.begin(), args.end());
    return out;
}

// getline drops each line break and gives no extra entry for a final one, so "a\nb\n" becomes two
// strings and an empty text becomes none. Callers must check the size before indexing.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// ---- Good command lines ----

struct GoodCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // only letters, digits and underscores.
    const char* name;
    std::vector<std::string> args;
    int width, height;
    bool vsync;
    const char* renderer;  // null: left to the platform
};

class CommandLineGoodTest : public ::testing::TestWithParam<GoodCase> {};

TEST_P(CommandLineGoodTest, AdjustsTheWindowRecord) {
    const GoodCase& c = GetParam();
    WindowAttributes a;
    const CommandLine::Result result = CommandLine::apply(c.args, a, kProgram);
    // No exit code means the program should go on and start; both texts must then be empty.
    EXPECT_FALSE(result.exitCode);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(a.width, c.width);
    EXPECT_EQ(a.height, c.height);
    EXPECT_EQ(a.context.vsync, c.vsync);
    // A null here means the type must still be unset, so it is tested for presence instead of
    // being compared with a string.
    if (c.renderer) {
        EXPECT_EQ(a.context.type, c.renderer);
    } else {
        EXPECT_FALSE(a.context.type);
    }
}

// The expected 1280, 720 and true are the record's own defaults wherever a case names no such
// option. LastWidthWins reads 800, then 1024 from the joined form, and keeps height 720. The
// smallest and largest sizes, 320x240 and 7680x4320, are themselves allowed, and the bad cases
// further down sit one step outside these limits.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineGoodTest,
    ::testing::Values(GoodCase{"Nothing", argv({}), 1280, 720, true, nullptr},
                      GoodCase{"ProgramOnly", {"QuorletBrindory"}, 1280, 720, true, nullptr},
                      GoodCase{"SizeSeparate", argv({"--width", "1600", "--height", "900"}), 1600, 900, true, nullptr},
                      GoodCase{"SizeJoined", argv({"--width=1600", "--height=900"}), 1600, 900, true, nullptr},
                      GoodCase{"SmallestSize", argv({"--width", "320", "--height", "240"}), 320, 240, true, nullptr},
                      GoodCase{"LargestSize", argv({"--width", "7680", "--height", "4320"}), 7680, 4320, true, nullptr},
                      GoodCase{"LastWidthWins", argv({"--width", "800", "--width=1024"}), 1024, 720, true, nullptr},
                      GoodCase{"NoVsync", argv({"--no-vsync"}), 1280, 720, false, nullptr},
                      GoodCase{"LastVsyncWins", argv({"--no-vsync", "--vsync"}), 1280, 720, true, nullptr},
                      GoodCase{"SoftwareSeparate", argv({"--renderer", "software"}), 1280, 720, true, "software"},
                      GoodCase{"OpenGLJoined", argv({"--renderer=opengl"}), 1280, 720, true, "opengl"},
                      GoodCase{"Everything",
                               argv({"--renderer", "software", "--no-vsync", "--height=1000", "--width", "1500"}),
                               1500, 1000, false, "software"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the program was given first (its own record with the overrides) stays
// where the command line says nothing.
TEST(CommandLineTest, AdjustsOnlyWhatItNames) {
    // All three values set here differ from the defaults, so a call that reset the record before
    // reading options would show up.
    WindowAttributes a;
    a.width = 640;
    a.context.vsync = false;
    a.context.type = "software";
    EXPECT_FALSE(CommandLine::apply(argv({"--height", "480"}), a, kProgram).exitCode);
    EXPECT_EQ(a.width, 640);
    EXPECT_EQ(a.height, 480);
    EXPECT_FALSE(a.context.vsync);
    EXPECT_EQ(a.context.type, "software");
    // The same record goes through a second call, so changes add up: vsync goes from false to true
    // and the type from software to opengl.
    EXPECT_FALSE(CommandLine::apply(argv({"--renderer", "opengl", "--vsync"}), a, kProgram).exitCode);
    EXPECT_EQ(a.context.type, "opengl");
    EXPECT_TRUE(a.context.vsync);
}

// ---- Bad command lines: one line on what is wrong, then where to look ----

struct BadCase {
    const char* name;
    std::vector<std::string> args;
    // Only the middle of the message; the test adds the program's name in front and the "Try" line
    // after it.
    const char* problem;
};

class CommandLineBadTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(CommandLineBadTest, SaysWhatIsWrongAndEndsWithTwo) {
    const BadCase& c = GetParam();
    WindowAttributes a;
    const CommandLine::Result result = CommandLine::apply(c.args, a, kProgram);
    // Stops the test when there is no code, since the next line dereferences it.
    ASSERT_TRUE(result.exitCode);
    EXPECT_EQ(*result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, std::string("QuorletBrindory: ") + c.problem + "\nTry 'QuorletBrindory --help'.\n");
    // Nothing of a bad line is used, not even its good part.
    EXPECT_EQ(a.width, 1280);
    // These are the defaults of a fresh record. For UnknownAfterGoodOnes, the 800 read before
    // '--fullscreen' must not have reached it, so options have to be gathered first and written
    // only once the whole line is accepted.
    EXPECT_EQ(a.height, 720);
    EXPECT_TRUE(a.context.vsync);
    EXPECT_FALSE(a.context.type);
}

// 319 and 7681 lie just outside the width limits, as 4321 does for the height. "-5" after --width
// is taken as its value and not as an option, so it gets the range message. An empty joined value
// counts as a missing one, and a number of twenty digits, too large for 64 bits, gets the same
// message as any other bad number. Names must be complete and are not matched by their beginning:
// '--wid' is unknown.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineBadTest,
    ::testing::Values(
        BadCase{"UnknownLongOption", argv({"--bogus-flag"}), "unrecognized option '--bogus-flag'"},
        BadCase{"UnknownShortOption", argv({"-z"}), "unrecognized option '-z'"},
        BadCase{"UnknownAfterGoodOnes", argv({"--width", "800", "--fullscreen"}), "unrecognized option '--fullscreen'"},
        BadCase{"ShortenedName", argv({"--wid", "800"}), "unrecognized option '--wid'"},
        BadCase{"StrayArgument", argv({"save.png"}), "unexpected argument 'save.png'"},
        BadCase{"WidthWithoutValue", argv({"--width"}), "option '--width' needs a value"},
        BadCase{"WidthWithEmptyValue", argv({"--width="}), "option '--width' needs a value"},
        BadCase{"RendererWithoutValue", argv({"--renderer"}), "option '--renderer' needs a value"},
        BadCase{"WidthNotANumber", argv({"--width", "abc"}), "--width: 'abc' is not a number from 320 to 7680"},
        BadCase{"WidthJoinedNotANumber", argv({"--width=abc"}), "--width: 'abc' is not a number from 320 to 7680"},
        BadCase{"WidthZero", argv({"--width", "0"}), "--width: '0' is not a number from 320 to 7680"},
        BadCase{"WidthNegative", argv({"--width", "-5"}), "--width: '-5' is not a number from 320 to 7680"},
        BadCase{"WidthBelowRange", argv({"--width", "319"}), "--width: '319' is not a number from 320 to 7680"},
        BadCase{"WidthAboveRange", argv({"--width", "7681"}), "--width: '7681' is not a number from 320 to 7680"},
        BadCase{"WidthOverflow", argv({"--width", "99999999999999999999"}),
                "--width: '99999999999999999999' is not a number from 320 to 7680"},
        BadCase{"WidthHex", argv({"--width", "0x400"}), "--width: '0x400' is not a number from 320 to 7680"},
        BadCase{"WidthFraction", argv({"--width", "800.5"}), "--width: '800.5' is not a number from 320 to 7680"},
        BadCase{"HeightAboveRange", argv({"--height=4321"}), "--height: '4321' is not a number from 240 to 4320"},
        BadCase{"UnknownRenderer", argv({"--renderer", "x"}), "--renderer: 'x' is not opengl or software"},
        BadCase{"RendererCase", argv({"--renderer=OpenGL"}), "--renderer: 'OpenGL' is not opengl or software"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- --help and --version ----

TEST(CommandLineTest, HelpGivesEveryOptionOnOneLineAndEndsWithZero) {
    WindowAttributes a;
    a.width = 640;  // as an override gave it: the help tells what the program will use
    const CommandLine::Result result = CommandLine::apply(argv({"--help"}), a, kProgram);
    ASSERT_TRUE(result.exitCode);
    EXPECT_EQ(*result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    const std::vector<std::string> text = lines(result.out);
    // The lines read by fixed index below must exist before they are touched.
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text[0], "Usage: QuorletBrindory [OPTION]...");
    EXPECT_EQ(text[1], "Starts Quorlet Brindory in a window of its own.");
    const std::vector<std::string> options{"--width N", "--height N", "--vsync, --no-vsync", "--renderer NAME",
                                           "--version", "--help"};
    // Three lines come before the options, so six options make exactly nine lines. This also keeps
    // text[3 + i] in range in the loop.
    ASSERT_EQ(text.size(), 3 + options.size()) << result.out;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const std::string& line = text[3 + i];
        // rfind with start 0 can match only at the beginning, which makes it a "starts with" test.
        // The space at the end stops a longer name from passing as this one.
        EXPECT_EQ(line.rfind("  " + options[i] + " ", 0), 0u) << line;
        // A description follows the name on the same line.
        EXPECT_GT(line.find_first_not_of(' ', 2 + options[i].size()), 2 + options[i].size()) << line;
    }
    // The default shown is the record's current width, 640, and not the built-in 1280. The height
    // was left alone, so its line shows 720.
    EXPECT_NE(text[3].find("320 to 7680 (default 640)"), std::string::npos) << text[3];
    EXPECT_NE(text[4].find("240 to 4320 (default 720)"), std::string::npos) << text[4];
    EXPECT_NE(text[6].find("QUORLET_RENDERER"), std::string::npos) << text[6];
    EXPECT_EQ(a.width, 640);
}

// Help is asked for whatever else is there, short of a bad value.
TEST(CommandLineTest, HelpWinsOverOtherOptionsAndUnknownOnes) {
    // The first list has a good option before --help, the second an unknown one after it. Neither
    // may change the outcome: the unknown option is not reported.
    for (const auto& args : {argv({"--width", "800", "--help"}), argv({"--help", "--bogus-flag"})}) {
        WindowAttributes a;
        const CommandLine::Result result = CommandLine::apply(args, a, kProgram);
        ASSERT_TRUE(result.exitCode);
        EXPECT_EQ(*result.exitCode, 0);
        // An empty text would give no lines, and the [0] below would then read past the end.
        ASSERT_FALSE(result.out.empty());
        EXPECT_EQ(lines(result.out)[0], "Usage: QuorletBrindory [OPTION]...");
        EXPECT_EQ(result.err, "");
        // In the first list, the 800 was read before --help and still must not be written to the
        // record.
        EXPECT_EQ(a.width, 1280);
    }
}

TEST(CommandLineTest, VersionPrintsTheTitleAndVersion) {
    WindowAttributes a;
    const CommandLine::Result result = CommandLine::apply(argv({"--version"}), a, kProgram);
    ASSERT_TRUE(result.exitCode);
    EXPECT_EQ(*result.exitCode, 0);
    // One line with the title, not the file name, followed by the version.
    EXPECT_EQ(result.out, "Quorlet Brindory 1.1.0\n");
    EXPECT_EQ(result.err, "");
}

// ---- System: the process's arguments and its entry points ----

class SystemArgumentsTest : public ::testing::Test {
protected:
    // System keeps the arguments for the whole process, so they would otherwise still be there for
    // the next test that parses them.
    void TearDown() override { System::setArguments({}); }
};

TEST_F(SystemArgumentsTest, ParseArgumentsReadsWhatMainHandedOver) {
    WindowAttributes a;
    System::parseArguments(a);  // nothing handed over: a test runner's own argv is never read
    EXPECT_EQ(a.width, 1280);
    const char* args[] = {"./QuorletBrindory", "--width", "800", "--no-vsync"};
    // The count includes the program's name, as in main, and the name stays first in the stored
    // list.
    System::setArguments(4, args);
    EXPECT_EQ(System::arguments(), (std::vector<std::string>{"./QuorletBrindory", "--width", "800", "--no-vsync"}));
    System::parseArguments(a);
    EXPECT_EQ(a.width, 800);
    EXPECT_FALSE(a.context.vsync);
}

// The process ends there, before any window, with the two lines on stderr
// named after the application's "file".
TEST_F(SystemArgumentsTest, ABadCommandLineEndsTheProcessWithTwo) {
    // In this style the child starts the test program afresh and runs this test up to the
    // EXPECT_EXIT, instead of going on from a plain fork, which is risky once other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The arguments are set inside the child, so the parent's stay untouched. The Application is
    // needed because its "file" entry gives the name in the message. With ^ and $ around the
    // pattern, nothing else may appear on stderr.
    EXPECT_EXIT(
        {
            Application app;
            app.meta()["file"] = "QuorletBrindory";
            System::setArguments({"QuorletBrindory", "--width", "abc"});
            WindowAttributes a;
            System::parseArguments(a);
        },
        ::testing::ExitedWithCode(2),
        "^QuorletBrindory: --width: 'abc' is not a number from 320 to 7680\nTry 'QuorletBrindory --help'.\n$");
}

TEST_F(SystemArgumentsTest, HelpEndsTheProcessWithZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern matches only an empty stderr, so the help text must not be written there.
    EXPECT_EXIT(
        {
            Application app;
            app.meta()["file"] = "QuorletBrindory";
            System::setArguments({"QuorletBrindory", "--help"});
            WindowAttributes a;
            System::parseArguments(a);
        },
        ::testing::ExitedWithCode(0), "^$");
}

// An unknown name gives an empty entry instead of throwing, and names are case-sensitive: "Probe"
// is found but "probe" is not.
TEST(SystemEntryPointTest, EntryPointsAreKeptByName) {
    EXPECT_FALSE(System::entryPoint("NoSuchProgram"));
    std::vector<std::string> calls;
    // Each entry appends its own mark and, for Probe, the config it was given, so a single
    // comparison at the end checks which entries ran, in what order and with what.
    System::registerEntryPoint("Probe", [&](const Json::Value& config) { calls.push_back("first " + config.dump()); });
    System::registerEntryPoint("Other", [&](const Json::Value&) { calls.push_back("other"); });
    ASSERT_TRUE(System::entryPoint("Probe"));
    System::entryPoint("Probe")(Json::Value{{"width", 640}});
    // A name registered again takes the new entry.
    System::registerEntryPoint("Probe", [&](const Json::Value& config) { calls.push_back("second " + config.dump()); });
    // A null pointer turns into a JSON null, which dumps as "null"; hence "second null" in the
    // expected list.
    System::entryPoint("Probe")(nullptr);
    System::entryPoint("Other")(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"first {\"width\":640}", "second null", "other"}));
    EXPECT_FALSE(System::entryPoint("probe"));
}

} // namespace
