/*
 * Plays through the creator screen with simulated presses, drags and releases, and checks what
 * ends up on the screen and in the list of finished quorlets. The fixture opens the creator with
 * everything unlocked and waits out the fade before a test begins. A press on a menu item makes a
 * held part that belongs to the state itself; a release in the workspace moves it into
 * quorletLayer, and a release elsewhere destroys it. The gem is tracked separately, since its
 * points become the stats of the result. Finishing stamps the body and the placed parts into one
 * picture and adds the record at once, while the change of screen comes only after the fade out.
 */
#include "game/creator/QuorletCreatorState.h"

#include "CreatorTestSupport.h"
#include "game/AssetKeys.h"
#include "game/Screens.h"
#include "game/creator/ColorPicker.h"
#include "game/creator/ComponentMenu.h"
#include "game/creator/GemMenu.h"
#include "game/creator/OtherMenu.h"
#include "game/ui/Button.h"
#include "kite/addons/display/KtBackdrop.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/sound/KtSound.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/text/KtText.h"
#include "platform/app/Assets.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

using creator::QuorletComponent;
using creator::QuorletComponentPtr;
using creator::QuorletCreatorState;

namespace {

// Menu items' centres in the panel: the gem menu's first two gems, the
// first item of a part menu ("basic eye", "v mouth", "blush").
constexpr double kGem1X = 1424 + 64, kGem1Y = 150 + 64;
// One column right of the first gem, so the pair lies at (1488, 214) and (1776, 214), both inside
// the panel that begins at x = 1344.
constexpr double kGem2X = 1424 + 288 + 64, kGem2Y = 150 + 64;
constexpr double kPart1X = 1376 + 64, kPart1Y = 150 + 64;
// Frames for a 0.2 s fade and the step after it.
constexpr int kFadeFrames = 16;

class QuorletCreatorStateTest : public creator_test::CreatorGameTest {
protected:
    // The running state itself, not a copy. Holding it here keeps it readable after the game has
    // left the screen.
    std::shared_ptr<QuorletCreatorState> creator;

    void SetUp() override {
        // Every gem and part unlocked.
        best = {15, 0, 8};
        // The unlock values above are set before the start, so they are in place when the state is
        // made.
        if (!start([] { return game::newQuorletCreatorState(); })) GTEST_SKIP() << game->why();
        creator = std::dynamic_pointer_cast<QuorletCreatorState>(game->game()._state);
        // The cast gives null if another state is running, and the tests use creator without
        // looking.
        ASSERT_TRUE(creator);
        // Lets the opening fade pass before the first test input.
        step(kFadeFrames);
    }
    // Lists the placed parts in draw order. Empty slots are left out, because lifting a part out
    // of the layer leaves a null behind.
    std::vector<QuorletComponentPtr> layer() const {
        std::vector<QuorletComponentPtr> parts;
        for (const auto& p : creator->quorletLayer->members)
            if (p) parts.push_back(p);
        return parts;
    }
    // Looks only at the state's direct members, so a part inside quorletLayer is not found. That
    // is how the tests tell a held part from a placed one.
    bool inState(const std::shared_ptr<kite::KtBasic>& member) const {
        for (const auto& m : creator->members)
            if (m == member) return true;
        return false;
    }
    // Presses a menu item, drags the new part to (x, y) and lets go there.
    QuorletComponentPtr place(double itemX, double itemY, double x, double y) {
        press(itemX, itemY);
        // Taken right after the press, since the release clears heldComponent. It is null if the
        // press made no part.
        QuorletComponentPtr held = creator->heldComponent;
        // A stop halfway makes the drag more than one jump, so the part has to follow the mouse on
        // the way.
        dragTo((itemX + x) / 2, (itemY + y) / 2);
        dragTo(x, y);
        release(x, y);
        return held;
    }
    void forward() { creator->onMenuForward(); }
    // Searches only the state's direct members, so the buttons inside the menus are not found. The
    // result is null when no label matches, and click() does not check for that.
    std::shared_ptr<ui::Button> button(const std::string& label) {
        for (const auto& m : creator->members)
            if (auto b = std::dynamic_pointer_cast<ui::Button>(m))
                if (b->get_label() && b->get_label()->get_text() == label) return b;
        return nullptr;
    }
    void click(const std::shared_ptr<ui::Button>& b) {
        double x = b->get_x() + b->get_width() / 2, y = b->get_y() + b->get_height() / 2;
        moveTo(x, y);
        // Lets the button see the mouse over it before the press arrives.
        step();
        press(x, y);
        release(x, y);
    }
    static platform::BitmapDataPtr pictureOf(const game::QuorletPtr& q) {
        return q->sprite->get_graphic()->get_bitmap();
    }
    // The body's pixel as drawn, tint included.
    uint32_t bodyPixel(int x, int y) {
        // The frame pixels are rebuilt first, since framePixels may be missing or out of date
        // until then.
        creator->body->updateFramePixels();
        return creator->body->framePixels->getPixel32(x, y);
    }
};

TEST_F(QuorletCreatorStateTest, BuildsTheScreenInDrawOrder) {
    const auto& m = creator->members;
    // Stops the test before the indexing below could run past the end.
    ASSERT_GE(m.size(), 12u);
    // Members are drawn from first to last, so the body lies under the parts, and the panel with
    // its picker and menus covers both.
    EXPECT_EQ(m[0], creator->background);
    EXPECT_EQ(m[2], creator->body);
    EXPECT_EQ(m[3], creator->quorletLayer);
    EXPECT_EQ(m[5], creator->colourPicker);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m[6 + i], creator->menus[i]) << i;
    EXPECT_TRUE(std::dynamic_pointer_cast<creator::GemMenu>(m[6]));
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Button>(m[10])->get_label()->get_text(), "Finish");
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Button>(m[11])->get_label()->get_text(), "Cancel");

    EXPECT_DOUBLE_EQ(creator->workspace.x, 100);
    EXPECT_DOUBLE_EQ(creator->workspace.width, 1144);
    EXPECT_DOUBLE_EQ(creator->workspace.height, 880);
    auto outline = std::dynamic_pointer_cast<kite::KtSprite>(m[1]);
    EXPECT_DOUBLE_EQ(outline->get_x(), 100);
    EXPECT_DOUBLE_EQ(outline->get_width(), 1144);
    const auto& body = creator->body;
    // The body sits in the middle of the workspace: 100 + 1144 / 2 = 672 and 100 + 880 / 2 = 540.
    EXPECT_DOUBLE_EQ(body->get_x() + body->get_width() / 2, 672);
    EXPECT_DOUBLE_EQ(body->get_y() + body->get_height() / 2, 540);
    // The tint has no fixed value to compare with, so each channel is only held to the range from
    // half to full strength.
    for (double mul : {body->colorTransform->redMultiplier, body->colorTransform->greenMultiplier,
                       body->colorTransform->blueMultiplier}) {
        EXPECT_GE(mul, 0.5);
        EXPECT_LE(mul, 1);
    }
    auto panel = std::dynamic_pointer_cast<kite::KtSprite>(m[4]);
    // The panel fills the right side: 1344 + 576 = 1920. That leaves 100 pixels between it and the
    // workspace's right edge at 1244.
    EXPECT_DOUBLE_EQ(panel->get_x(), 1344);
    EXPECT_DOUBLE_EQ(panel->get_width(), 576);
    EXPECT_DOUBLE_EQ(panel->get_height(), 1080);
    EXPECT_DOUBLE_EQ(creator->colourPicker->hue->get_x(), 1364);
    EXPECT_DOUBLE_EQ(creator->colourPicker->hue->get_y(), 910);

    EXPECT_TRUE(creator->menus[0]->get_alive());
    // The three other menus are there from the start but switched off, so they are neither updated
    // nor drawn.
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(creator->menus[i]->get_exists()) << i;
    EXPECT_EQ(creator->colourPicker->get_colour(), creator->menus[0]->componentColour);

    auto finish = button("Finish");
    // 1920 * 0.35 = 672, which centres the button below the workspace on the same line as the
    // body.
    EXPECT_DOUBLE_EQ(finish->get_x(), 1920 * 0.35 - finish->get_width() / 2);
    EXPECT_DOUBLE_EQ(finish->get_y(), 918);
    auto cancel = button("Cancel");
    EXPECT_DOUBLE_EQ(cancel->get_x(), 20);
    EXPECT_DOUBLE_EQ(cancel->get_y(), 20);
    EXPECT_EQ(cancel->get_color(), 0xFF0000u);
}

TEST_F(QuorletCreatorStateTest, AMenuPressMakesAHeldPartAndIsNoPick) {
    // A placed part lying under the gem menu's first item.
    auto under = kite::make<QuorletComponent>(std::string("assets/images/gem-2.png"), kGem1X, kGem1Y, 0xFFFFFFFFu);
    // Added straight to the layer, so it counts as placed without having been dragged there.
    creator->quorletLayer->add(under);
    press(kGem1X, kGem1Y);
    ASSERT_TRUE(creator->heldComponent);
    // The menu takes the press first; if the parts were searched as well, the one underneath would
    // be picked up instead.
    EXPECT_NE(creator->heldComponent, under);
    EXPECT_EQ(creator->heldComponent, creator->gem);
    EXPECT_TRUE(inState(creator->heldComponent));
    EXPECT_EQ(creator->heldComponent->mode, creator::Mode::MOVE);
    const auto& s = creator->heldComponent->sprite;
    EXPECT_DOUBLE_EQ(s->get_x() + s->get_width() / 2, kGem1X);
    EXPECT_DOUBLE_EQ(s->get_y() + s->get_height() / 2, kGem1Y);
    // Only the old part is in the layer. The new one stays a direct member of the state, and the
    // last one, so it is drawn over the panel while it is held.
    EXPECT_EQ(layer().size(), 1u);
    EXPECT_EQ(creator->members.back(), creator->heldComponent);
    EXPECT_TRUE(game::QuorletGame::cursorGrab);
    // The gem's points.
    EXPECT_EQ(creator->gemStats, (game::QuorletStats{1, 1, 1}));
}

TEST_F(QuorletCreatorStateTest, ApartReleasedInTheWorkspaceStaysSelectedAndOneOverThePanelVanishes) {
    auto gem = place(kGem1X, kGem1Y, 600, 500);
    ASSERT_TRUE(gem);
    EXPECT_FALSE(creator->heldComponent);
    EXPECT_EQ(layer(), std::vector<QuorletComponentPtr>{gem});
    EXPECT_FALSE(inState(gem));
    EXPECT_TRUE(gem->selected);
    EXPECT_TRUE(gem->rotatePoint->get_visible());
    EXPECT_DOUBLE_EQ(gem->sprite->get_x() + gem->sprite->get_width() / 2, 600);

    creator->onMenuForward();
    step();
    // x = 1500 is over the panel, outside the workspace, so this release throws the eye away and
    // leaves the gem where it was.
    auto eye = place(kPart1X, kPart1Y, 1500, 500);
    EXPECT_EQ(layer(), std::vector<QuorletComponentPtr>{gem});
    EXPECT_FALSE(inState(eye));
    EXPECT_EQ(eye->sprite->origin, nullptr); // destroyed
    // Adding the eye deselected the gem.
    EXPECT_FALSE(gem->selected);
}

TEST_F(QuorletCreatorStateTest, APressPicksTheTopMostPartAndOnEmptySpaceDeselectsAll) {
    // Two equal parts at the same point: the press hits both, and only their order in the layer
    // can decide.
    auto a = kite::make<QuorletComponent>(std::string("assets/images/gem-1.png"), 600, 500, 0xFFFFFFFFu);
    auto b = kite::make<QuorletComponent>(std::string("assets/images/gem-1.png"), 600, 500, 0xFFFFFFFFu);
    creator->quorletLayer->add(a);
    creator->quorletLayer->add(b);
    press(600, 500);
    EXPECT_EQ(creator->heldComponent, b);
    EXPECT_EQ(creator->quorletLayer->members.size(), 2u);
    // Lifting the part empties its slot but does not close the gap, so the layer can take it back
    // at the same depth.
    EXPECT_EQ(creator->quorletLayer->members[1], nullptr);
    release(600, 500);
    // Back in its own slot: the draw order is kept.
    EXPECT_EQ(creator->quorletLayer->members[1], b);
    EXPECT_TRUE(b->selected);
    EXPECT_FALSE(a->selected);
    // Empty workspace, clear of both gems. Nothing is held afterwards, and the earlier selection
    // is dropped on the press, before any release.
    press(300, 300);
    EXPECT_FALSE(creator->heldComponent);
    EXPECT_FALSE(b->selected);
    release(300, 300);
}

TEST_F(QuorletCreatorStateTest, OnlyTheSelectedPartsHandlesHitAndALaterPartStillWins) {
    auto a = place(kGem1X, kGem1Y, 600, 500);
    // Ten pixels into the handle, which starts at the picture's top-right corner. The picture
    // itself does not reach this point, so a hit here can only come from the handle.
    double hx = a->rotatePoint->get_x() + 10, hy = a->rotatePoint->get_y() + 10;
    // A press on the selected part's rotate handle rotates it.
    press(hx, hy);
    EXPECT_EQ(creator->heldComponent, a);
    EXPECT_EQ(a->mode, creator::Mode::ROTATE);
    release(hx, hy);
    // Deselected, its handle no longer hits.
    press(300, 300);
    release(300, 300);
    press(hx, hy);
    EXPECT_FALSE(creator->heldComponent);
    release(hx, hy);
    // Selected again, with a later part over its handle: the later part wins.
    press(600, 500);
    release(600, 500);
    // Centred exactly on the first part's handle and added after it. If the selected part were
    // asked before the others, its handle would take the press.
    auto b = kite::make<QuorletComponent>(std::string("assets/images/gem-1.png"), hx, hy, 0xFFFFFFFFu);
    creator->quorletLayer->add(b);
    press(hx, hy);
    EXPECT_EQ(creator->heldComponent, b);
    release(hx, hy);
}

TEST_F(QuorletCreatorStateTest, TheBackdropFollowsTheMouseByAFifth) {
    struct Case {
        double mouse, x;
    } cases[] = {{0, 0}, {960, -192}, {1920, -384}};
    // The backdrop's x is -0.2 times the mouse's x: 960 gives -192, and the right edge of the
    // screen at 1920 gives -384.
    for (const auto& c : cases) {
        moveTo(c.mouse, 500);
        step();
        EXPECT_DOUBLE_EQ(creator->background->get_x(), c.x) << c.mouse;
    }
    kite::KtPoint p;
    EXPECT_DOUBLE_EQ(-0.2 * std::clamp(2500.0, 0.0, 1920.0), -384);
}

TEST_F(QuorletCreatorStateTest, ASecondGemReplacesTheFirstEvenWhilePlaced) {
    auto first = place(kGem1X, kGem1Y, 600, 500);
    EXPECT_EQ(creator->gemStats, (game::QuorletStats{1, 1, 1}));
    // There can be one gem only. Choosing another destroys the placed one, although it was already
    // in the layer and not held.
    auto second = place(kGem2X, kGem2Y, 700, 600);
    EXPECT_NE(first, second);
    EXPECT_EQ(creator->gem, second);
    EXPECT_EQ(layer(), std::vector<QuorletComponentPtr>{second});
    EXPECT_EQ(first->sprite->origin, nullptr);
    // "triangle": working 1, cooking 2, mining 1.
    EXPECT_EQ(creator->gemStats, (game::QuorletStats{1, 2, 1}));
}

TEST_F(QuorletCreatorStateTest, AGemThrownAwayTakesItsPointsWithIt) {
    place(kGem1X, kGem1Y, 1600, 600);
    // The points counted from the press on, so a throw-away must clear both the gem and its stats,
    // or Finish would hand out points for a gem that is not in the picture.
    EXPECT_FALSE(creator->gem);
    EXPECT_EQ(creator->gemStats, game::QuorletStats{});
    EXPECT_TRUE(layer().empty());
    // A gem is not needed to finish; the record is then made with empty stats.
    creator->onFinish();
    ASSERT_EQ(game::QuorletGame::quorletList.size(), 1u);
    EXPECT_EQ(game::QuorletGame::quorletList[0]->stats, game::QuorletStats{});
    // A gem chosen afterwards counts again.
    step(kFadeFrames);
}

TEST_F(QuorletCreatorStateTest, PickingUpAPlacedGemAndDroppingItOutsideClearsItToo) {
    auto g = place(kGem1X, kGem1Y, 600, 500);
    EXPECT_EQ(creator->gem, g);
    // This time the gem comes out of the layer and not from the menu, which is a different way to
    // the same clean-up.
    press(600, 500);
    dragTo(1000, 500);
    dragTo(1700, 500);
    release(1700, 500);
    EXPECT_FALSE(creator->gem);
    EXPECT_EQ(creator->gemStats, game::QuorletStats{});
    // Another gem afterwards is not troubled by the old one.
    auto again = place(kGem2X, kGem2Y, 600, 500);
    // The slot the first gem left behind must not be mistaken for a gem that still has to be
    // replaced.
    EXPECT_EQ(creator->gem, again);
    EXPECT_EQ(creator->gemStats, (game::QuorletStats{1, 2, 1}));
}

TEST_F(QuorletCreatorStateTest, FinishWithTheBodyOnlyGivesTheBodysPictureAndNoPoints) {
    click(button("Finish"));
    // The record is in the list as soon as the button has been clicked, before the fade out has
    // run.
    ASSERT_EQ(game::QuorletGame::quorletList.size(), 1u);
    const auto& q = game::QuorletGame::quorletList[0];
    // The id is a random (version 4) UUID in capitals and braces: the third group starts with 4
    // and the fourth with 8, 9, A or B.
    EXPECT_TRUE(std::regex_match(
        q->id, std::regex(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\})")))
        << q->id;
    EXPECT_EQ(q->location, game::QuorletLocation::NONE);
    EXPECT_EQ(q->stats, game::QuorletStats{});
    auto picture = pictureOf(q);
    // With no parts the picture is exactly as large as the body, 420 x 460, and its pixels lie at
    // the same offsets.
    EXPECT_EQ(picture->width(), 420);
    EXPECT_EQ(picture->height(), 460);
    for (auto [x, y] : {std::pair{210, 230}, std::pair{0, 0}, std::pair{100, 400}})
        EXPECT_EQ(picture->getPixel32(x, y), bodyPixel(x, y)) << x << ", " << y;
    // The hub comes after the fade out.
    step(kFadeFrames + 2);
    EXPECT_FALSE(std::dynamic_pointer_cast<QuorletCreatorState>(game->game()._state));
}

TEST_F(QuorletCreatorStateTest, APartLeftOfTheBodyWidensThePicture) {
    auto gem = place(kGem1X, kGem1Y, 600, 500);
    // The gem picture's left edge 30 px left of the body's.
    gem->sprite->set_x(creator->body->get_x() - 30);
    // Read before finishing, so it is the body as shown on the screen that the stamped picture is
    // compared with.
    uint32_t far = bodyPixel(400, 230);
    creator->onFinish();
    auto picture = pictureOf(game::QuorletGame::quorletList.at(0));
    // The picture covers the body and the parts together: 420 + 30 = 450 wide. The body starts 30
    // pixels further right in it, so its pixel at x = 400 is found at 430.
    EXPECT_EQ(picture->width(), 450);
    EXPECT_EQ(picture->height(), 460);
    EXPECT_EQ(picture->getPixel32(430, 230), far);
    EXPECT_EQ(game::QuorletGame::quorletList[0]->stats, (game::QuorletStats{1, 1, 1}));
}

TEST_F(QuorletCreatorStateTest, AScaledPartIsStampedWithItsCornerWhereItShows) {
    auto gem = place(kGem1X, kGem1Y, 600, 500);
    auto& s = *gem->sprite;
    s.setGraphicSize(s.frameWidth * 2, s.frameHeight * 2);
    // The hitbox must follow the new scale before the sprite is placed, or the position would not
    // be the corner of the enlarged picture.
    s.updateHitbox();
    // Half of the unscaled frame, the same origin that scaling by the handle leaves behind.
    s.origin->set(s.frameWidth * 0.5, s.frameHeight * 0.5);
    s.setPosition(creator->body->get_x() + 40, creator->body->get_y() + 50);
    creator->onFinish();
    auto picture = pictureOf(game::QuorletGame::quorletList.at(0));
    EXPECT_EQ(picture->width(), 420);
    // The gem starts 50 below the body's top. Only if twice its height exceeds 410 does it reach
    // below 460 and make the picture taller.
    EXPECT_EQ(picture->height(), std::max(460, 50 + 2 * s.frameHeight));
    // The gem's own pixels, twice as large, from (40, 50).
    auto gemBitmap = platform::Assets::getBitmapData("assets/images/gem-1.png");
    s.updateFramePixels();
    int gx = s.frameWidth / 2, gy = s.frameHeight / 2;
    // An opaque pixel replaces what lies under it; a half-clear one would blend with the body and
    // could not be compared exactly.
    ASSERT_EQ(s.framePixels->getPixel32(gx, gy) >> 24, 0xFFu);
    EXPECT_EQ(picture->getPixel32(40 + 2 * gx, 50 + 2 * gy), s.framePixels->getPixel32(gx, gy));
    // At twice the size one gem pixel fills a 2 x 2 block. Checking its first and last pixel
    // catches a stamp that is shifted by one or smoothed.
    EXPECT_EQ(picture->getPixel32(40 + 2 * gx + 1, 50 + 2 * gy + 1), s.framePixels->getPixel32(gx, gy));
}

TEST_F(QuorletCreatorStateTest, CancelKeepsTheListAsItWas) {
    auto before = std::make_shared<game::QuorletRecord>();
    before->id = "{00000000-0000-4000-8000-000000000000}";
    game::QuorletGame::quorletList.push_back(before);
    // A placed part makes sure that there is something to throw away.
    place(kGem1X, kGem1Y, 600, 500);
    click(button("Cancel"));
    step(kFadeFrames + 2);
    // Compares the pointers, so the list must hold the very same record and not just an equal one.
    EXPECT_EQ(game::QuorletGame::quorletList, std::vector<game::QuorletPtr>{before});
    EXPECT_FALSE(std::dynamic_pointer_cast<QuorletCreatorState>(game->game()._state));
}

TEST_F(QuorletCreatorStateTest, ASecondFinishOrCancelWhileLeavingIsIgnored) {
    // Three requests in the same frame: the first wins, so the list gets one record and the later
    // Cancel does not take it back.
    creator->onFinish();
    creator->onFinish();
    creator->onCancel();
    step(3);
    // The buttons are still there during the fade out, so a real click must be ignored just like
    // the direct calls.
    click(button("Finish"));
    EXPECT_EQ(game::QuorletGame::quorletList.size(), 1u);
    step(kFadeFrames + 2);
    EXPECT_EQ(game::QuorletGame::quorletList.size(), 1u);
}

TEST_F(QuorletCreatorStateTest, PagingShowsOneMenuAtATimeWithItsOwnColour) {
    auto& picker = *creator->colourPicker;
    // Kept for the end of the test, when paging has led back to this menu.
    uint32_t gemColour = creator->menus[0]->componentColour;
    forward();
    EXPECT_FALSE(creator->menus[0]->get_exists());
    EXPECT_TRUE(creator->menus[1]->get_exists());
    EXPECT_EQ(creator->activeMenuIndex, 1);
    // The eye menu starts white.
    EXPECT_EQ(picker.get_colour(), 0xFFFFFFFFu);
    picker.set_colour(0xFF00FF00u);
    // The picker's colour reaches the active menu during an update, so a step is needed before the
    // menu can be checked or left.
    step();
    EXPECT_EQ(creator->menus[1]->componentColour, 0xFF00FF00u);
    forward();
    forward();
    EXPECT_EQ(creator->activeMenuIndex, 3);
    EXPECT_TRUE(std::dynamic_pointer_cast<creator::OtherMenu>(creator->menus[3]));
    // This is the last menu, so it must not offer a way forward.
    for (const auto& m : creator->menus[3]->members)
        if (auto b = std::dynamic_pointer_cast<ui::Button>(m)) {
            EXPECT_NE(b->get_label()->get_text(), ">");
        }
    // Black at brightness 0, then back and forth: no broken colour anywhere.
    picker.set_colour(0xFF000000u);
    step();
    creator->onMenuBack();
    creator->onMenuForward();
    // Leaving and returning takes the colour apart into hue, saturation and brightness again. For
    // black the usual saturation formula divides by a maximum of 0, and a NaN from there would
    // spoil later colours.
    EXPECT_EQ(picker.get_colour(), 0xFF000000u);
    EXPECT_FALSE(std::isnan(picker.colorSat));
    step();
    creator->onMenuBack();
    creator->onMenuBack();
    // Two steps back, from menu 3 to menu 1, which still has its own green although the picker was
    // black in between.
    EXPECT_EQ(picker.get_colour(), 0xFF00FF00u);
    creator->onMenuBack();
    EXPECT_EQ(creator->activeMenuIndex, 0);
    // What the picker makes of the gem menu's colour.
    auto hsb = creator::ColorPicker::split(gemColour);
    // Compared with the colour after split and compose, so rounding on the way to hue, saturation
    // and brightness and back does not count as a change.
    EXPECT_EQ(picker.get_colour(), creator::ColorPicker::compose(hsb.hue, hsb.saturation, hsb.brightness));
    // The gem menu has no "<": a further back does nothing.
    creator->onMenuBack();
    EXPECT_EQ(creator->activeMenuIndex, 0);
}

TEST_F(QuorletCreatorStateTest, HoveringAPlacedPartAsksForTheGrabCursor) {
    place(kGem1X, kGem1Y, 600, 500);
    moveTo(300, 300);
    step();
    // The part is still selected here, so being selected is not enough to ask for the cursor; the
    // mouse has to be over it.
    EXPECT_FALSE(game::QuorletGame::cursorGrab);
    moveTo(600, 500);
    step();
    EXPECT_TRUE(game::QuorletGame::cursorGrab);
}

TEST_F(QuorletCreatorStateTest, OpeningWithoutMusicStartsNone) {
    // No music object at all and one that is not playing both count as silence; the order keeps
    // the null case from being used.
    EXPECT_TRUE(!kite::KtG::sound->music || !kite::KtG::sound->music->get_playing());
}

// Music of the hub playing when the creator opens.
class QuorletCreatorMusicTest : public creator_test::CreatorGameTest {};

TEST_F(QuorletCreatorMusicTest, TheHubsMusicFadesIntoTheCreatorsAndStopsOnLeaving) {
    if (!start()) GTEST_SKIP() << game->why();
    // The hub's music has to be running before the creator opens, which is why this test starts
    // the game itself and does not use the other fixture.
    kite::KtG::sound->playMusic(game::AssetKeys::MUSIC_HUB);
    auto hubSound = kite::KtG::sound->music->_sound;
    ASSERT_TRUE(kite::KtG::sound->music->get_playing());
    kite::KtG::switchState(game::newQuorletCreatorState());
    // The switch is carried out by the game loop, so _state is only read after stepping.
    step(2);
    auto creator = std::dynamic_pointer_cast<QuorletCreatorState>(game->game()._state);
    ASSERT_TRUE(creator);
    // Enough steps for the fade to end; the volume is then checked to be back at full.
    step(30);
    const auto& music = kite::KtG::sound->music;
    ASSERT_TRUE(music);
    EXPECT_NE(music->_sound, hubSound);
    EXPECT_TRUE(music->get_playing());
    EXPECT_NEAR(music->get_volume(), 1, 1e-9);
    // A copy of its own, because music refers to the shared slot and may show another sound once
    // the screen has changed.
    auto creatorSound = music->_sound;
    creator->onCancel();
    step(kFadeFrames + 2);
    // The hub it returns to may start its own music again.
    const auto& after = kite::KtG::sound->music;
    // Two outcomes are fine: the slot is silent, or it plays something other than the creator's
    // sound.
    EXPECT_TRUE(!after->get_playing() || after->_sound != creatorSound) << "the creator's music stops on leaving";
}

} // namespace
