/*
 * Drives a single creator part by simulated mouse input in a running game and checks its picture,
 * handles, tint, hit area, bounds and sounds. The fixture starts the game, adds parts to the
 * current state and imitates a pick by pressing the mouse, selecting the part with that point and
 * stepping once. The point given to setSelected decides the mode (move, rotate or scale), dragging
 * then changes the sprite, and a release returns the mode to NONE and settles the handles.
 * Expected numbers rest on the eye picture being 200 x 96, so a part made at (600, 500) has its
 * top-left at (500, 452). Tests that use a handle first pick and release the part, or call
 * updateHandles, because a new part's handles have no useful position yet.
 */
#include "game/creator/QuorletComponent.h"

#include "CreatorTestSupport.h"
#include "game/AssetKeys.h"
#include "kite/math/KtRect.h"
#include "kite/sound/KtSound.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "platform/app/Assets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

using creator::Mode;
using creator::QuorletComponent;
using creator::QuorletComponentPtr;

namespace {

constexpr const char* kEye = "assets/images/eye-1.png";

class QuorletComponentTest : public creator_test::CreatorGameTest {
protected:
    void SetUp() override {
        // A skip raised in SetUp also keeps the test body from running, so the bodies can count on
        // a started game and a valid state().
        if (!start()) GTEST_SKIP() << game->why();
    }
    // A part in the running state, centred on (x, y).
    QuorletComponentPtr part(double x = 600, double y = 500, const char* image = kEye) {
        auto p = kite::make<QuorletComponent>(std::string(image), x, y, 0xFFFFFFFFu);
        state().add(p);
        return p;
    }
    // Selects the part with a press at (x, y), as the creator does on a pick.
    void pick(QuorletComponent& p, double x, double y) {
        // The button goes down before the part is selected, so the step that follows already runs
        // with the mouse held. Without the press the part would be selected while no drag is under
        // way.
        moveTo(x, y);
        mouseEvent(platform::MouseEvent::MOUSE_DOWN);
        kite::KtPoint at(x, y);
        p.setSelected(true, &at);
        step();
    }
    static bool hits(QuorletComponent& p, double x, double y) {
        kite::KtPoint at(x, y);
        return p.overlapsPoint(&at);
    }
    // A pixel of the picture with that alpha (fully clear or fully opaque),
    // as an offset from its top-left.
    static std::optional<std::pair<int, int>> pixelWithAlpha(const char* image, uint32_t alpha) {
        auto bitmap = platform::Assets::getBitmapData(image);
        if (!bitmap) return std::nullopt;
        // Scans row by row and leaves out the outermost pixels, so the result has a neighbour on
        // each side. An offset is returned only for an exact alpha match; half-clear pixels are
        // passed over.
        for (int y = 1; y < bitmap->height() - 1; ++y)
            for (int x = 1; x < bitmap->width() - 1; ++x)
                if ((bitmap->getPixel32(x, y) >> 24) == alpha) return std::make_pair(x, y);
        return std::nullopt;
    }
};

TEST_F(QuorletComponentTest, IsCentredOnItsPointWithHiddenHandlesAtTheOrigin) {
    auto p = part(600, 500);
    EXPECT_DOUBLE_EQ(p->sprite->get_width(), 200);
    // The constructor takes the centre, the sprite keeps its top-left: 600 - 200 / 2 = 500 and 500
    // - 96 / 2 = 452.
    EXPECT_DOUBLE_EQ(p->sprite->get_x(), 500);
    EXPECT_DOUBLE_EQ(p->sprite->get_y(), 452);
    EXPECT_FALSE(p->rotatePoint->get_visible());
    EXPECT_FALSE(p->scalePoint->get_visible());
    EXPECT_DOUBLE_EQ(p->rotatePoint->get_x(), 0);
    EXPECT_EQ(p->mode, Mode::NONE);
    ASSERT_EQ(p->members.size(), 3u);
    EXPECT_EQ(p->members[0], p->sprite);
    EXPECT_EQ(p->members[1], p->rotatePoint);
    EXPECT_EQ(p->members[2], p->scalePoint);
}

TEST_F(QuorletComponentTest, TintMultipliesTheChannelsAndIgnoresAlpha) {
    auto p = part();
    p->setColour(0x00FF8000u);
    ASSERT_TRUE(p->sprite->colorTransform);
    EXPECT_DOUBLE_EQ(p->sprite->colorTransform->redMultiplier, 1);
    // Each multiplier is the colour byte over 255, so 0x80 gives 128 / 255. The top byte here is
    // 00, yet the alpha multiplier stays 1; otherwise the part would vanish.
    EXPECT_DOUBLE_EQ(p->sprite->colorTransform->greenMultiplier, 128 / 255.0);
    EXPECT_DOUBLE_EQ(p->sprite->colorTransform->blueMultiplier, 0);
    EXPECT_DOUBLE_EQ(p->sprite->colorTransform->alphaMultiplier, 1);
    p->setColour(0xFFFFFFFFu);
    // White would multiply by 1 everywhere, so the transform is switched off instead of being kept
    // as a neutral one.
    EXPECT_FALSE(p->sprite->useColorTransform);
}

TEST_F(QuorletComponentTest, MovingKeepsTheGrabbedPixelUnderTheMouse) {
    auto p = part(600, 500);
    pick(*p, 600, 500);
    EXPECT_EQ(p->mode, Mode::MOVE);
    // While moving, holdPoint is the mouse minus the picture's top-left: 600 - 500 = 100 and 500 -
    // 452 = 48.
    EXPECT_DOUBLE_EQ(p->holdPoint.get_x(), 100);
    EXPECT_DOUBLE_EQ(p->holdPoint.get_y(), 48);
    // The press itself does not make it jump.
    EXPECT_DOUBLE_EQ(p->sprite->get_x(), 500);
    dragTo(700, 430);
    // The new top-left is the mouse minus holdPoint: 700 - 100 = 600 and 430 - 48 = 382. The
    // handles stay hidden until the release.
    EXPECT_DOUBLE_EQ(p->sprite->get_x(), 600);
    EXPECT_DOUBLE_EQ(p->sprite->get_y(), 382);
    EXPECT_FALSE(p->rotatePoint->get_visible());
    release(700, 430);
    EXPECT_EQ(p->mode, Mode::NONE);
    EXPECT_TRUE(p->selected);
    EXPECT_TRUE(p->rotatePoint->get_visible());
    EXPECT_TRUE(p->scalePoint->get_visible());
    // The rotate handle goes to the top-right corner, 600 + 200 = 800, and the scale handle to the
    // bottom-right one, 382 + 96 = 478.
    EXPECT_DOUBLE_EQ(p->rotatePoint->get_x(), 800);
    EXPECT_DOUBLE_EQ(p->rotatePoint->get_y(), 382);
    EXPECT_DOUBLE_EQ(p->scalePoint->get_x(), 800);
    EXPECT_DOUBLE_EQ(p->scalePoint->get_y(), 478);
}

TEST_F(QuorletComponentTest, TransparentPixelsMissAndOpaqueOnesHit) {
    auto clear = pixelWithAlpha(kEye, 0);
    auto opaque = pixelWithAlpha(kEye, 255);
    ASSERT_TRUE(clear && opaque);
    auto p = part(600, 500);
    double x = p->sprite->get_x(), y = p->sprite->get_y();
    // The added half aims at the middle of the pixel, so rounding at a pixel's edge cannot pick
    // its neighbour.
    EXPECT_FALSE(hits(*p, x + clear->first + 0.5, y + clear->second + 0.5));
    EXPECT_TRUE(hits(*p, x + opaque->first + 0.5, y + opaque->second + 0.5));
    EXPECT_FALSE(hits(*p, x - 10, y - 10));
}

TEST_F(QuorletComponentTest, HandlesHitOnlyWhileSelected) {
    auto p = part(600, 500);
    // Puts the handles at the picture's corners without selecting the part, so the first miss is
    // tested at the handle's real place and not at the origin.
    p->updateHandles();
    // The rotate handle lies right of the picture, outside its pixels.
    double hx = p->rotatePoint->get_x() + 20, hy = p->rotatePoint->get_y() + 20;
    EXPECT_FALSE(hits(*p, hx, hy));
    pick(*p, 600, 500);
    release(600, 500);
    EXPECT_TRUE(hits(*p, hx, hy));
    EXPECT_TRUE(hits(*p, p->scalePoint->get_x() + 1, p->scalePoint->get_y() + 1));
    p->setSelected(false);
    EXPECT_FALSE(p->rotatePoint->get_visible());
    EXPECT_FALSE(hits(*p, hx, hy));
    // Deselecting keeps the mode and the points.
    EXPECT_DOUBLE_EQ(p->holdPoint.get_x(), 100);
}

TEST_F(QuorletComponentTest, TheRotateHandleTurnsThePictureAboutItsOrigin) {
    auto p = part(600, 500);
    // A start angle other than 0 shows that a turn is added to the angle the part already had.
    p->sprite->set_angle(10);
    pick(*p, 600, 500);
    release(600, 500);
    // Pivot at (600, 500); the handle's corner lies at (700, 452).
    double px = p->rotatePoint->get_x() + 2, py = p->rotatePoint->get_y() + 2;
    pick(*p, px, py);
    EXPECT_EQ(p->mode, Mode::ROTATE);
    EXPECT_DOUBLE_EQ(p->lastAngle, 10);
    // When rotating, holdPoint is measured from the pivot and not from the top-left as it is in a
    // move.
    EXPECT_DOUBLE_EQ(p->holdPoint.get_x(), px - 600);
    dragTo(600, 700); // straight below the pivot
    // The turn is the mouse's angle about the pivot now minus its angle at the grab, plus the
    // starting angle. Straight below is 90 degrees and the grab at (102, -46) is about -24.27, so
    // the result is about 90 + 24.27 + 10 = 124.27.
    double expected = 180 / std::numbers::pi * (std::atan2(200, 0) - std::atan2(py - 500, px - 600)) + 10;
    EXPECT_NEAR(p->sprite->get_angle(), expected, 1e-9);
    release(600, 700);
    EXPECT_EQ(p->mode, Mode::NONE);
    EXPECT_NEAR(p->sprite->get_angle(), expected, 1e-9);
}

TEST_F(QuorletComponentTest, TheScaleHandleMovesTheBottomRightCorner) {
    auto p = part(600, 500); // 200 x 96 at (500, 452)
    pick(*p, 600, 500);
    release(600, 500);
    // Grab the handle 4 px inside its corner (700, 548).
    pick(*p, 704, 552);
    EXPECT_EQ(p->mode, Mode::SCALE);
    // When scaling, holdPoint is the mouse minus the bottom-right corner, 704 - 700 = 4. It is
    // taken off again during the drag, so the corner does not jump to the mouse.
    EXPECT_DOUBLE_EQ(p->holdPoint.get_x(), 4);
    dragTo(904, 648); // corner to (900, 644): 400 x 192
    EXPECT_DOUBLE_EQ(p->sprite->scale->get_x(), 2);
    EXPECT_DOUBLE_EQ(p->sprite->scale->get_y(), 2);
    EXPECT_DOUBLE_EQ(p->sprite->get_width(), 400);
    EXPECT_DOUBLE_EQ(p->sprite->get_height(), 192);
    // The origin stays at half the unscaled frame, not half of 400 x 192, so later turns still go
    // about the picture's centre.
    EXPECT_DOUBLE_EQ(p->sprite->origin->get_x(), 100);
    EXPECT_DOUBLE_EQ(p->sprite->origin->get_y(), 48);
    release(904, 648);
    EXPECT_DOUBLE_EQ(p->scalePoint->get_x(), 900);
    EXPECT_DOUBLE_EQ(p->scalePoint->get_y(), 644);
    // Drawn where its hitbox is: the scaled picture's corners.
    kite::KtRect* b = p->sprite->getScreenBounds();
    EXPECT_DOUBLE_EQ(b->x, 500);
    EXPECT_DOUBLE_EQ(b->width, 400);
    // The bounds are read before put() gives the rectangle back; b must not be used after this.
    b->put();
}

TEST_F(QuorletComponentTest, ScalingPastZeroKeepsThePictureUsable) {
    auto p = part(600, 500);
    pick(*p, 600, 500);
    release(600, 500);
    pick(*p, 700, 548);
    // Width past zero, height doubled: both axes take the vertical factor.
    dragTo(300, 644);
    // The grab was exactly on the corner, so the offset is 0. The width would be 300 - 500 = -200
    // and is unusable, while the height is 644 - 452 = 192, a factor of 2, which serves for both
    // axes.
    EXPECT_DOUBLE_EQ(p->sprite->scale->get_y(), 2);
    EXPECT_DOUBLE_EQ(p->sprite->scale->get_x(), 2);
    // Both past zero: the size stays as it was.
    dragTo(300, 300);
    // Now the width would be -200 and the height 300 - 452 = -152. With no usable factor left, the
    // last good scale is kept, and the handle ends at 500 + 400 = 900.
    EXPECT_DOUBLE_EQ(p->sprite->scale->get_x(), 2);
    EXPECT_DOUBLE_EQ(p->sprite->get_width(), 400);
    release(300, 300);
    EXPECT_TRUE(std::isfinite(p->scalePoint->get_x()));
    EXPECT_DOUBLE_EQ(p->scalePoint->get_x(), 900);
}

struct WithinCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters and
    // digits.
    const char* name;
    double x, y; // the picture's top-left; it is 200 x 96
    bool within;
};

class QuorletComponentWithinTest : public QuorletComponentTest,
                                   public ::testing::WithParamInterface<WithinCase> {};

// Whole pixels: with blitting the screen bounds are floored first.
TEST_P(QuorletComponentWithinTest, AllowsLessThanFivePixelsOut) {
    const WithinCase& c = GetParam();
    auto p = part();
    // Moves the sprite directly, so x and y are its top-left and not the centre that part() takes.
    p->sprite->setPosition(c.x, c.y);
    kite::KtRect workspace(100, 100, 1144, 880); // right edge 1244, bottom 980
    // Right4 ends at 1048 + 200 = 1248, 4 past the edge at 1244, and passes; Right5 ends at 1249
    // and fails. LeftAndTop4 shows that the overshoots of the two axes are not added together.
    EXPECT_EQ(p->isWithin(&workspace), c.within);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuorletComponentWithinTest,
    ::testing::Values(WithinCase{"Inside", 100, 100, true}, WithinCase{"Left4", 96, 500, true},
                      WithinCase{"Left5", 95, 500, false}, WithinCase{"Top4", 500, 96, true},
                      WithinCase{"Top5", 500, 95, false}, WithinCase{"Right4", 1048, 500, true},
                      WithinCase{"Right5", 1049, 500, false}, WithinCase{"Bottom4", 500, 888, true},
                      WithinCase{"Bottom5", 500, 889, false}, WithinCase{"LeftAndTop4", 96, 96, true},
                      WithinCase{"OverThePanel", 1400, 500, false}, WithinCase{"FarAway", 3000, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// With quads the bounds keep their fractions: 4.9 pixels out is still within.
class QuorletComponentQuadsTest : public creator_test::CreatorGameTest {};

TEST_F(QuorletComponentQuadsTest, FractionsOfAPixelCountWithQuads) {
    // The game is started here and not in a SetUp because this test needs the other renderer,
    // chosen by the second argument.
    if (!start(nullptr, "opengl")) GTEST_SKIP() << game->why();
    auto p = kite::make<QuorletComponent>(std::string(kEye), 600.0, 500.0, 0xFFFFFFFFu);
    state().add(p);
    kite::KtRect workspace(100, 100, 1144, 880);
    struct Case {
        double x, y;
        // The limit of 5 is itself outside: 1048.9 + 200 is 4.9 past the right edge and passes,
        // 1049 + 200 is exactly 5 past it and fails.
        bool within;
    } cases[] = {{95.1, 500, true}, {95, 500, false}, {500, 95.1, true}, {500, 95, false}, {1048.9, 500, true},
                 {1049, 500, false}, {95.1, 95.1, true}};
    for (const auto& c : cases) {
        p->sprite->setPosition(c.x, c.y);
        EXPECT_EQ(p->isWithin(&workspace), c.within) << c.x << ", " << c.y;
    }
}

TEST_F(QuorletComponentTest, APartTooSmallToSeeIsAlwaysWithin) {
    auto p = part();
    p->sprite->setGraphicSize(4, 4);
    // setGraphicSize only changes the scale; the hitbox has to be brought up to date before the
    // width and height read 4.
    p->sprite->updateHitbox();
    p->sprite->setPosition(-500, -500);
    kite::KtRect workspace(100, 100, 1144, 880);
    // The part lies 600 pixels off the workspace on both axes, so only its tiny size can make this
    // true.
    EXPECT_TRUE(p->isWithin(&workspace));
}

TEST_F(QuorletComponentTest, ARotatedPartIsJudgedByItsTurnedBounds) {
    auto p = part(); // 200 x 96
    kite::KtRect box(0, 0, 210, 210);
    p->sprite->setPosition(5, 57); // centred in the box
    EXPECT_TRUE(p->isWithin(&box));
    kite::KtRect narrow(0, 0, 210, 100);
    p->sprite->setPosition(5, 2);
    EXPECT_TRUE(p->isWithin(&narrow));
    // The centre is at y = 2 + 48 = 50, so the turned picture reaches from -50 to 150 and sticks
    // out 50 pixels above and below. The unturned hitbox would still fit.
    p->sprite->set_angle(90); // now 96 wide and 200 high about its centre
    EXPECT_FALSE(p->isWithin(&narrow));
}

TEST_F(QuorletComponentTest, MovingSoundsOnPickAndPlaceAndTurningIsSilent) {
    auto playing = [](const char* key) {
        auto sound = platform::Assets::getSound(key, true);
        int n = 0;
        kite::KtG::sound->get_list()->forEach([&](const std::shared_ptr<kite::KtSound>& s) {
            // Sounds are told apart by their sound object, and entries that have stopped but are
            // still in the list are not counted.
            if (s->_sound == sound && s->get_playing()) ++n;
        });
        return n;
    };
    auto p = part(600, 500);
    p->updateHandles();
    // Straight onto the rotate handle: no pick sound, and no place sound after.
    double hx = p->rotatePoint->get_x() + 5, hy = p->rotatePoint->get_y() + 5;
    // The part is not selected yet, but setSelected looks at the handles as well, so a point on
    // one starts a turn at once.
    pick(*p, hx, hy);
    EXPECT_EQ(p->mode, Mode::ROTATE);
    dragTo(hx + 30, hy + 60);
    release(hx + 30, hy + 60);
    EXPECT_EQ(playing(game::AssetKeys::SOUND_COMPONENT_PICK), 0);
    EXPECT_EQ(playing(game::AssetKeys::SOUND_COMPONENT_PLACE), 0);
    // A move sounds the pick on the press and the place on the release.
    p->setSelected(false);
    // Deselecting leaves the mode alone, so it is reset by hand to let the second half start like
    // a fresh part.
    p->mode = Mode::NONE;
    pick(*p, 600, 500);
    EXPECT_EQ(p->mode, Mode::MOVE);
    EXPECT_EQ(playing(game::AssetKeys::SOUND_COMPONENT_PICK), 1);
    // There is no drag in between: the place sound belongs to the end of a move, even one that
    // went nowhere.
    release(600, 500);
    EXPECT_EQ(playing(game::AssetKeys::SOUND_COMPONENT_PLACE), 1);
}

TEST_F(QuorletComponentTest, ASecondDestroyIsHarmlessAndADestroyedPartHitsNothing) {
    auto p = part(600, 500);
    // Keeps the sprite alive on its own, so its state can still be read after the part has been
    // destroyed.
    auto sprite = p->sprite;
    state().remove(p);
    p->destroy();
    // A null origin is the sign of a destroyed sprite that these tests look for.
    EXPECT_EQ(sprite->origin, nullptr);
    p->destroy();
    EXPECT_FALSE(hits(*p, 600, 500));
    kite::KtRect everything(-5000, -5000, 10000, 10000);
    EXPECT_FALSE(p->isWithin(&everything));
    kite::KtPoint at(600, 500);
    // These calls have no expectations of their own; the test passes if none of them touches what
    // destroy() has released.
    p->setSelected(true, &at);
    p->setSelected(false);
    p->setColour(0xFF00FF00u);
    step(2);
}

} // namespace
