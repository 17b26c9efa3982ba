// The grab hand belongs to a held part only: every way out of the creator
// gives the pointer back. Played on the real game through the harness, once
// offscreen and once in a real X display (skipped where Xvfb is missing),
// with the cursor checked in the game model, in the engine's mouse and in
// the frame drawn.

#include "game/MainState.h"
#include "game/QuorletGame.h"
#include "game/Screens.h"
#include "game/creator/QuorletCreatorState.h"
#include "harness/GameHarness.h"
#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/group/KtGroupBase.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/text/KtText.h"
#include "kite/ui/KtButton.h"
#include "platform/display/Bitmap.h"
#include "CreatorButtons.h"
#include "support/Artefacts.h"
#include "support/OffscreenGame.h"
#include "support/Pixels.h"
#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

using creator::QuorletCreatorState;
using creator_test::findButton;

// The gem menu's first item, "dimond".
constexpr double kCursorGemItemX = 1424 + 64, kCursorGemItemY = 150 + 64;
// Where the hub is looked at: open sky, nothing under the cursor.
constexpr double kHubX = 700, kHubY = 160;

// Of the image's opaque pixels, the share that the frame shows with its top
// left corner at (x, y).
double shownShare(const platform::BitmapData& frame, const platform::BitmapData& image, int x, int y) {
    int opaque = 0, same = 0;
    for (int iy = 0; iy < image.height(); ++iy)
        for (int ix = 0; ix < image.width(); ++ix) {
            uint32_t p = image.getPixel32(ix, iy);
            if ((p >> 24) != 0xFF) continue;
            ++opaque;
            if (x + ix < frame.width() && y + iy < frame.height() && testing_support::nearRgb(p, frame.getPixel32(x + ix, y + iy), 24))
                ++same;
        }
    return opaque ? double(same) / opaque : 0;
}

enum class CursorDisplay { OFFSCREEN, X11 };

class CursorAfterCreatorTest : public ::testing::TestWithParam<CursorDisplay> {
protected:
    std::optional<testing_support::XDisplay> x;
    std::unique_ptr<harness::GameHarness> game;
    platform::BitmapDataPtr pointer, grab;

    void SetUp() override {
        if (GetParam() == CursorDisplay::X11) {
            x.emplace();
            if (!x->available()) GTEST_SKIP() << x->whyUnavailable();
            x->use();
        }
        harness::GameHarness::Options o;
        // One window pixel per game pixel, so the cursor compares with its image.
        o.config["width"] = 1920;
        o.config["height"] = 1080;
        game = std::make_unique<harness::GameHarness>(o);
        ASSERT_TRUE(game->runUntilStarted());
        pointer = testing_support::readPngFile(QB_SOURCE_DIR "/assets/images/pointer.png");
        grab = testing_support::readPngFile(QB_SOURCE_DIR "/assets/images/grab.png");
        ASSERT_TRUE(pointer && grab);
    }
    void TearDown() override {
        game.reset();
        game::QuorletGame::initStatics();
    }

    std::shared_ptr<QuorletCreatorState> creator() const {
        return std::dynamic_pointer_cast<QuorletCreatorState>(game->state());
    }
    std::shared_ptr<game::MainState> hub() const { return std::dynamic_pointer_cast<game::MainState>(game->state()); }
    bool hubReady() {
        return game->runUntil([this] { return hub() && hub()->quorletsLoaded && !hub()->subState; }, 300);
    }
    // The creator, faded in, from the hub's button.
    bool openCreator() {
        if (!hubReady() || !game->clickText("Create Quorlet")) return false;
        return game->runUntil([this] { return creator() && !creator()->subState; }, 120);
    }
    kite::KtButton* button(const std::string& caption) const { return findButton(game->state().get(), caption); }
    // A press on the gem item, held: the creator holds a new part.
    bool holdPart() {
        game->mouseMove(kCursorGemItemX, kCursorGemItemY);
        game->mouseDown(kCursorGemItemX, kCursorGemItemY);
        game->step();
        return creator() && creator()->heldComponent;
    }
    // Moves there in a few steps, as a hand does.
    void moveTo(double fromX, double fromY, double toX, double toY, int moves = 8) {
        for (int i = 1; i <= moves; ++i)
            game->mouseMove(fromX + (toX - fromX) * i / moves, fromY + (toY - fromY) * i / moves);
    }
    // Back at the hub, the mouse resting over open sky for a while.
    void restOnHub(double fromX, double fromY) {
        ASSERT_TRUE(hubReady());
        moveTo(fromX, fromY, kHubX, kHubY);
        game->step(10);
    }
    // The flag, the engine's cursor image and the frame all show the pointer.
    void expectPointer(const std::string& frameName) {
        EXPECT_FALSE(game::QuorletGame::cursorGrab);
        const auto& mouse = kite::KtG::get_mouse();
        ASSERT_TRUE(mouse && mouse->cursor() && mouse->cursor()->bitmapData());
        EXPECT_EQ(mouse->cursor()->bitmapData()->width(), pointer->width()) << "the grab hand is 40 wide";
        auto frame = game->frame();
        ASSERT_TRUE(frame);
        const std::string path = testing_support::artefactPath(frameName).string();
        EXPECT_TRUE(game->saveFrame(path));
        int wx = 0, wy = 0;
        game->toWindow(kHubX, kHubY, wx, wy);
        {
            // The cursor and what lies around it, four times larger.
            platform::BitmapData zoom(120 * 4, 80 * 4, false, 0xFF000000);
            platform::Matrix m;
            m.translate(-(wx - 40), -(wy - 20));
            m.scale(4, 4);
            zoom.draw(*frame, &m);
            testing_support::saveFrame(zoom, testing_support::artefactPath("zoom-" + frameName).string());
        }
        EXPECT_GT(shownShare(*frame, *pointer, wx, wy), 0.9) << "no pointer drawn at the mouse; see " << path;
        EXPECT_LT(shownShare(*frame, *grab, wx, wy), 0.5) << "the grab hand is drawn; see " << path;
    }
    std::string suffix() const { return GetParam() == CursorDisplay::X11 ? "-x11.png" : "-offscreen.png"; }
};

// The finding: a part pressed out of a menu, carried onto "Cancel" and let go
// there.
TEST_P(CursorAfterCreatorTest, CancelReleasedWhileHoldingAPartGivesThePointerBack) {
    ASSERT_TRUE(openCreator());
    ASSERT_TRUE(holdPart());
    game->step();
    EXPECT_TRUE(game::QuorletGame::cursorGrab) << "the held part shows the hand";
    kite::KtButton* cancel = button("Cancel");
    ASSERT_TRUE(cancel);
    const double cx = cancel->get_x() + cancel->get_width() / 2, cy = cancel->get_y() + cancel->get_height() / 2;
    moveTo(kCursorGemItemX, kCursorGemItemY, cx, cy);
    ASSERT_TRUE(creator()->heldComponent);
    game->mouseUp(cx, cy);
    ASSERT_TRUE(game->runUntil([this] { return hub() != nullptr; }, 120)) << "Cancel took the game back to the hub";
    restOnHub(cx, cy);
    expectPointer("cursor-after-cancel-with-part" + suffix());
}

// The other ways out: "Finish" with the mouse resting on a placed part (the
// hover hand), and a part still held while the state is switched from outside.
TEST_P(CursorAfterCreatorTest, FinishAndAnySwitchLeaveThePointer) {
    ASSERT_TRUE(openCreator());
    ASSERT_TRUE(holdPart());
    moveTo(kCursorGemItemX, kCursorGemItemY, 600, 500);
    game->mouseUp(600, 500);
    game->step();
    ASSERT_TRUE(creator()->gem && !creator()->heldComponent);
    kite::KtButton* finish = button("Finish");
    ASSERT_TRUE(finish);
    const double fx = finish->get_x() + finish->get_width() / 2, fy = finish->get_y() + finish->get_height() / 2;
    // Over the placed gem the hand shows; "Finish" is pressed from there.
    game->mouseMove(600, 500);
    game->step();
    EXPECT_TRUE(game::QuorletGame::cursorGrab);
    game->mouseMove(fx, fy);
    game->click(fx, fy);
    ASSERT_TRUE(game->runUntil([this] { return hub() != nullptr; }, 120));
    restOnHub(fx, fy);
    expectPointer("cursor-after-finish" + suffix());

    // Held while something else switches the state.
    ASSERT_TRUE(openCreator());
    ASSERT_TRUE(holdPart());
    game->step();
    ASSERT_TRUE(game::QuorletGame::cursorGrab);
    kite::KtG::switchState(game::newMainState(true));
    ASSERT_TRUE(game->runUntil([this] { return hub() != nullptr; }, 120));
    game->mouseUp(kCursorGemItemX, kCursorGemItemY);
    restOnHub(kCursorGemItemX, kCursorGemItemY);
    expectPointer("cursor-after-switch" + suffix());
}

INSTANTIATE_TEST_SUITE_P(Displays, CursorAfterCreatorTest, ::testing::Values(CursorDisplay::OFFSCREEN, CursorDisplay::X11),
                         [](const auto& info) { return info.param == CursorDisplay::X11 ? "XDisplay" : "Offscreen"; });

} // namespace
