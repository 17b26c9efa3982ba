#include "platform/app/PlatformStatics.h"

#include "platform/app/Assets.h"
#include "platform/app/Clock.h"
#include "platform/app/Lib.h"
#include "platform/app/StorageTrouble.h"
#include "platform/app/System.h"
#include "platform/text/Font.h"
#include "platform/ui/Mouse.h"
#include "platform/util/FileSystem.h"
#include "platform/util/Log.h"
#include "support/StorageSandbox.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace platform;

namespace {

const std::string kFontDir = std::string(QB_SOURCE_DIR) + "/assets/fonts/";

// What tests and runs leave behind, set by hand: the one place that touches
// them all, to prove the reset puts each back.
void dirtyEveryStatic() {
    Assets::libraryPaths()["default"] = "/nowhere/manifest/default.json";
    Assets::cache().enabled = false;
    Font::registerFont(kFontDir + "ComicNeue-Regular.otf", "hand");
    Font::setDefaultFontPath("/nowhere/font.ttf");
    setLogSink([](const std::string&) {});
    StorageTrouble::note("Could not write /nowhere/game.json");
    StorageTrouble::guard([] { return std::optional<std::string>("moved"); });
    FileSystem::forceLinkRename = true;
    FileSystem::linkRenameHook = [](const std::string&) {};
    auto clock = std::make_shared<SteppedClock>(5'000'000'000);
    Lib::setClock(clock);
    Mouse::hide();
}

} // namespace

TEST(PlatformStaticsTest, TheResetPutsBackWhatAFreshProcessHas) {
    dirtyEveryStatic();
    platform::resetStatics();
    EXPECT_TRUE(Assets::libraryPaths().empty());
    EXPECT_TRUE(Assets::cache().enabled);
    EXPECT_EQ(Font::findByAssetId("hand"), nullptr);
    // The face beside the program again, which the build puts there.
    EXPECT_NE(Font::defaultFont(), nullptr);
    EXPECT_FALSE(setLogSink(nullptr));
    EXPECT_FALSE(StorageTrouble::first());
    EXPECT_EQ(StorageTrouble::count(), 0);
    EXPECT_FALSE(StorageTrouble::keepingNothing()) << "the guard of the run before is gone";
    EXPECT_FALSE(StorageTrouble::stopped());
    EXPECT_FALSE(FileSystem::forceLinkRename);
    EXPECT_FALSE(FileSystem::linkRenameHook);
    EXPECT_TRUE(Lib::clock()->isRealTime());
    EXPECT_TRUE(Mouse::isVisible());
}

// The process's input stays: the command line main handed over, which a
// boot parses after the harness's reset, and a fixture's storage folder,
// made before its set-up resets the statics.
TEST(PlatformStaticsTest, TheCommandLineAndASandboxsStorageFolderOutliveTheReset) {
    testing_support::StorageSandbox storage;
    System::setArguments({"QuorletBrindory", "--width=800"});
    platform::resetStatics();
    EXPECT_EQ(System::arguments(), (std::vector<std::string>{"QuorletBrindory", "--width=800"}));
    EXPECT_EQ(System::storageDirectoryOverride(), storage.path());
    System::setArguments({});
}
