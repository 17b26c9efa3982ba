#include "game/AssetKeys.h"
#include "harness/GameHarness.h"
#include "kite/KtG.h"
#include "kite/input/mouse/KtMouse.h"
#include "platform/util/Json.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/TempDir.h"
#include "support/TimeScale.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// The program copied into a folder of its own (it reads the manifest beside
// itself), with the real assets linked in.
class ProgramFolder {
public:
    ProgramFolder() : dir_(fs::path(QB_BINARY_DIR) / ("failure-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path exe = fs::path(QB_BINARY_DIR) / "bin" / "QuorletBrindory";
        std::error_code linked;
        fs::create_hard_link(exe, dir_ / "QuorletBrindory", linked);
        if (linked) fs::copy_file(exe, dir_ / "QuorletBrindory");
        fs::create_directory_symlink(fs::path(QB_SOURCE_DIR) / "assets", dir_ / "assets");
    }
    ~ProgramFolder() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    const fs::path& dir() const { return dir_; }

    // Runs the program, which is to end by itself, for at most the generous
    // time (scaled): its stderr and exit code.
    int run(std::string& err) const {
        const auto limit = std::chrono::ceil<std::chrono::seconds>(
            testing_support::scaled(std::chrono::milliseconds(testing_support::kGenerousMs)));
        // A save folder of its own: one game per folder, and these may run at once.
        const std::string command = "cd '" + dir_.string() + "' && XDG_DATA_HOME='" + home_.str() + "' timeout " +
                                    std::to_string(limit.count()) + " ./QuorletBrindory 2>&1 >/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return -1;
        std::array<char, 512> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe)) err += buffer.data();
        const int status = ::pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    fs::path dir_;
    testing_support::TempDir home_;
};

// The program as a player ends it: the window's close (SDL's quit, as a
// SIGTERM gives it) ends the loop with code 0, after the hub has loaded the
// saves from the per-user folder.
TEST(GameProcessTest, QuitEndsTheGameWithCodeZero) {
    ProgramFolder program;
    fs::create_directory_symlink(fs::path(QB_SOURCE_DIR) / "assets" / "manifest", program.dir() / "manifest");
    testing_support::TempDir home;
    const std::string command = "cd '" + program.dir().string() + "' && XDG_DATA_HOME='" + home.str() +
                                "' exec ./QuorletBrindory >/dev/null 2>&1";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Past the loading screen and into the hub, which reads the saves' folder.
    const fs::path quorlets = home / "Velmora" / "QuorletBrindory" / "quorlets";
    testing_support::waitUntil([&] { return fs::is_directory(quorlets); },
                               std::chrono::milliseconds(testing_support::kGenerousMs), std::chrono::milliseconds(100));
    // A moment in the hub, so that the quit comes in play rather than in its
    // start; the end is the same either way.
    testing_support::sleepScaled(std::chrono::milliseconds(300));
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::is_directory(quorlets));
}

TEST(GameFailureTest, AFatalErrorPrintsItAndExitsWith255) {
    ProgramFolder program;
    writeFile(program.dir() / "manifest" / "default.json", "{ this is no manifest");
    std::string err;
    EXPECT_EQ(program.run(err), 255);
    EXPECT_EQ(err.rfind("Error: ", 0), 0u) << err;
    EXPECT_NE(err.find("manifest"), std::string::npos) << err;
}

// Started where there is no display at all, the video system would fall
// back on a driver that shows nothing: the game must say so and end, not run
// on unseen.
TEST(GameFailureTest, WithoutADisplayItSaysSoAndEndsWith255) {
    testing_support::TempDir home;
    testing_support::ChildProcess program(testing_support::gameProgram(), {},
                                          {{"DISPLAY", std::nullopt},
                                           {"WAYLAND_DISPLAY", std::nullopt},
                                           {"SDL_VIDEODRIVER", std::nullopt},
                                           {"SDL_AUDIODRIVER", "dummy"},
                                           {"QUORLET_NO_MESSAGE_BOX", "1"},
                                           {"XDG_DATA_HOME", home.str()}});
    EXPECT_EQ(program.wait(testing_support::kGenerousMs), 255) << program.err();
    EXPECT_NE(program.err().find("Error: There is no display to open the window on."), std::string::npos)
        << program.err();
    EXPECT_NE(program.err().find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << program.err();
}

TEST(GameFailureTest, AMissingManifestIsAFatalErrorToo) {
    ProgramFolder program;
    std::string err;
    EXPECT_EQ(program.run(err), 255);
    EXPECT_NE(err.find("Error: "), std::string::npos) << err;
}

// A manifest whose pointer image is missing: a line in the game's log, and the game
// runs on with the engine's drawn cursor.
TEST(GameFailureTest, AMissingAssetIsALogLineNotACrash) {
    testing_support::TempDir root;
    fs::create_directory_symlink(fs::path(QB_SOURCE_DIR) / "assets", root / "assets");
    platform::Json::Value manifest =
        platform::Json::parse(testing_support::fileText(fs::path(QB_SOURCE_DIR) / "assets/manifest/default.json"));
    for (auto& asset : manifest["assets"])
        if (asset["id"] == game::AssetKeys::CURSOR_POINTER) asset["path"] = "assets/images/no-such-pointer.png";
    writeFile(root / "manifest" / "default.json", manifest.dump());

    harness::GameHarness::Options options;
    options.config["rootPath"] = root.str();
    harness::GameHarness game(options);
    ASSERT_TRUE(game.runUntilStarted());
    game.step(30);
    EXPECT_TRUE(kite::KtG::get_mouse()->cursor());
    const auto& lines = game.logLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("assets/images/pointer.png") != std::string::npos;
    })) << ::testing::PrintToString(lines);
}

} // namespace
