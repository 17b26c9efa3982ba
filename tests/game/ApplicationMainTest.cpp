/*
 * Checks what the program sets up before and around its run: the application record, the window
 * attributes with and without overrides, the asset root and fonts, and where log lines go. The
 * first groups call one static function of the startup code and read back the values it returns or
 * leaves in static fields. The last two tests go through the full order of initStatics, boot and
 * shutdown, and log in between or afterwards. As nearly all of this state is static, the fixtures
 * reset it around each test, so no test may count on what another one left behind.
 */
#include "game/ApplicationMain.h"
#include "game/GameStatics.h"
#include "game/ManifestResources.h"
#include "kite/KtG.h"
#include "kite/KtStatics.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "support/LogCapture.h"
#include "support/Statics.h"
#include "support/StorageSandbox.h"
#include "platform/app/ApplicationMeta.h"
#include "platform/app/Assets.h"
#include "platform/app/PlatformStatics.h"
#include "platform/app/System.h"
#include "platform/text/Font.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using game::ApplicationMain;
using game::ManifestResources;
using Config = ApplicationMain::Config;

// The engine and the platform fresh before and after: a boot registers
// assets and fonts and takes the platform's log.
class ApplicationMainTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    // Runs even when an ASSERT ends a test early, so a boot that was never shut down does not
    // reach the next test.
    void TearDown() override { reset(); }
    static void reset() {
        testing_support::resetStatics();
    }
};
// Adds nothing but a suite name of its own; the resets are inherited.
class ManifestResourcesTest : public ApplicationMainTest {};

TEST_F(ApplicationMainTest, ApplicationRecordInItsOrder) {
    platform::ApplicationMeta meta;
    ApplicationMain::writeMeta(meta);
    // The vector comparison checks order too: the entries are expected sorted by key, from "build"
    // to "version".
    const std::vector<platform::ApplicationMeta::Entry> expected{
        {"build", "35"},           {"company", "Velmora"},
        {"file", "QuorletBrindory"}, {"name", "Quorlet Brindory"},
        {"packageName", "com.velmora.quorletbrindory"}, {"version", "1.1.0"}};
    EXPECT_EQ(meta.entries(), expected);
}

TEST_F(ApplicationMainTest, WindowAndContextRecordWithoutOverrides) {
    const platform::WindowAttributes a = ApplicationMain::windowAttributes();
    EXPECT_FALSE(a.allowHighDPI);
    EXPECT_FALSE(a.alwaysOnTop);
    EXPECT_FALSE(a.borderless);
    EXPECT_EQ(a.frameRate, 60);
    EXPECT_FALSE(a.fullscreen);
    EXPECT_EQ(a.height, 720);
    EXPECT_FALSE(a.hidden);
    EXPECT_FALSE(a.maximized);
    EXPECT_FALSE(a.minimized);
    EXPECT_TRUE(a.resizable);
    EXPECT_EQ(a.title, "Quorlet Brindory");
    EXPECT_EQ(a.width, 1280);
    EXPECT_FALSE(a.x);
    EXPECT_FALSE(a.y);
    EXPECT_EQ(a.context.antialiasing, 0);
    EXPECT_EQ(a.context.background, 0xFFFFFFu);
    EXPECT_EQ(a.context.colorDepth, 32);
    EXPECT_TRUE(a.context.depth);
    EXPECT_TRUE(a.context.hardware);
    EXPECT_TRUE(a.context.stencil);
    // Tested as unset, not as empty text; the next test gives it a value.
    EXPECT_FALSE(a.context.type);
    EXPECT_TRUE(a.context.vsync);
}

TEST_F(ApplicationMainTest, OverridesReachTheWindowOrTheContextAndUnknownNamesAreIgnored) {
    // One flat config feeds both structures: width and x land in the window, vsync and type in its
    // context. rootPath is no window field, so it must pass as quietly as the made-up name.
    Config config = {{"vsync", false}, {"width", 640}, {"type", "software"}, {"x", 10},
                     {"noSuchField", 1}, {"rootPath", "/somewhere"}};
    const platform::WindowAttributes a = ApplicationMain::windowAttributes(config);
    EXPECT_FALSE(a.context.vsync);
    EXPECT_EQ(a.width, 640);
    EXPECT_EQ(a.height, 720);
    EXPECT_EQ(a.context.type, "software");
    EXPECT_EQ(a.x, 10);
    EXPECT_EQ(a.title, "Quorlet Brindory");
    EXPECT_TRUE(a.context.hardware);
}

// Each pair holds the configured folder and the root path expected from it.
class RootPathTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {
protected:
    void SetUp() override { platform::resetStatics(); }
    void TearDown() override { platform::resetStatics(); }
};

// With or without its trailing "/", one folder gives one manifest path.
TEST_P(RootPathTest, GetsOneTrailingSlash) {
    ManifestResources::init(Config{{"rootPath", GetParam().first}});
    // Stops here when no root was set, since the next line dereferences it.
    ASSERT_TRUE(ManifestResources::rootPath);
    EXPECT_EQ(*ManifestResources::rootPath, GetParam().second);
    EXPECT_EQ(platform::Assets::libraryPaths()["default"], std::string(GetParam().second) + "manifest/default.json");
    // Not in memory yet: the preloader loads it by name.
    EXPECT_TRUE(ManifestResources::preloadLibraries.empty());
    EXPECT_EQ(ManifestResources::preloadLibraryNames, std::vector<std::string>{"default"});
}

INSTANTIATE_TEST_SUITE_P(Folders, RootPathTest,
                         ::testing::Values(std::make_pair("/games/qb", "/games/qb/"),
                                           std::make_pair("/games/qb/", "/games/qb/"),
                                           std::make_pair("relative", "relative/")),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // paths cannot serve as names. The index follows the order of the
                             // pairs above; a pair added or moved needs its name changed here.
                             return std::string(info.index == 0 ? "WithoutSlash"
                                                : info.index == 1 ? "WithSlash"
                                                                  : "Relative");
                         });

TEST_F(ManifestResourcesTest, DefaultsToTheProgramsFolder) {
    ManifestResources::init(nullptr);
    EXPECT_EQ(ManifestResources::rootPath, platform::System::applicationDirectory());
    // A rootPath present but null counts as not given, just like a null config.
    ManifestResources::init(Config{{"rootPath", nullptr}});
    EXPECT_EQ(ManifestResources::rootPath, platform::System::applicationDirectory());
}

TEST_F(ManifestResourcesTest, ALibraryInMemoryIsHandedOverAsIs) {
    ManifestResources::init(nullptr);
    // Needs the init before it, which registers the library's path. The second init then finds
    // "default" loaded and lists the library itself, no longer its name.
    platform::Assets::loadLibrary("default");
    ManifestResources::init(nullptr);
    ASSERT_EQ(ManifestResources::preloadLibraries.size(), 1u);
    EXPECT_EQ(ManifestResources::preloadLibraries[0], platform::Assets::getLibrary("default"));
    EXPECT_TRUE(ManifestResources::preloadLibraryNames.empty());
}

TEST_F(ManifestResourcesTest, RegistersTheGameFontAndTheEnginesTwo) {
    ManifestResources::init(nullptr);
    EXPECT_EQ(ManifestResources::fontKeys(),
              (std::vector<std::string>{"assets/fonts/Schoolbell.ttf", "Kite Pixel", "Kite Sans"}));
    // A listed key alone proves little: each must also lead to a registered font.
    for (const std::string& key : ManifestResources::fontKeys())
        EXPECT_TRUE(platform::Font::findByAssetId(key)) << key;
}

} // namespace

namespace {

// The engine's log writes nowhere by itself; the game's entry sends its
// warnings and errors to stderr, and nothing else.
TEST_F(ApplicationMainTest, WarningsAndErrorsOfTheLogGoToStderr) {
    testing_support::StorageSandbox storage;
    game::initStatics();
    game::ApplicationMain::boot();
    // Capturing begins after boot and ends before shutdown, so that only the three lines logged
    // here are compared.
    testing::internal::CaptureStderr();
    kite::KtG::log->warn("a warning");
    kite::KtG::log->error("an error");
    kite::KtG::log->notice("a notice");
    const std::string err = testing::internal::GetCapturedStderr();
    game::ApplicationMain::shutdown();
    EXPECT_EQ(err, "[WARNING] a warning\n[ERROR] an error\n");
}

// While the game runs, a platform line is a warning of the engine's log, so
// the harness and the console hear of it; after the end the platform's own
// sink is back.
TEST_F(ApplicationMainTest, PlatformLinesJoinTheEnginesLogWhileTheGameRuns) {
    testing_support::StorageSandbox storage;
    game::initStatics();
    game::ApplicationMain::boot();
    std::vector<std::string> heard;
    // The style is told by its address, not its content: only the shared WARNING object counts as
    // a warning. The sink holds heard by reference, so heard must outlive its use.
    kite::KtG::log->setSink([&](const std::string& message, const kite::LogStyle& style) {
        heard.push_back((&style == kite::LogStyle::WARNING.get() ? "warning " : "other ") + message);
    });
    platform::log("audio", "a line of the platform");
    // Traced through: the platform joins channel and text to "audio: a line of the platform", the
    // engine's log puts "[WARNING] " in front, and the sink above adds "warning ".
    EXPECT_EQ(heard, std::vector<std::string>{"warning [WARNING] audio: a line of the platform"});
    game::ApplicationMain::shutdown();
    // Made only after shutdown, so it hears the platform's log as the game left it.
    testing_support::LogCapture captured;
    platform::log("audio", "after the end");
    EXPECT_EQ(captured.lines(), std::vector<std::string>{"audio: after the end"});
    // Still one line: neither shutdown nor the later platform line reached the engine's sink.
    EXPECT_EQ(heard.size(), 1u);
}

} // namespace
