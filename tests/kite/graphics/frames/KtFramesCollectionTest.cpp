/*
 * Checks the collections that cut a graphic into frames: tile grids, whole or partial image
 * frames, and plain collections filled by hand. A collection with a type registers itself on its
 * graphic, and the static makers search there for matching geometry before building a new one. The
 * tests therefore request the same or slightly different geometry twice and compare the returned
 * objects. Others check the grid arithmetic, the clamping of regions, the handling of repeated
 * names and the removal of destroyed collections from the search.
 */
#include "../GraphicsTestSupport.h"

#include "kite/KtMake.h"
#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/graphics/frames/KtTileFrames.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"

using namespace kite;
using graphics_test::GraphicsTest;

class KtFramesCollectionTest : public GraphicsTest {
protected:
    // The null check uses ASSERT so that the lines after it cannot follow a null frame. It leaves
    // this helper only, and the calling test goes on.
    static void expectRect(const KtFramePtr& f, double x, double y, double w, double h) {
        ASSERT_TRUE(f && f->get_frame());
        EXPECT_DOUBLE_EQ(f->get_frame()->x, x);
        EXPECT_DOUBLE_EQ(f->get_frame()->y, y);
        EXPECT_DOUBLE_EQ(f->get_frame()->width, w);
        EXPECT_DOUBLE_EQ(f->get_frame()->height, h);
    }
};

TEST_F(KtFramesCollectionTest, GridRowByRow) {
    auto g = cache().create(64, 32, 0xFF000000);
    auto tiles = KtTileFrames::fromGraphic(g, KtPoint::get(16, 16));
    EXPECT_EQ(tiles->numCols, 4);
    EXPECT_EQ(tiles->numRows, 2);
    ASSERT_EQ(tiles->numFrames(), 8u);
    // Frames are numbered along each row: with 4 columns, index 5 is row 1, column 1, which starts
    // at (16, 16).
    expectRect(tiles->getByIndex(5), 16, 16, 16, 16);
    EXPECT_DOUBLE_EQ(tiles->getByIndex(5)->sourceSize->get_x(), 16);
}

TEST_F(KtFramesCollectionTest, SpacingAndLeftoverPixels) {
    auto g = cache().create(70, 32, 0xFF000000);
    auto plain = KtTileFrames::fromGraphic(g, KtPoint::get(16, 16));
    EXPECT_EQ(plain->numCols, 4);
    // The last tile needs no spacing after it, so one gap is added to the width before dividing:
    // (70 + 2) / (16 + 2) = 4 exactly. Without spacing, 70 / 16 also gives 4 and leaves 6 pixels
    // unused.
    auto spaced = KtTileFrames::fromGraphic(g, KtPoint::get(16, 16), nullptr, KtPoint::get(2, 0));
    EXPECT_NE(spaced, plain);
    ASSERT_EQ(spaced->numCols, 4);
    for (int i = 0; i < 4; ++i) expectRect(spaced->getByIndex(i), i * 18, 0, 16, 16);
}

TEST_F(KtFramesCollectionTest, RegionWithBorderAndSpacing) {
    auto g = cache().create(40, 40, 0xFF000000);
    // A region height of 0 means down to the graphic's bottom edge, here 40 - 3 = 37.
    auto tiles = KtTileFrames::fromGraphic(g, KtPoint::get(8, 8), KtRect::get(2, 3, 30, 0), KtPoint::get(1, 2));
    // Width 30 + 1 over 9 gives 3 columns; height to the edge (37) + 2 over 10 gives 3 rows.
    EXPECT_EQ(tiles->numCols, 3);
    EXPECT_EQ(tiles->numRows, 3);
    // Index 4 is the middle tile: x = 2 + 9 = 11 and y = 3 + 10 = 13.
    expectRect(tiles->getByIndex(4), 11, 13, 8, 8);
    expectRect(tiles->getByIndex(8), 20, 23, 8, 8);
}

TEST_F(KtFramesCollectionTest, TileSizeIsFlooredInPlaceAfterTheLookup) {
    auto g = cache().create(64, 32, 0xFF000000);
    KtPoint* size = KtPoint::get(15.7, 16);
    auto a = KtTileFrames::fromGraphic(g, size);
    EXPECT_EQ(size->get_x(), 15);
    expectRect(a->getByIndex(1), 15, 0, 15, 16);
    // The search runs with 15.7 before flooring, while the stored grid has 15, so nothing matches
    // and a second grid is built. Asking for 15 directly does match, and returns the first.
    auto b = KtTileFrames::fromGraphic(g, KtPoint::get(15.7, 16));
    EXPECT_NE(a, b);
    EXPECT_EQ(KtTileFrames::fromGraphic(g, KtPoint::weak(15, 16)), a);
}

TEST_F(KtFramesCollectionTest, EqualGeometrySharesOneGrid) {
    auto g = cache().create(64, 32, 0xFF000000);
    auto a = KtTileFrames::fromGraphic(g, KtPoint::get(16, 16), KtRect::get(0, 0, 64, 32), KtPoint::get(0, 0));
    // Leaving out the region and spacing means the same as the whole graphic with zero spacing, so
    // the search finds the first grid.
    EXPECT_EQ(KtTileFrames::fromGraphic(g, KtPoint::weak(16, 16)), a);
    EXPECT_EQ(KtTileFrames::fromGraphic(g, KtPoint::weak(16, 16), KtRect::weak(0, 0, 64, 32)), a);
    EXPECT_NE(KtTileFrames::fromGraphic(g, KtPoint::get(16, 16), nullptr, KtPoint::get(1, 0)), a);
    // Two grids are registered: the shared one and the one with spacing.
    EXPECT_EQ(g->getCollectionsOfType(KtFrameCollectionType::TILES()).size(), 2u);
}

TEST_F(KtFramesCollectionTest, ImageFrameLookups) {
    auto g = cache().create(20, 10, 0xFF000000);
    auto whole = KtImageFrame::fromGraphic(g);
    EXPECT_EQ(KtImageFrame::fromGraphic(g), whole);
    EXPECT_EQ(g->get_imageFrame(), whole);
    // A zero width is widened to the graphic's edge, but the search matches neither the whole
    // frame nor the earlier request of this kind, so two equal calls make two collections.
    auto open = KtImageFrame::fromGraphic(g, KtRect::get(0, 0, 0, 10));
    auto open2 = KtImageFrame::fromGraphic(g, KtRect::get(0, 0, 0, 10));
    EXPECT_NE(open, whole);
    EXPECT_NE(open, open2);
    expectRect(open->get_frame(), 0, 0, 20, 10);
    auto part = KtImageFrame::fromGraphic(g, KtRect::get(5, 0, 5, 5));
    EXPECT_EQ(KtImageFrame::fromGraphic(g, KtRect::get(5, 0, 5, 5)), part);
    EXPECT_EQ(KtImageFrame::fromGraphic(nullptr), nullptr);
    EXPECT_EQ(KtImageFrame::fromRectangle(std::string("missing.png")), nullptr);
}

TEST_F(KtFramesCollectionTest, EmptyImageFramesAreNeverFound) {
    auto g = cache().create(10, 10, 0xFF000000);
    // The region starts past the right edge, so clamping leaves (10, 0, 0, 5). The request below
    // asks for just that geometry, and the EMPTY type must keep it from matching.
    auto a = KtImageFrame::fromGraphic(g, KtRect::get(20, 0, 5, 5));
    a->get_frame()->type = KtFrame::EMPTY;
    EXPECT_NE(KtImageFrame::fromGraphic(g, KtRect::get(10, 0, 0, 5)), a);
}

TEST_F(KtFramesCollectionTest, RegionsAreClampedToTheGraphic) {
    auto g = cache().create(100, 100, 0xFF000000);
    auto c = make<KtFramesCollection>(g, KtFrameCollectionType::USER("test"));
    // The left part is cut away and the right edge stays at 10, so the width shrinks to 10 without
    // a warning.
    expectRect(c->addSpriteSheetFrame(KtRect::get(-10, 0, 20, 20)), 0, 0, 10, 20);
    EXPECT_TRUE(logged.empty());
    // Nothing of this region lies inside the graphic: x is pulled back to 100 and the width
    // becomes 0, which is worth a warning. The frame has no name, hence "null" in the text.
    expectRect(c->addSpriteSheetFrame(KtRect::get(120, 0, 20, 20)), 100, 0, 0, 20);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0],
              "[WARNING] The frame null has incorrect data and results in an image with the size of (0, 0)");
}

TEST_F(KtFramesCollectionTest, NamedFramesKeepTheFirstUnlessOverwritten) {
    auto g = cache().create(10, 10, 0xFF000000);
    auto c = make<KtFramesCollection>(g, KtFrameCollectionType::USER("names"));
    auto first = make<KtFrame>(g);
    first->name = "run";
    first->set_frame(KtRect::get(0, 0, 1, 1));
    auto second = make<KtFrame>(g);
    second->name = "run";
    second->set_frame(KtRect::get(1, 0, 1, 1));
    EXPECT_EQ(c->pushFrame(first), first);
    // A name already taken gives back the existing frame, and the new one is not added.
    EXPECT_EQ(c->pushFrame(second), first);
    EXPECT_EQ(c->numFrames(), 1u);
    // Overwriting points the name at the new frame and adds it to the list, but the old frame
    // stays there, so the count goes to 2.
    EXPECT_EQ(c->pushFrame(second, true), second);
    EXPECT_EQ(c->numFrames(), 2u);
    EXPECT_EQ(c->framesByName.at("run"), second);
    second->destroy();
}

TEST_F(KtFramesCollectionTest, UserKindsAreSeparateKeys) {
    auto g = cache().create(10, 10, 0xFF000000);
    // The returned pointer can be dropped because the graphic keeps a collection that has a type.
    make<KtFramesCollection>(g, KtFrameCollectionType::USER("a"));
    make<KtFramesCollection>(g, KtFrameCollectionType::USER("b"));
    make<KtFramesCollection>(g); // no type: not registered
    EXPECT_EQ(g->getCollectionsOfType(KtFrameCollectionType::USER("a")).size(), 1u);
    EXPECT_EQ(g->getCollectionsOfType(KtFrameCollectionType::USER("b")).size(), 1u);
    EXPECT_EQ(g->get_frameCollections().size(), 2u);
}

TEST_F(KtFramesCollectionTest, DestroyedCollectionsAreNeverFoundAgain) {
    auto g = cache().create(64, 32, 0xFF000000);
    auto tiles = KtTileFrames::fromGraphic(g, KtPoint::get(16, 16));
    auto image = g->get_imageFrame();
    // Taken while both collections are alive, so the later comparison shows that destroying them
    // returns their points to the pool.
    size_t pointsBefore = KtPoint::pool().inUse();
    tiles->destroy();
    image->destroy();
    EXPECT_TRUE(tiles->destroyed());
    EXPECT_FALSE(tiles->region);
    EXPECT_LT(KtPoint::pool().inUse(), pointsBefore);
    EXPECT_TRUE(g->getCollectionsOfType(KtFrameCollectionType::TILES()).empty());
    // The same geometry must build a fresh grid; finding the destroyed one would give a collection
    // without frames.
    auto again = KtTileFrames::fromGraphic(g, KtPoint::get(16, 16));
    EXPECT_NE(again, tiles);
    EXPECT_EQ(again->numFrames(), 8u);
    auto image2 = g->get_imageFrame();
    EXPECT_NE(image2, image);
    EXPECT_EQ(image2->numFrames(), 1u);
    tiles->destroy(); // twice is harmless
}

TEST_F(KtFramesCollectionTest, ZeroTileSizeGivesOneRowOrColumn) {
    auto g = cache().create(4, 4, 0xFF000000);
    // A zero tile width cannot divide the graphic, so it counts as one column and a message is
    // logged. The height still divides normally: 4 / 2 = 2 rows.
    auto tiles = KtTileFrames::fromGraphic(g, KtPoint::get(0, 2));
    EXPECT_EQ(tiles->numCols, 1);
    EXPECT_EQ(tiles->numRows, 2);
    EXPECT_FALSE(logged.empty());
    // A tile and spacing that cancel out cut one column instead of running away.
    auto odd = KtTileFrames::fromGraphic(g, KtPoint::get(-2, 2), nullptr, KtPoint::get(2, 0));
    EXPECT_EQ(odd->numCols, 1);
}
