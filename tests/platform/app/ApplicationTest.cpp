#include "platform/app/Application.h"
#include "platform/app/Lib.h"
#include "platform/app/MainThread.h"
#include "platform/app/System.h"
#include "platform/app/Window.h"
#include "platform/errors/Error.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

bool openGLWindows() {
    const char* r = std::getenv("QUORLET_RENDERER");
    return !(r && std::string(r) == "software");
}

TEST(ApplicationTest, CurrentIsTheFirstApplicationWhileItLives) {
    EXPECT_EQ(Application::current(), nullptr);
    {
        Application app;
        EXPECT_EQ(Application::current(), &app);
        EXPECT_EQ(app.window(), nullptr);
    }
    EXPECT_EQ(Application::current(), nullptr);
}

TEST(ApplicationTest, ExitRunsTheListenersOnceAndExecReturnsTheCode) {
    Application app;
    std::vector<int> codes;
    app.onExit.add([&](int code) { codes.push_back(code); });
    app.onExit.add([&](int) { System::exit(9); });  // a second exit from a listener changes nothing
    MainThread::post([] { System::exit(3); });
    EXPECT_EQ(app.exec(), 3);
    app.exit(4);
    EXPECT_EQ(codes, std::vector<int>{3});
    EXPECT_EQ(app.exitCode(), 3);
}

// Inside the loop System::exit only ends the loop (its owner ends the
// process); outside it, it ends the process with the code, after the exit
// listeners.
TEST(ApplicationTest, SystemExitOutsideTheLoopEndsTheProcessWithTheCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(System::exit(2), ::testing::ExitedWithCode(2), "");
    EXPECT_EXIT(
        {
            Application app;
            app.onExit.add([](int code) { std::fprintf(stderr, "listener %d\n", code); });
            MainThread::post([] { System::exit(3); });
            const int code = app.exec();
            std::fprintf(stderr, "loop returned %d\n", code);
            System::exit(code + 4);
        },
        ::testing::ExitedWithCode(7), "^listener 3\nloop returned 3\n$");
}

TEST(ApplicationTest, MetaKeepsItsOrder) {
    Application app;
    for (const char* k : {"build", "company", "file", "name", "packageName", "version"}) app.meta()[k] = k;
    ASSERT_EQ(app.meta().size(), 6u);
    EXPECT_EQ(app.meta().entries()[4].first, "packageName");
}

TEST(SystemTest, ApplicationDirectoryIsTheProgramsFolder) {
    std::string dir = System::applicationDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(dir + "platform_tests"));
    EXPECT_TRUE(std::filesystem::exists(dir + "manifest/default.json"));
}

TEST(SystemTest, StorageDirectoryComesFromTheMetadataUnderXdgDataHomeAndStaysFixed) {
    const char* home = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(home, nullptr) << "the test environment sets XDG_DATA_HOME";
    Application app;
    app.meta()["company"] = "Velmora";
    app.meta()["file"] = "QuorletBrindory";
    std::string dir = System::applicationStorageDirectory();
    EXPECT_EQ(dir, std::string(home) + "/Velmora/QuorletBrindory/");
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    app.meta()["file"] = "Other";
    EXPECT_EQ(System::applicationStorageDirectory(), dir);
}

// A folder that cannot be had is an error out of the call, and is kept
// nowhere: the next call, with a folder to be had, makes that one. In a
// process of its own, as the folder once had stays for the process.
TEST(SystemTest, StorageDirectoryThatCannotBeHadThrowsAndTheNextCallTriesAgain) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* home = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(home, nullptr) << "the test environment sets XDG_DATA_HOME";
    const std::string xdg = home;
    EXPECT_EXIT(
        {
            ::unsetenv("XDG_DATA_HOME");
            ::unsetenv("HOME");
            Application app;
            app.meta()["company"] = "Velmora";
            app.meta()["file"] = "TriedAgain";
            try {
                std::fprintf(stderr, "first: %s\n", System::applicationStorageDirectory().c_str());
            } catch (const Error& e) {
                std::fprintf(stderr, "first threw: %s\n", e.what());
            }
            ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
            std::fprintf(stderr, "then: %s\n", System::applicationStorageDirectory().c_str());
            std::exit(std::filesystem::is_directory(xdg + "/Velmora/TriedAgain/") ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "^first threw: There is no folder for the game's saves[^\n]*\nthen: [^\n]*/Velmora/TriedAgain/\n$");
}

TEST(SystemTest, StorageDirectoryOverrideMovesTheFolderUntilCleared) {
    std::string normal = System::applicationStorageDirectory();
    System::setStorageDirectoryOverride("/tmp/somewhere");
    EXPECT_EQ(System::applicationStorageDirectory(), "/tmp/somewhere/");
    System::setStorageDirectoryOverride("/tmp/else/");
    EXPECT_EQ(System::applicationStorageDirectory(), "/tmp/else/");
    System::setStorageDirectoryOverride(std::nullopt);
    EXPECT_EQ(System::applicationStorageDirectory(), normal);
}

TEST(SystemTest, StorageDirectoryForAnyNamesEndsWithASlash) {
    std::string dir = System::storageDirectoryFor("MyCompany", "MyApplication");
    EXPECT_EQ(dir.substr(dir.size() - std::string("MyCompany/MyApplication/").size()), "MyCompany/MyApplication/");
}

TEST(LibTest, TimerReadsTheInjectedClock) {
    auto clock = std::make_shared<SteppedClock>(123456789);
    Lib::setClock(clock);
    EXPECT_EQ(Lib::getTimer(), 0);
    clock->advanceMillis(16.7);
    EXPECT_EQ(Lib::getTimer(), 16);
    clock->advanceMillis(1000);
    EXPECT_EQ(Lib::getTimer64(), 1016);
    // Past 2^31 ms the int timer wraps like a 32-bit counter; the 64-bit one goes on.
    clock->advanceNanos((std::int64_t(1) << 31) * 1000000);
    EXPECT_EQ(Lib::getTimer64(), 1016 + (std::int64_t(1) << 31));
    EXPECT_EQ(Lib::getTimer(), static_cast<int>(1016 - (std::int64_t(1) << 31)));
    Lib::setClock(nullptr);
    EXPECT_GE(Lib::getTimer(), 0);
    EXPECT_LT(Lib::getTimer(), 1000);
}

TEST(LibTest, ASteppedClockRunsFramesWithoutWaiting) {
    auto clock = std::make_shared<SteppedClock>();
    Lib::setClock(clock);
    Application app;
    WindowAttributes a;
    a.width = 64;
    a.height = 48;
    app.createWindow(a);
    int frames = 0;
    app.window()->stage()->addEventListener("enterFrame", [&](Event&) {
        clock->advanceMillis(25);
        if (++frames == 80) System::exit(0);
    });
    EXPECT_EQ(app.exec(), 0);
    EXPECT_EQ(frames, 80);
    EXPECT_EQ(Lib::getTimer(), 2000);
    Lib::setClock(nullptr);
}

TEST(WindowTest, SoftwareContextMakesAWindowWithoutOpenGL) {
    Application app;
    WindowAttributes a;
    a.width = 64;
    a.height = 48;
    a.context.type = "software";
    Window& w = app.createWindow(a);
    EXPECT_EQ(w.contextType(), "software");
    EXPECT_EQ(w.stage()->window().context().type, "software");
    EXPECT_EQ(SDL_GetWindowFlags(w.sdlWindow()) & SDL_WINDOW_OPENGL, 0u);
    EXPECT_EQ(app.runFrames(2), 2);
}

TEST(WindowTest, OpenGLContextIsTheDefault) {
    if (!openGLWindows()) GTEST_SKIP();
    Application app;
    WindowAttributes a;
    a.width = 64;
    a.height = 48;
    Window& w = app.createWindow(a);
    EXPECT_EQ(w.contextType(), "opengl");
    EXPECT_NE(SDL_GetWindowFlags(w.sdlWindow()) & SDL_WINDOW_OPENGL, 0u);
    EXPECT_EQ(&app.createWindow(a), &w);
}

} // namespace

namespace {

TEST(WindowTest, TheSoftwareFrameReachesTheWindowSurface) {
    Application app;
    WindowAttributes a;
    a.width = 32;
    a.height = 24;
    a.context.type = "software";
    a.context.background = 0x3366CC;
    Window& w = app.createWindow(a);
    app.step();
    SDL_Surface* s = SDL_GetWindowSurface(w.sdlWindow());
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(SDL_LockSurface(s), 0);
    Uint32 raw = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + 5 * s->pitch + 7 * 4);
    SDL_UnlockSurface(s);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(raw, s->format, &r, &g, &b);
    EXPECT_EQ((r << 16) | (g << 8) | b, 0x3366CC);
}

TEST(WindowTest, AWindowMadeFullScreenReportsItOnTheStage) {
    Application app;
    WindowAttributes a;
    a.width = 64;
    a.height = 48;
    a.fullscreen = true;
    Window& w = app.createWindow(a);
    EXPECT_TRUE(w.isFullscreen());
    EXPECT_EQ(w.stage()->displayState(), StageDisplayState::FULL_SCREEN_INTERACTIVE);
    w.stage()->setDisplayState(StageDisplayState::NORMAL);
    EXPECT_FALSE(w.isFullscreen());
}

TEST(WindowTest, LibCurrentIsTheRootOnTheStageWhileTheWindowLives) {
    EXPECT_EQ(Lib::current(), nullptr);
    EXPECT_EQ(Lib::stage(), nullptr);
    {
        Application app;
        WindowAttributes a;
        a.width = 16;
        a.height = 16;
        Window& w = app.createWindow(a);
        ASSERT_NE(Lib::current(), nullptr);
        EXPECT_EQ(Lib::current()->stage(), w.stage().get());
        EXPECT_EQ(Lib::stage(), w.stage().get());
        EXPECT_EQ(w.stage()->getChildAt(0), Lib::current());
    }
    EXPECT_EQ(Lib::current(), nullptr);
    EXPECT_EQ(Lib::stage(), nullptr);
    // A root of a test's own that is on no stage has none.
    Lib::setCurrent(std::make_shared<MovieClip>());
    EXPECT_EQ(Lib::stage(), nullptr);
    Lib::setCurrent(nullptr);
}

} // namespace

namespace {

struct FrameSeen {
    std::uint64_t presented;
    bool pending;
    bool operator==(const FrameSeen&) const = default;
};

// A small GL window whose every "enterFrame" records what has been shown,
// then runs the test's own step.
struct FrameWatch {
    Application app;
    Window* window = nullptr;
    std::vector<FrameSeen> seen;

    explicit FrameWatch(int frameRate, std::function<void()> each = {}) {
        WindowAttributes a;
        a.width = 64;
        a.height = 48;
        a.frameRate = frameRate;
        window = &app.createWindow(a);
        window->stage()->addEventListener("enterFrame", [this, each](Event&) {
            seen.push_back({window->presentedFrames(), window->framePending()});
            if (each) each();
        });
    }
};

// The driver draws a frame while the next "enterFrame" runs; the frame is
// shown after it, and runFrames shows its last one before returning.
TEST(WindowTest, AStepShowsTheFrameOfTheStepBeforeAndRunFramesItsLast) {
    if (!openGLWindows()) GTEST_SKIP();
    FrameWatch watch(60);
    EXPECT_EQ(watch.app.runFrames(3), 3);
    EXPECT_EQ(watch.seen, (std::vector<FrameSeen>{{0, false}, {0, true}, {1, true}}));
    EXPECT_EQ(watch.window->presentedFrames(), 3u);
    EXPECT_FALSE(watch.window->framePending());
}

// With time to spare before the next frame, the loop shows the frame before
// it waits; a frame that ran late is shown after the next "enterFrame".
TEST(WindowTest, ThePacedLoopShowsAFrameBeforeItsWaitAndALateOneAfterTheNextEnterFrame) {
    if (!openGLWindows()) GTEST_SKIP();
    std::size_t frames = 0;
    FrameWatch watch(10, [&] {
        ++frames;
        // Late on purpose, past the 100 ms of a frame at 10 per second: a
        // pace, not a deadline, so it does not scale.
        if (frames == 3) std::this_thread::sleep_for(std::chrono::milliseconds(150));
        if (frames == 6) System::exit(0);
    });
    const std::vector<FrameSeen>& seen = watch.seen;
    EXPECT_EQ(watch.app.exec(), 0);
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_TRUE(seen[3].pending) << "the late third frame waits for the fourth enterFrame";
    // A busy machine can make a quick frame late too, so only one of them
    // has to be shown before its wait.
    EXPECT_TRUE(!seen[1].pending || !seen[2].pending || !seen[4].pending || !seen[5].pending);
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(seen[i].presented + (seen[i].pending ? 1 : 0), i) << "frame " << i;
}

} // namespace
