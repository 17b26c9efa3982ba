/*
 * Checks geometry, hit testing, stage settings and drawing of display objects against numbers
 * worked out by hand. Transforms are set through properties such as position, scale and rotation,
 * then read back as sizes, converted points or hit results, so each test runs the chain from an
 * object through its parents. Mouse and hit tests use a Stage as the root, and the stage itself is
 * the answer when no object below it takes the hit.
 */
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(DisplayObjectTest, BoundsWidthAndHeightFollowTheTransform) {
    auto s = std::make_shared<Sprite>();
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0);
    shape->graphics().drawRect(0, 0, 30, 16);
    shape->graphics().endFill();
    s->addChild(shape);
    auto tall = std::make_shared<Bitmap>(BitmapData::create(10, 30));
    // The bitmap starts where the 16 high rectangle ends, so the children together reach 16 + 30 =
    // 46 in height, while the width is that of the wider one, 30.
    tall->setY(16);
    s->addChild(tall);
    EXPECT_DOUBLE_EQ(s->width(), 30);
    EXPECT_DOUBLE_EQ(s->height(), 46);
    s->setScaleX(2);
    s->setScaleY(0.5);
    EXPECT_DOUBLE_EQ(s->width(), 60);
    EXPECT_DOUBLE_EQ(s->height(), 23);
    // The new scale comes from the unscaled width, 15 / 30 = 0.5, and replaces the old scale of 2
    // instead of multiplying it.
    s->setWidth(15);
    EXPECT_DOUBLE_EQ(s->scaleX(), 0.5);
    shape->setRotation(90);
    // The quarter turn maps (x, y) to (-y, x), so the 30 by 16 rectangle spans x from -16 to 0 and
    // becomes 30 high. The result is in the parent's own coordinates, so the parent's scale does
    // not enter into it.
    Rectangle r = shape->getBounds(s.get());
    EXPECT_NEAR(r.x, -16, 1e-9);
    EXPECT_NEAR(r.width, 16, 1e-9);
    EXPECT_NEAR(r.height, 30, 1e-9);
}

TEST(DisplayObjectTest, RotationIsKeptWithinHalfTurns) {
    Shape s;
    // Whole turns are added or removed until the angle fits: 270 - 360 = -90 and -190 + 360 = 170.
    // Half a turn stays at 180 and does not become -180.
    const std::pair<double, double> cases[] = {{90, 90}, {270, -90}, {-190, 170}, {540, 180}, {360, 0}};
    for (auto [in, out] : cases) {
        s.setRotation(in);
        EXPECT_DOUBLE_EQ(s.rotation(), out) << in;
    }
}

TEST(DisplayObjectTest, LocalAndGlobalPointsAndMouse) {
    auto stage = Stage::create(200, 200);
    auto outer = std::make_shared<Sprite>();
    outer->setX(50);
    outer->setY(20);
    outer->setScaleX(2);
    auto inner = std::make_shared<Sprite>();
    inner->setX(10);
    // A scroll rectangle shifts the content by minus its origin. Local x = 5 therefore sits at 0,
    // plus the offset 10, times the outer scale 2, plus 50, which makes 70.
    inner->setScrollRect(Rectangle(5, 0, 100, 100));
    outer->addChild(inner);
    stage->addChild(outer);
    Point g = inner->localToGlobal({5, 3});
    EXPECT_DOUBLE_EQ(g.x, 70);
    EXPECT_DOUBLE_EQ(g.y, 23);
    Point l = inner->globalToLocal(g);
    EXPECT_DOUBLE_EQ(l.x, 5);
    EXPECT_DOUBLE_EQ(l.y, 3);
    stage->setMousePosition(90, 40);
    // The same chain backwards: (90 - 50) / 2 = 20, minus 10, plus the scroll offset 5, gives 15.
    EXPECT_DOUBLE_EQ(inner->mouseX(), 15);
    EXPECT_DOUBLE_EQ(inner->mouseY(), 20);
    // Without a stage there is no mouse position to convert, and the result is 0.
    auto loose = std::make_shared<Sprite>();
    EXPECT_DOUBLE_EQ(loose->mouseX(), 0);
}

TEST(DisplayObjectTest, HitTestPointByBoundsAndByShape) {
    auto stage = Stage::create(100, 100);
    auto s = std::make_shared<Sprite>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawCircle(50, 50, 20);
    s->graphics().endFill();
    stage->addChild(s);
    EXPECT_TRUE(s->hitTestPoint(50, 50));
    // The point lies in the circle's box from 30 to 70, but 18 away on both axes is a distance of
    // about 25.5, more than the radius 20. Only the shape test, switched on by the last argument,
    // rejects it.
    EXPECT_TRUE(s->hitTestPoint(32, 32));
    EXPECT_FALSE(s->hitTestPoint(32, 32, true));
    EXPECT_TRUE(s->hitTestPoint(50, 65, true));
    EXPECT_FALSE(s->hitTestPoint(10, 10));
    EXPECT_EQ(stage->hitTestInteractive({50, 50}), s.get());
    // An object with the mouse disabled is passed over, and the hit falls to the stage.
    s->setMouseEnabled(false);
    EXPECT_EQ(stage->hitTestInteractive({50, 50}), stage.get());
}

TEST(DisplayObjectTest, MouseChildrenHandsHitsToTheParent) {
    auto stage = Stage::create(100, 100);
    auto parent = std::make_shared<Sprite>();
    auto child = std::make_shared<Sprite>();
    child->graphics().beginFill(0);
    child->graphics().drawRect(0, 0, 10, 10);
    child->graphics().endFill();
    parent->addChild(child);
    stage->addChild(parent);
    EXPECT_EQ(stage->hitTestInteractive({5, 5}), child.get());
    parent->setMouseChildren(false);
    EXPECT_EQ(stage->hitTestInteractive({5, 5}), parent.get());
    // The parent draws nothing itself, so once its only child is hidden there is no area left to
    // hit.
    child->setVisible(false);
    EXPECT_EQ(stage->hitTestInteractive({5, 5}), stage.get());
}

TEST(DisplayObjectTest, StageKeepsTheLastGoodSizeAndHooksDisplayState) {
    auto stage = Stage::create(1280, 720);
    stage->setStageSize(0, 0);
    EXPECT_EQ(stage->stageWidth(), 1280);
    EXPECT_EQ(stage->stageHeight(), 720);
    // The size is taken or refused as a whole: a zero height also keeps the valid new width from
    // being used.
    stage->setStageSize(800, 0);
    EXPECT_EQ(stage->stageWidth(), 1280);
    stage->setStageSize(800, 600);
    EXPECT_EQ(stage->stageWidth(), 800);
    EXPECT_EQ(stage->stage(), stage.get());
    // Pins the numeric values, so reordering these enumerators fails here.
    EXPECT_EQ(static_cast<int>(StageScaleMode::NO_SCALE), 2);
    EXPECT_EQ(static_cast<int>(StageAlign::TOP_LEFT), 6);

    StageDisplayState seen = StageDisplayState::NORMAL;
    stage->setDisplayStateHandler([&](StageDisplayState s) { seen = s; });
    stage->setDisplayState(StageDisplayState::FULL_SCREEN_INTERACTIVE);
    EXPECT_EQ(seen, StageDisplayState::FULL_SCREEN_INTERACTIVE);
    EXPECT_EQ(stage->displayState(), StageDisplayState::FULL_SCREEN_INTERACTIVE);
    EXPECT_EQ(stage->window().context().type, "opengl");
    stage->window().setContextType("software");
    EXPECT_EQ(stage->window().context().type, "software");
}

TEST(DisplayObjectTest, FocusDoesNotKeepObjectsAlive) {
    auto stage = Stage::create(10, 10);
    auto s = std::make_shared<Sprite>();
    // The stage takes a plain pointer and no ownership. When the last shared pointer goes, focus()
    // has to report null instead of the old address.
    stage->setFocus(s.get());
    EXPECT_EQ(stage->focus(), s.get());
    s.reset();
    EXPECT_EQ(stage->focus(), nullptr);
}

TEST(DisplayObjectTest, FiltersAreStoredAndMovieClipHasOneFrame) {
    MovieClip clip;
    EXPECT_FALSE(clip.filters().has_value());
    // An empty list and no list are different states: the first still counts as having filters
    // set.
    clip.setFilters(std::vector<BitmapFilterPtr>{});
    EXPECT_TRUE(clip.filters().has_value());
    clip.setFilters(std::nullopt);
    EXPECT_FALSE(clip.filters().has_value());
    EXPECT_EQ(clip.currentFrame(), 1);
    EXPECT_EQ(clip.totalFrames(), 1);
}

TEST(DisplayObjectTest, BitmapDataDrawsADisplayObject) {
    auto shape = std::make_shared<Shape>();
    shape->setX(100);  // the object's own transform is left out of draw
    shape->graphics().beginFill(0x00FF00);
    shape->graphics().drawRect(0, 0, 4, 4);
    shape->graphics().endFill();
    shape->graphics().lineStyle(1, 0xFF0000);
    // A line of thickness 1 centred on y = 6.5 covers exactly y from 6 to 7, so row 6 is filled
    // without being shared with a neighbour.
    shape->graphics().moveTo(0, 6.5);
    shape->graphics().lineTo(8, 6.5);
    auto target = BitmapData::create(10, 10, true, 0);
    // Moves the drawing right by 2, so the square fills columns 2 to 5 and column 6 stays empty.
    Matrix m(1, 0, 0, 1, 2, 0);
    target->draw(*shape, &m);
    EXPECT_EQ(target->getPixel32(2, 0), 0xFF00FF00u);
    EXPECT_EQ(target->getPixel32(5, 3), 0xFF00FF00u);
    EXPECT_EQ(target->getPixel32(6, 3), 0u);
    // The mask drops alpha, so only the line's colour is checked here.
    EXPECT_EQ(target->getPixel32(5, 6) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(target->getPixel32(0, 0), 0u);
}
