/*
 * Checks how a frame maps a region of a graphic, possibly stored turned, to the upright picture it
 * stands for. The helpers build a graphic whose colours encode their own coordinates and a frame
 * with its matrices prepared, so a test can tell exactly which source pixel landed where. Matrix
 * tests push single points through the tile and blit matrices, paint tests read pixels back, and
 * clip and copy tests examine the frames that result. Tests that need the tile matrix switch the
 * render mode before building the frame, since the matrices are cached at that point.
 */
#include "../GraphicsTestSupport.h"

#include "kite/KtMake.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"

using namespace kite;
using graphics_test::GraphicsTest;

namespace {

// A w x h graphic whose pixel (x, y) is opaque with red = x and green = y.
KtGraphicPtr gridGraphic(int w, int h) {
    // Coordinates must stay below 256, or they would spill into the neighbouring channel. The
    // fixed blue of 0x80 keeps even pixel (0, 0) distinct from a cleared one.
    auto bitmap = platform::BitmapData::create(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bitmap->setPixel32(x, y, 0xFF000000u | (x << 16) | (y << 8) | 0x80);
    return KtGraphic::fromBitmapData(bitmap);
}

// Gives the colour expected for source pixel (x, y). It repeats the formula in gridGraphic, so the
// two must change together.
uint32_t pixelAt(int x, int y) { return 0xFF000000u | (x << 16) | (y << 8) | 0x80; }

// Builds a frame ready to draw; sw and sh are the size of the upright picture, not of the region.
// The matrices are cached last because they depend on the region, size, offset and angle set
// before. The caller destroys the frame.
KtFramePtr makeFrame(const KtGraphicPtr& g, KtRect* region, double sw, double sh, int angle = 0, double ox = 0,
                     double oy = 0) {
    auto f = make<KtFrame>(g, angle);
    f->set_frame(region);
    f->sourceSize->set(sw, sh);
    f->offset->set(ox, oy);
    f->cacheFrameMatrix();
    return f;
}

platform::Point apply(const KtMatrix& m, double x, double y) { return m.transformPoint({x, y}); }

} // namespace

class KtFrameTest : public GraphicsTest {};

TEST_F(KtFrameTest, UvHoldsEdgesNotSizes) {
    auto g = gridGraphic(8, 4);
    auto f = makeFrame(g, KtRect::get(2, 1, 4, 2), 4, 2);
    EXPECT_DOUBLE_EQ(f->uv->x, 0.25);
    EXPECT_DOUBLE_EQ(f->uv->y, 0.25);
    // Width and height hold the right and bottom edges: (2 + 4) / 8 and (1 + 2) / 4 are both 0.75,
    // whereas the sizes would be 0.5.
    EXPECT_DOUBLE_EQ(f->uv->width, 0.75);
    EXPECT_DOUBLE_EQ(f->uv->height, 0.75);
    f->destroy();
}

TEST_F(KtFrameTest, BlitModeMatrixIsTheIdentity) {
    auto g = gridGraphic(8, 4);
    auto f = makeFrame(g, KtRect::get(2, 1, 4, 2), 4, 2, 90);
    EXPECT_FALSE(f->tileMatrix);
    // Filled with threes so that an identity result proves every field is overwritten and that the
    // turn and flips are ignored in this mode.
    KtMatrix m(3, 3, 3, 3, 3, 3);
    f->prepareMatrix(m, 90, true, true);
    EXPECT_EQ(m, KtMatrix());
    f->destroy();
}

TEST_F(KtFrameTest, QuadMatricesForEveryTurnAndFlip) {
    // The mode has to be set before makeFrame, because a frame whose matrices are cached in blit
    // mode has no tile matrix.
    KtG::renderTile = true;
    KtG::renderBlit = false;
    auto g = gridGraphic(8, 4);
    auto f = makeFrame(g, KtRect::get(2, 1, 4, 2), 4, 2);
    ASSERT_TRUE(f->tileMatrix);
    // The turn comes first and the flips then mirror the turned picture. For 90 degrees, (1, 0)
    // goes to (2 - 0, 1) = (2, 1) in a picture now 2 wide and 4 high; flipX gives x = 2 - 2 = 0
    // and flipY gives y = 4 - 1 = 3.
    struct Case { int rotation; bool flipX, flipY; double x, y; };
    // Where the region point (1, 0) lands in the turned, mirrored 4 x 2 picture.
    for (Case c : {Case{0, false, false, 1, 0}, Case{0, true, false, 3, 0}, Case{0, false, true, 1, 2},
                   Case{0, true, true, 3, 2}, Case{90, false, false, 2, 1}, Case{90, true, false, 0, 1},
                   Case{90, false, true, 2, 3}, Case{-90, false, false, 0, 3}, Case{-90, true, false, 2, 3},
                   Case{-90, false, true, 0, 1}}) {
        KtMatrix m;
        f->prepareMatrix(m, c.rotation, c.flipX, c.flipY);
        platform::Point p = apply(m, 1, 0);
        EXPECT_DOUBLE_EQ(p.x, c.x) << c.rotation << c.flipX << c.flipY;
        EXPECT_DOUBLE_EQ(p.y, c.y) << c.rotation << c.flipX << c.flipY;
    }
    KtMatrix plain;
    f->prepareMatrix(plain);
    // With no turn or flip asked for, the result is the cached tile matrix itself.
    const auto& t = *f->tileMatrix;
    EXPECT_EQ(plain, KtMatrix(t[0], t[1], t[2], t[3], t[4], t[5]));
    f->destroy();
}

TEST_F(KtFrameTest, TurnedRegionsPlaceTheirContentUpright) {
    KtG::renderTile = true;
    KtG::renderBlit = false;
    auto g = gridGraphic(8, 8);
    struct Case { int angle; double u, v, x, y; };
    // A 4 x 2 region: angle 90 sends (u, v) to (2 - v, u), angle -90 to (v, 4 - u).
    for (Case c : {Case{90, 0, 0, 2, 0}, Case{90, 4, 2, 0, 4}, Case{-90, 0, 0, 0, 4}, Case{-90, 4, 2, 2, 0}}) {
        auto f = makeFrame(g, KtRect::get(1, 1, 4, 2), 2, 4, c.angle);
        const auto& t = *f->tileMatrix;
        KtMatrix tile(t[0], t[1], t[2], t[3], t[4], t[5]);
        platform::Point p = apply(tile, c.u, c.v);
        EXPECT_DOUBLE_EQ(p.x, c.x);
        EXPECT_DOUBLE_EQ(p.y, c.y);
        const auto& b = *f->blitMatrix;
        KtMatrix blit(b[0], b[1], b[2], b[3], b[4], b[5]);
        // The tile matrix takes points relative to the region, the blit matrix points of the whole
        // bitmap. Adding the region's origin (1, 1) makes both describe the same point, so they
        // must agree.
        platform::Point q = apply(blit, c.u + 1, c.v + 1);
        EXPECT_DOUBLE_EQ(q.x, c.x);
        EXPECT_DOUBLE_EQ(q.y, c.y);
        f->destroy();
    }
}

TEST_F(KtFrameTest, FlipsUseTheTruncatedSizeAndOwnFlipsCancel) {
    KtG::renderTile = true;
    KtG::renderBlit = false;
    auto g = gridGraphic(16, 4);
    auto f = makeFrame(g, KtRect::get(0, 0, 10, 4), 10.5, 4);
    KtMatrix m;
    f->prepareMatrix(m, 0, true, false);
    EXPECT_DOUBLE_EQ(m.a, -1);
    // The mirror uses the source width cut to a whole number, 10 rather than 10.5, so x becomes 10
    // - x.
    EXPECT_DOUBLE_EQ(m.tx, 10);
    // The frame's own flip and the requested one cancel out in prepareMatrix, which leaves the
    // scale at 1.
    f->flipX = true;
    f->prepareMatrix(m, 0, true, false);
    EXPECT_DOUBLE_EQ(m.a, 1);
    // This call applies just the requested flip and disregards the frame's own, so the mirror is
    // back.
    f->prepareTransformedBlitMatrix(m, 0, true, false);
    EXPECT_DOUBLE_EQ(m.a, -1);
    f->destroy();
}

TEST_F(KtFrameTest, PaintCopiesTheRegionAtItsOffset) {
    auto g = gridGraphic(8, 4);
    auto f = makeFrame(g, KtRect::get(2, 1, 3, 2), 5, 4, 0, 1, 2);
    auto out = f->paint();
    ASSERT_EQ(out->width(), 5);
    ASSERT_EQ(out->height(), 4);
    EXPECT_EQ(out->getPixel32(0, 0), 0u);
    // The region's first pixel (2, 1) lands at the offset (1, 2), and its last, (4, 2), at (3, 3).
    // The rest of the 5 x 4 picture stays transparent.
    EXPECT_EQ(out->getPixel32(1, 2), pixelAt(2, 1));
    EXPECT_EQ(out->getPixel32(3, 3), pixelAt(4, 2));
    EXPECT_EQ(out->getPixel32(4, 3), 0u);
    platform::Point dest(1, 0);
    auto target = platform::BitmapData::create(8, 8, true, 0xFF0000FF);
    f->paint(target, &dest);
    EXPECT_EQ(target->getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_EQ(target->getPixel32(1, 0), 0u); // cleared under the picture box
    // The destination point adds to the offset: (1, 0) + (1, 2) = (2, 2).
    EXPECT_EQ(target->getPixel32(2, 2), pixelAt(2, 1));
    f->destroy();
}

TEST_F(KtFrameTest, PaintOfATurnedRegion) {
    auto g = gridGraphic(4, 4);
    // The region holds a 3 x 2 picture turned: pixel (u, v) shows at (2 - v, u).
    auto f = makeFrame(g, KtRect::get(1, 0, 2, 3), 3, 2, 90);
    auto out = f->paint();
    ASSERT_EQ(out->width(), 3);
    ASSERT_EQ(out->height(), 2);
    // Walks the region as it is stored, 2 wide and 3 high. For u = 1, v = 0 the bitmap pixel (2,
    // 0) must show at (2, 1).
    for (int v = 0; v < 3; ++v)
        for (int u = 0; u < 2; ++u) EXPECT_EQ(out->getPixel32(2 - v, u), pixelAt(1 + u, v)) << u << "," << v;
    f->destroy();
}

TEST_F(KtFrameTest, PaintRotatedAndFlippedInPixels) {
    auto g = gridGraphic(3, 2);
    auto f = makeFrame(g, KtRect::get(0, 0, 3, 2), 3, 2);
    // Given no target, the paint makes a bitmap of the turned size. Source pixel (2, 0) ends up at
    // (1, 2); with -90 below it ends up at (0, 0).
    auto turned = f->paintRotatedAndFlipped(nullptr, nullptr, 90);
    ASSERT_EQ(turned->width(), 2);
    ASSERT_EQ(turned->height(), 3);
    for (int v = 0; v < 2; ++v)
        for (int u = 0; u < 3; ++u) EXPECT_EQ(turned->getPixel32(1 - v, u), pixelAt(u, v));
    // Both flips together keep the 3 x 2 size and send (0, 0) to the opposite corner (2, 1).
    auto mirrored = f->paintRotatedAndFlipped(nullptr, nullptr, 0, true, true);
    for (int v = 0; v < 2; ++v)
        for (int u = 0; u < 3; ++u) EXPECT_EQ(mirrored->getPixel32(2 - u, 1 - v), pixelAt(u, v));
    auto back = f->paintRotatedAndFlipped(nullptr, nullptr, -90);
    for (int v = 0; v < 2; ++v)
        for (int u = 0; u < 3; ++u) EXPECT_EQ(back->getPixel32(v, 2 - u), pixelAt(u, v));
    f->destroy();
}

TEST_F(KtFrameTest, RotatedPaintSwapsTheSize) {
    auto g = gridGraphic(30, 20);
    auto f = makeFrame(g, KtRect::get(0, 0, 30, 20), 30, 20);
    auto out = f->paintRotatedAndFlipped(nullptr, nullptr, 90);
    EXPECT_EQ(out->width(), 20);
    EXPECT_EQ(out->height(), 30);
    f->destroy();
}

TEST_F(KtFrameTest, MergeResizeAndEmptyFrames) {
    auto g = KtGraphic::fromRectangle(2, 2, 0x00000000);
    auto f = makeFrame(g, KtRect::get(0, 0, 2, 2), 2, 2);
    auto target = platform::BitmapData::create(2, 2, true, 0xFFFF0000);
    f->paint(target, nullptr, true);
    EXPECT_EQ(target->getPixel32(0, 0), 0xFFFF0000u); // merged: shows through the transparent picture
    // Without merging, the box is cleared before drawing. The target already has the picture's
    // size, so the resize option keeps and returns it.
    EXPECT_EQ(f->paint(target, nullptr, false, true), target);
    EXPECT_EQ(target->getPixel32(0, 0), 0u);
    auto bigger = platform::BitmapData::create(3, 2, true, 0xFFFF0000);
    // A target of another size is disposed and replaced, so callers that allow resizing must go on
    // with the returned bitmap.
    auto fresh = f->paint(bigger, nullptr, false, true);
    EXPECT_NE(fresh, bigger);
    EXPECT_TRUE(bigger->disposed());
    // An empty frame draws nothing but still clears its own 2 x 2 box, leaving the pixels outside
    // it alone.
    f->type = KtFrame::EMPTY;
    auto filled = platform::BitmapData::create(4, 4, true, 0xFF00FF00);
    f->paint(filled);
    EXPECT_EQ(filled->getPixel32(1, 1), 0u);
    EXPECT_EQ(filled->getPixel32(3, 3), 0xFF00FF00u);
    f->destroy();
}

TEST_F(KtFrameTest, ClipToHalvesOfATurnedFrame) {
    auto g = gridGraphic(64, 64);
    auto f = makeFrame(g, KtRect::get(5, 7, 20, 10), 10, 20, 90);
    // The clip is given in upright picture coordinates. At 90 degrees the picture's y runs along
    // the region's x, so the top ten rows are the region's first ten columns and the frame keeps x
    // = 5 with its width halved.
    KtRect top(0, 0, 10, 10);
    auto a = f->clipTo(&top);
    EXPECT_EQ(a->type, KtFrame::REGULAR);
    EXPECT_EQ(a->angle, 90);
    EXPECT_DOUBLE_EQ(a->get_frame()->x, 5);
    EXPECT_DOUBLE_EQ(a->get_frame()->y, 7);
    EXPECT_DOUBLE_EQ(a->get_frame()->width, 10);
    EXPECT_DOUBLE_EQ(a->get_frame()->height, 10);
    EXPECT_DOUBLE_EQ(a->offset->get_y(), 0);
    EXPECT_DOUBLE_EQ(a->sourceSize->get_y(), 20);
    KtRect bottom(0, 10, 10, 10);
    // Passing a frame as the second argument refills and returns it. Rows 10 to 20 map to region
    // columns 10 to 20, so x becomes 5 + 10 = 15, and the offset of 10 keeps the half in its
    // place.
    auto b = f->clipTo(&bottom, a);
    EXPECT_EQ(b, a);
    EXPECT_DOUBLE_EQ(b->get_frame()->x, 15);
    EXPECT_DOUBLE_EQ(b->get_frame()->y, 7);
    EXPECT_DOUBLE_EQ(b->offset->get_x(), 0);
    EXPECT_DOUBLE_EQ(b->offset->get_y(), 10);
    // The caller's rectangle must come back unchanged.
    EXPECT_DOUBLE_EQ(bottom.y, 10);
    // The clipped frame paints the bottom half of the upright picture.
    auto whole = f->paint();
    auto half = b->paint();
    for (int y = 10; y < 20; ++y) EXPECT_EQ(half->getPixel32(3, y), whole->getPixel32(3, y));
    // Row 2 belongs to the half that was cut away, while the picture keeps its full size, so the
    // pixel is transparent.
    EXPECT_EQ(half->getPixel32(3, 2), 0u);
    b->destroy();
    f->destroy();
}

TEST_F(KtFrameTest, ClipToThatMissesGivesAnEmptyFrame) {
    auto g = gridGraphic(16, 16);
    auto f = makeFrame(g, KtRect::get(0, 0, 8, 8), 10, 10, 0, 1, 1);
    // The second miss lies inside the 10 x 10 picture, but the drawn part ends at offset 1 + width
    // 8 = 9, so the overlap has no width and counts as a miss.
    for (auto [mx, my] : {std::pair{20.0, 20.0}, std::pair{9.0, 0.0}}) {
        KtRect miss(mx, my, 5, 5);
        double x = miss.x, y = miss.y;
        auto c = f->clipTo(&miss);
        EXPECT_EQ(c->type, KtFrame::EMPTY);
        ASSERT_TRUE(c->get_frame());
        EXPECT_EQ(c->get_frame()->width, 0);
        EXPECT_EQ(c->get_frame()->x, 0);
        EXPECT_EQ(c->offset->get_x(), 0);
        EXPECT_EQ(miss.x, x);
        EXPECT_EQ(miss.y, y);
        c->destroy();
    }
    // Clipping a frame that is already empty gives an empty one with no region at all, unlike a
    // miss, which carries a zero-sized region.
    f->type = KtFrame::EMPTY;
    KtRect r(-3, -4, 5, 5);
    auto e = f->clipTo(&r);
    EXPECT_EQ(e->type, KtFrame::EMPTY);
    EXPECT_FALSE(e->get_frame());
    EXPECT_EQ(r.x, -3);
    e->destroy();
    f->destroy();
}

TEST_F(KtFrameTest, CopyToOwnsItsRegion) {
    auto g = gridGraphic(16, 16);
    auto f = makeFrame(g, KtRect::get(1, 2, 3, 4), 3, 4);
    f->duration = 0.5;
    f->name = "walk";
    f->flipY = true;
    auto c = f->copyTo();
    // The duration is not carried over to the copy, while the name and flips are.
    EXPECT_EQ(c->duration, 0);
    EXPECT_EQ(c->name, "walk");
    EXPECT_TRUE(c->flipY);
    EXPECT_NE(c->get_frame(), f->get_frame());
    // Moving the copy's region must not move the original's; a shared rectangle would change both.
    c->get_frame()->x = 9;
    EXPECT_EQ(f->get_frame()->x, 1);
    c->destroy();
    f->destroy();
    EXPECT_FALSE(f->get_frame());
    EXPECT_FALSE(f->sourceSize);
}
