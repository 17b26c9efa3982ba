/*
 * Checks how the camera front end keeps its list, its defaults and the KtG::camera static in step
 * while cameras are added, removed, reset, updated and filled. Each test builds its own front end
 * on statics that the fixture has just reset to a 640 by 360 game. Messages sent to KtG::log end
 * up in the fixture's vector, where a test can read them back. Tests that depend on the render
 * mode call useTiles before they build the front end, and two of them run the same steps once per
 * mode.
 */
#include "kite/system/frontEnds/CameraFrontEnd.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/KtGame.h"
#include "kite/graphics/tile/KtDrawBaseItem.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/math/KtPoint.h"
#include "kite/system/scaleModes/BaseScaleMode.h"
#include "platform/display/Sprite.h"
#include "support/Statics.h"

#include <gtest/gtest.h>

using kite::CameraFrontEnd;
using kite::KtCamera;
using kite::KtG;

namespace {

// Counts updates instead of doing them, since update does not call the base. destroy does pass on
// to the base after setting its flag, so the normal teardown still happens.
class CountingCamera : public KtCamera {
public:
    int updates = 0;
    bool destroyed = false;
    void update(double) override { ++updates; }
    void destroy() override {
        destroyed = true;
        KtCamera::destroy();
    }
};

class CameraFrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetStatics();
        KtG::width = 640;
        KtG::height = 360;
        KtG::scaleMode->scale->set(1, 1);
        // The sink captures the fixture, so this log must not report anything once the fixture is
        // gone.
        KtG::log->setSink([this](const std::string& message, const kite::LogStyle&) { logged.push_back(message); });
    }
    // Sets the two flags as opposites, so exactly one render mode is on.
    void useTiles(bool tiles) {
        KtG::renderTile = tiles;
        KtG::renderBlit = !tiles;
    }
    std::vector<std::string> logged;
    void TearDown() override {
        testing_support::resetStatics();
    }
};

} // namespace

TEST_F(CameraFrontEndTest, ResetDestroysEveryCameraAndMakesOneOfTheGameSize) {
    CameraFrontEnd cameras;
    auto a = cameras.add(kite::make<CountingCamera>());
    // The null takes index 1. The next camera therefore gets ID 2, which shows that an ID is the
    // index in the list and that null entries count towards it.
    cameras.list->push_back(nullptr);
    // Passing false keeps b out of the defaults, so they hold one camera while the list has three
    // entries.
    auto b = cameras.add(kite::make<CountingCamera>(), false);
    EXPECT_EQ(b->ID, 2);
    EXPECT_EQ(cameras.defaults->size(), 1u);
    // Must get past the null in the middle and also destroy b, which is listed but is not a
    // default.
    cameras.reset();
    EXPECT_TRUE(a->destroyed);
    EXPECT_TRUE(b->destroyed);
    ASSERT_EQ(cameras.list->size(), 1u);
    EXPECT_EQ(KtG::camera, cameras.list->front());
    EXPECT_EQ(KtG::camera->ID, 0);
    EXPECT_EQ(KtG::camera->width, 640);
    EXPECT_EQ(KtG::camera->height, 360);
    // Compares the pointers: the static has to refer to the front end's own defaults object, not
    // to one with equal contents. The next check compares the contents of two separate lists.
    EXPECT_EQ(KtCamera::_defaultCameras, cameras.defaults);
    EXPECT_EQ(*cameras.defaults, *cameras.list);
}

TEST_F(CameraFrontEndTest, UpdateSkipsNullInactiveAndGoneCameras) {
    CameraFrontEnd cameras;
    auto live = cameras.add(kite::make<CountingCamera>());
    auto idle = cameras.add(kite::make<CountingCamera>());
    auto gone = cameras.add(kite::make<CountingCamera>());
    // With the null in front, the update loop meets it before the live camera. A loop that stopped
    // there would leave live->updates at 0.
    cameras.list->insert(cameras.list->begin(), nullptr);
    idle->set_active(false);
    gone->set_exists(false);
    cameras.update(0.016);
    EXPECT_EQ(live->updates, 1);
    EXPECT_EQ(idle->updates, 0);
    EXPECT_EQ(gone->updates, 0);
}

TEST_F(CameraFrontEndTest, BgColorReadsTheFirstCameraAndWritesAll) {
    CameraFrontEnd cameras;
    // With no camera to read from, the getter falls back to opaque black.
    EXPECT_EQ(cameras.get_bgColor(), 0xFF000000u);
    cameras.reset();
    auto second = cameras.add(kite::make<KtCamera>());
    EXPECT_EQ(cameras.set_bgColor(0x80112233), 0x80112233u);
    EXPECT_EQ(KtG::camera->bgColor, 0x80112233u);
    EXPECT_EQ(second->bgColor, 0x80112233u);
    EXPECT_EQ(cameras.get_bgColor(), 0x80112233u);
}

// Removing the first of three cameras moves the others down one index. With tiles on, the IDs
// follow, so b goes from 1 to 0 and c from 2 to 1. With blitting they keep 1 and 2, and an ID may
// then differ from the camera's index.
TEST_F(CameraFrontEndTest, RemovingRenumbersOnlyWithQuads) {
    for (bool tiles : {true, false}) {
        useTiles(tiles);
        CameraFrontEnd cameras;
        auto a = cameras.add(kite::make<KtCamera>());
        auto b = cameras.add(kite::make<KtCamera>());
        auto c = cameras.add(kite::make<KtCamera>());
        std::vector<std::shared_ptr<KtCamera>> removed;
        // Collects what the signal passes on, to show that it fires once and carries the removed
        // camera itself.
        cameras.cameraRemoved->add([&](std::shared_ptr<KtCamera> camera) { removed.push_back(camera); });
        cameras.remove(a);
        EXPECT_EQ(removed, std::vector<std::shared_ptr<KtCamera>>{a});
        // Without a second argument, remove also destroys the camera.
        EXPECT_FALSE(a->get_exists());
        EXPECT_EQ(b->ID, tiles ? 0 : 1);
        EXPECT_EQ(c->ID, tiles ? 1 : 2);
        EXPECT_EQ(cameras.defaults->size(), 2u);
    }
}

TEST_F(CameraFrontEndTest, RemovingAnUnlistedCameraOnlyWarns) {
    CameraFrontEnd cameras;
    auto stray = kite::make<KtCamera>();
    int removed = 0;
    cameras.cameraRemoved->add([&](std::shared_ptr<KtCamera>) { ++removed; });
    // Neither the stray camera nor null is listed, so the signal stays silent and the stray is not
    // destroyed. The first logged message belongs to the stray.
    cameras.remove(stray);
    cameras.remove(nullptr);
    EXPECT_EQ(removed, 0);
    EXPECT_TRUE(stray->get_exists());
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged[0].find("KtG.cameras.remove(): The camera you attempted to remove is not a part of the game."),
              std::string::npos);

    auto kept = cameras.add(kite::make<KtCamera>(), false);
    EXPECT_TRUE(cameras.defaults->empty());
    // Passing false takes the camera out of the list without destroying it, which is what allows
    // the same object to be added again below.
    cameras.remove(kept, false);
    EXPECT_TRUE(kept->get_exists());
    cameras.add(kept);
    // The list was empty again, so the camera returns at index 0. This time it is added with the
    // default argument and joins the defaults too.
    EXPECT_EQ(kept->ID, 0);
    EXPECT_EQ(cameras.defaults->size(), 1u);
}

TEST_F(CameraFrontEndTest, CamerasGoBelowTheInputContainerInTheOrderAdded) {
    auto game = std::make_shared<kite::KtGame>();
    game->_inputContainer = std::make_shared<platform::Sprite>();
    game->addChild(game->_inputContainer);
    // The game must be set before cameras are added, because their view sprites become its
    // children.
    KtG::game = game;
    CameraFrontEnd cameras;
    std::vector<std::shared_ptr<KtCamera>> added;
    cameras.cameraAdded->add([&](std::shared_ptr<KtCamera> camera) { added.push_back(camera); });
    auto a = cameras.add(kite::make<KtCamera>());
    auto b = cameras.add(kite::make<KtCamera>());
    // Each view goes in directly below the input container. The first add gives a, container and
    // the second gives a, b, container, so later cameras lie above earlier ones and input stays on
    // top.
    ASSERT_EQ(game->numChildren(), 3);
    EXPECT_EQ(game->getChildAt(0), a->viewSprite);
    EXPECT_EQ(game->getChildAt(1), b->viewSprite);
    EXPECT_EQ(game->getChildAt(2), game->_inputContainer);
    EXPECT_EQ(added, (std::vector<std::shared_ptr<KtCamera>>{a, b}));
    cameras.reset();
    // The two old views have left the game; what remains is the new camera's view and the input
    // container.
    ASSERT_EQ(game->numChildren(), 2);
    EXPECT_EQ(game->getChildAt(0), KtG::camera->viewSprite);
}

TEST_F(CameraFrontEndTest, BackgroundColourCarriesOverAReset) {
    for (bool tiles : {true, false}) {
        useTiles(tiles);
        CameraFrontEnd cameras;
        cameras.reset();
        EXPECT_EQ(KtG::camera->bgColor, 0xFF000000u);
        cameras.set_bgColor(0xFF336699);
        // Holds on to the old camera so that it can still be compared and examined after the reset
        // has replaced it.
        auto old = KtG::camera;
        cameras.reset();
        EXPECT_NE(KtG::camera, old);
        EXPECT_FALSE(old->get_exists());
        EXPECT_EQ(KtG::camera->bgColor, 0xFF336699u);
        // The static outlives this pass's front end. Clearing it lets the second pass start
        // without a current camera, so that its first reset gives black again.
        KtG::camera = nullptr;
    }
}

TEST_F(CameraFrontEndTest, TileLockFillsAtTheBackgroundAlphaAndSkipsHiddenCameras) {
    useTiles(true);
    CameraFrontEnd cameras;
    auto clear = cameras.add(kite::make<KtCamera>());
    auto half = cameras.add(kite::make<KtCamera>());
    auto hidden = cameras.add(kite::make<KtCamera>());
    auto idle = cameras.add(kite::make<CountingCamera>());
    // The top byte is the alpha. Here it is 0, so lock draws no fill at all; the next colour has
    // 0x80, which is 128 of 255, or about 0.5.
    clear->bgColor = 0x00FF0000;
    half->bgColor = 0x80112233;
    hidden->set_visible(false);
    idle->set_active(false);
    EXPECT_FALSE(hidden->viewSprite->visible());
    // Leaves one command on the hidden canvas as a marker. Clearing the canvas would bring the
    // count to 0 and a fill would raise it, so a count of 1 proves that it was left alone.
    hidden->canvas->graphics().drawRect(0, 0, 1, 1);
    // A value other than zero, so that the check after lock shows the counter being set back.
    kite::KtDrawBaseItem::drawCalls = 7;
    cameras.lock();
    EXPECT_EQ(kite::KtDrawBaseItem::drawCalls, 0);
    EXPECT_TRUE(clear->canvas->graphics().empty());
    const auto& commands = half->canvas->graphics().commands();
    ASSERT_FALSE(commands.empty());
    // Both the command and its fill are variants. std::get throws if either holds another kind,
    // which fails the test.
    const auto& solid = std::get<platform::SolidFill>(std::get<platform::gfx::BeginFill>(commands[0]).fill);
    EXPECT_EQ(solid.rgb, 0x112233u);
    EXPECT_DOUBLE_EQ(solid.alpha, 128 / 255.0);
    EXPECT_EQ(hidden->canvas->graphics().commands().size(), 1u); // untouched
    EXPECT_FALSE(idle->canvas->graphics().empty());              // drawn though not updated
    cameras.update(0.016);
    EXPECT_EQ(idle->updates, 0);
    // Gives the hidden camera an effect to draw, so that unlock too is shown to pass it over.
    hidden->flash(0xFFFFFFFF, 1);
    cameras.unlock();
    EXPECT_EQ(hidden->canvas->graphics().commands().size(), 1u);
}
