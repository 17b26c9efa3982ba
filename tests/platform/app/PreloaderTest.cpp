/*
 * Checks two ways to preload: a Preloader whose progress the test feeds by hand while it shows a
 * display, and the application's own preloader, driven by the frame loop. In the first, update
 * reaches the display as progress events, start sends it complete, and onComplete runs once the
 * display has been unloaded. In the second, load only asks for the work and the following steps do
 * it. Library paths belong to the whole process, so the fixture resets the statics on both sides
 * of each test.
 */
#include "platform/app/Application.h"
#include "platform/app/Assets.h"
#include "platform/app/Lib.h"
#include "platform/app/PlatformStatics.h"
#include "platform/app/Preloader.h"
#include "platform/app/Window.h"
#include "platform/display/Sprite.h"
#include "platform/errors/Error.h"
#include "platform/events/ProgressEvent.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace platform;

namespace {

class PreloaderTest : public ::testing::Test {
protected:
    // Built before SetUp and destroyed after TearDown, so both resets run while the application is
    // alive.
    Application app;
    void SetUp() override {
        platform::resetStatics();
        WindowAttributes a;
        a.width = 64;
        a.height = 48;
        app.createWindow(a);
    }
    void TearDown() override { platform::resetStatics(); }
};

TEST_F(PreloaderTest, ADisplayThatPreventsCompleteStaysUntilItUnloads) {
    auto screen = std::make_shared<Sprite>();
    std::vector<std::string> log;
    screen->addEventListener("addedToStage", [&](Event&) { log.push_back("added"); });
    screen->addEventListener("progress", [&](Event& e) {
        auto& p = static_cast<ProgressEvent&>(e);
        log.push_back("progress " + std::to_string(int(p.bytesLoaded)) + "/" + std::to_string(int(p.bytesTotal)));
    });
    screen->addEventListener("complete", [&](Event& e) {
        EXPECT_TRUE(e.cancelable());
        e.preventDefault();
        log.push_back("complete");
    });
    // The listeners must be in place by now: the constructor puts the screen on the display list,
    // and a later addedToStage listener would miss "added".
    Preloader pre(screen);
    pre.onComplete.add([&] { log.push_back("done"); });
    EXPECT_EQ(screen->parent(), Lib::current().get());
    pre.update(1, 2);
    pre.update(2, 2);
    pre.start();
    EXPECT_FALSE(pre.complete());
    EXPECT_NE(screen->parent(), nullptr);
    Event unload(Event::UNLOAD);
    screen->dispatchEvent(unload);
    EXPECT_TRUE(pre.complete());
    EXPECT_EQ(screen->parent(), nullptr);
    // A second unload and a second start must both do nothing: the log below still holds one
    // "complete" and one "done".
    screen->dispatchEvent(unload);
    pre.start();
    EXPECT_EQ(log, (std::vector<std::string>{"added", "progress 1/2", "progress 2/2", "complete", "done"}));
}

TEST_F(PreloaderTest, ADisplayThatLetsCompletePassIsUnloadedAtOnce) {
    auto screen = std::make_shared<Sprite>();
    int unloads = 0, done = 0;
    screen->addEventListener("unload", [&](Event& e) {
        EXPECT_FALSE(e.bubbles());
        EXPECT_FALSE(e.cancelable());
        ++unloads;
    });
    Preloader pre(screen);
    pre.onComplete.add([&] {
        EXPECT_EQ(screen->parent(), nullptr);  // off the list before the game starts
        // Counted so that the check above cannot pass merely because the handler did not run.
        ++done;
    });
    pre.start();
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(done, 1);
}

// This screen does not prevent complete, so start alone would finish it. The count of 1 shows that
// the early unload neither ends the load nor leads to a second completion.
TEST_F(PreloaderTest, AnUnloadBeforeStartWaitsForTheLoadToFinish) {
    auto screen = std::make_shared<Sprite>();
    Preloader pre(screen);
    int done = 0;
    pre.onComplete.add([&] { ++done; });
    Event unload(Event::UNLOAD);
    screen->dispatchEvent(unload);
    EXPECT_EQ(done, 0);
    pre.start();
    EXPECT_EQ(done, 1);
}

TEST_F(PreloaderTest, WithoutADisplayStartCompletesAtOnce) {
    Preloader pre;
    int done = 0;
    pre.onComplete.add([&] { ++done; });
    pre.start();
    EXPECT_EQ(done, 1);
}

TEST_F(PreloaderTest, TheApplicationPreloaderLoadsOneLibraryPerFrame) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir / "manifest");
    std::ofstream(dir / "manifest/default.json") << R"({"assets": [{"id": "a", "path": "a.txt", "type": "TEXT"}]})";
    std::ofstream(dir / "manifest/extra.json") << R"({"assets": []})";
    Assets::libraryPaths()["default"] = (dir / "manifest/default.json").string();
    Assets::libraryPaths()["extra"] = (dir / "manifest/extra.json").string();
    AssetPreloader& pre = app.preloader();
    std::vector<std::pair<int, int>> progress;
    int completes = 0;
    pre.onProgress.add([&](int loaded, int total) { progress.emplace_back(loaded, total); });
    pre.onComplete.add([&] {
        // Only the manifest is needed for this: the test writes no a.txt.
        EXPECT_TRUE(Assets::exists("a", AssetType::TEXT));
        ++completes;
    });
    pre.addLibraryName("default");
    pre.addLibraryName("extra");
    pre.load();
    // Asking again while a load is pending must not queue the libraries twice or double the total.
    pre.load();
    EXPECT_TRUE(progress.empty());
    app.step();
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 2}}));
    // One library is left for three frames; the two spare ones show that neither progress nor
    // completion is reported again.
    app.runFrames(3);
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(pre.complete());
    EXPECT_NE(Assets::getLibrary("extra"), nullptr);
}

TEST_F(PreloaderTest, AnEmptyPreloadCompletesOnTheFirstFrame) {
    int completes = 0;
    app.preloader().onComplete.add([&] { ++completes; });
    app.preloader().load();
    app.step();
    EXPECT_EQ(completes, 1);
}

TEST_F(PreloaderTest, AMalformedManifestStopsTheLoopWithAClearError) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir / "manifest");
    // The entry has an id but neither path nor type.
    std::ofstream(dir / "manifest/default.json") << R"({"assets": [{"id": "a"}]})";
    Assets::libraryPaths()["default"] = (dir / "manifest/default.json").string();
    app.preloader().addLibraryName("default");
    app.preloader().load();
    try {
        app.exec();
        // Reached only if exec returns without throwing, which would mean the error was swallowed.
        FAIL() << "the loop ran on";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("Malformed asset manifest"), std::string::npos) << e.what();
    }
}

} // namespace
