/*
 * Tests the command line at two levels. Help, version and faulty options run the real program as a
 * child process and check its exit code, both output streams and that its data folder stayed
 * empty. Options that change the window are tested inside the test process, where the arguments
 * are set first and a GameHarness then boots the game with them.
 */
#include "harness/GameHarness.h"
#include "platform/app/System.h"
#include "platform/app/Window.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::ChildProcess;

// The real program with a command line of its own. No video driver by that
// name exists, so a run that tried to open its window would end in the
// fatal error (255) instead of the codes checked here.
struct ProgramRun {
    // Members are initialised in the order they are declared, and that order is needed: the
    // child's environment takes the path of home, and code waits for program. Destruction runs the
    // other way, so the folder outlasts the child object.
    testing_support::TempDir home;
    ChildProcess program;
    int code;
    explicit ProgramRun(const std::vector<std::string>& args)
        : program(testing_support::gameProgram(), args,
                  {{"SDL_VIDEODRIVER", "no-window-may-open"}, {"XDG_DATA_HOME", home.str()}}),
          code(program.wait()) {}
    // The game never got as far as its save folders.
    bool homeUntouched() const { return std::filesystem::is_empty(home.path()); }
};

TEST(GameCommandLineTest, HelpPrintsTheUsageOnStdoutAndEndsWithZero) {
    ProgramRun run({"--help"});
    EXPECT_EQ(run.code, 0) << run.program.err();
    EXPECT_EQ(run.program.err(), "");
    const std::string& out = run.program.out();
    // rfind with position 0 can match only at the very start, so this checks that the output
    // begins with the usage line.
    EXPECT_EQ(out.rfind("Usage: QuorletBrindory [OPTION]...\n", 0), 0u) << out;
    for (const char* option : {"\n  --width N ", "\n  --height N ", "\n  --vsync, --no-vsync ", "\n  --renderer NAME ",
                               "\n  --version ", "\n  --help "})
        EXPECT_NE(out.find(option), std::string::npos) << option << " in\n" << out;
    EXPECT_TRUE(run.homeUntouched());
}

TEST(GameCommandLineTest, VersionPrintsTheTitleAndVersion) {
    ProgramRun run({"--version"});
    EXPECT_EQ(run.code, 0) << run.program.err();
    EXPECT_EQ(run.program.out(), "Quorlet Brindory 1.1.0\n");
    EXPECT_EQ(run.program.err(), "");
}

// One faulty command line. The problem is just the middle of the message; the test adds the
// program's name before it and the hint to try --help after it.
struct BadLine {
    const char* name;
    std::vector<std::string> args;
    const char* problem;
};

class GameBadCommandLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(GameBadCommandLineTest, SaysWhatIsWrongOnStderrAndEndsWithTwo) {
    ProgramRun run(GetParam().args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.program.out(), "");
    EXPECT_EQ(run.program.err(),
              std::string("QuorletBrindory: ") + GetParam().problem + "\nTry 'QuorletBrindory --help'.\n");
    EXPECT_TRUE(run.homeUntouched());
}

// The joined form --width=abc and the separate form --width abc must give the same message. Zero
// is a number but lies below 320, so it gets that message too. The names become part of the test
// names and have to be unique.
INSTANTIATE_TEST_SUITE_P(
    Options, GameBadCommandLineTest,
    ::testing::Values(BadLine{"UnknownOption", {"--bogus-flag"}, "unrecognized option '--bogus-flag'"},
                      BadLine{"UnknownShortOption", {"-z"}, "unrecognized option '-z'"},
                      BadLine{"MissingValue", {"--width"}, "option '--width' needs a value"},
                      BadLine{"WidthNotANumberJoined", {"--width=abc"}, "--width: 'abc' is not a number from 320 to 7680"},
                      BadLine{"WidthNotANumber", {"--width", "abc"}, "--width: 'abc' is not a number from 320 to 7680"},
                      BadLine{"WidthZero", {"--width", "0"}, "--width: '0' is not a number from 320 to 7680"},
                      BadLine{"UnknownRenderer", {"--renderer", "x"}, "--renderer: 'x' is not opengl or software"}),
    [](const auto& info) { return std::string(info.param.name); });

// The game booted with a command line handed over as main() does: the
// harness's overrides come first, the options adjust them, and the renderer
// reaches the window through its record, ahead of QUORLET_RENDERER.
class GameBootCommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copies the text, as later setenv calls may invalidate the pointer from getenv. An empty
        // optional means the variable was not set, and TearDown then removes it instead of setting
        // it to an empty string.
        if (const char* r = std::getenv("QUORLET_RENDERER")) oldRenderer_ = r;
    }
    void TearDown() override {
        // Arguments and environment belong to the whole process, so they would otherwise carry
        // over into later tests.
        platform::System::setArguments({});
        if (oldRenderer_) ::setenv("QUORLET_RENDERER", oldRenderer_->c_str(), 1);
        else ::unsetenv("QUORLET_RENDERER");
    }
    std::optional<std::string> oldRenderer_;
};

TEST_F(GameBootCommandLineTest, OptionsAdjustWhatTheOverridesGave) {
    platform::System::setArguments({"QuorletBrindory", "--height=480", "--no-vsync"});
    harness::GameHarness::Options options;
    // The overrides ask for 640x400 and the command line for a height of 480, so the window must
    // be 640x480: the width comes from the override, the height from the option.
    options.config["width"] = 640;
    options.config["height"] = 400;
    harness::GameHarness game(options);
    const platform::WindowAttributes& a = game.window().attributes();
    EXPECT_EQ(a.width, 640);
    EXPECT_EQ(a.height, 480);
    EXPECT_FALSE(a.context.vsync);
    EXPECT_EQ(game.window().stage()->stageWidth(), 640);
    EXPECT_EQ(game.window().stage()->stageHeight(), 480);
}

TEST_F(GameBootCommandLineTest, TheRendererOptionWinsOverTheVariable) {
    // Both directions are tried, so a renderer that was fixed or taken from the variable would
    // fail at least one round.
    for (const auto& [variable, option] : {std::pair<const char*, const char*>{"opengl", "software"},
                                           std::pair<const char*, const char*>{"software", "opengl"}}) {
        ::setenv("QUORLET_RENDERER", variable, 1);
        platform::System::setArguments({"QuorletBrindory", "--renderer", option});
        harness::GameHarness game;
        // First the renderer asked for in the window's attributes, then the one the window itself
        // reports.
        EXPECT_EQ(game.window().attributes().context.type, option);
        EXPECT_EQ(game.window().contextType(), option) << "QUORLET_RENDERER=" << variable;
    }
}

} // namespace
