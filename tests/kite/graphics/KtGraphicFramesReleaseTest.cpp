/*
 * Checks that frames return their pooled points and rectangles when their graphic goes away, and
 * that they can still be used afterwards. The tests note how many pooled objects are in use, build
 * graphics, frames and sprites, drop them in various ways and compare the counts again. The pools
 * and the bitmap cache are shared by all of this, so one object left behind shows up in the final
 * comparison.
 */
#include "kite/SpriteTestSupport.h"

#include "kite/animation/KtAnimationController.h"
#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/graphics/frames/KtTileFrames.h"

#include <functional>
#include <string>
#include <vector>

using namespace kite;
using sprite_test::SpriteTest;

namespace {

// The member initialisers read the pools, so merely declaring a PoolCounts takes the snapshot at
// that point.
struct PoolCounts {
    size_t points = KtPoint::pool().inUse();
    size_t rects = KtRect::pool().inUse();
};

// Compares for equality, so an object put back twice is noticed as well as one that is still out,
// provided it changes the count.
void expectBackTo(const PoolCounts& start, const std::string& what) {
    EXPECT_EQ(KtPoint::pool().inUse(), start.points) << what << ": points still out";
    EXPECT_EQ(KtRect::pool().inUse(), start.rects) << what << ": rectangles still out";
}

} // namespace

class KtGraphicFramesReleaseTest : public SpriteTest {
protected:
    KtGraphicPtr sheet(const std::string& key) { return gridGraphic(8, 8, key); }
};

// Every way a graphic with frames is dropped gives all of its frames' pooled
// points and rectangles back, so nothing piles up across state switches.
TEST_F(KtGraphicFramesReleaseTest, DroppedGraphicsGiveTheirFramesGeometryBack) {
    // The steps are stored as functions and run later, one at a time between two counts. Several
    // reuse the key "a", so a case must leave no graphic behind for the next.
    struct Case {
        std::string name;
        bool quads;
        std::function<void()> makeAndDrop;
    };
    const std::vector<Case> cases = {
        {"image frames, cache cleared", false,
         [&] {
             auto g = sheet("a");
             g->get_imageFrame();
             KtImageFrame::fromGraphic(g, KtRect::get(0, 0, 4, 4));
             cache().clearCache();
         }},
        {"tile grid with region and spacing, cache cleared", false,
         [&] {
             auto g = sheet("a");
             KtTileFrames::fromGraphic(g, KtPoint::get(2, 2), KtRect::get(0, 0, 8, 4), KtPoint::get(1, 0));
             KtTileFrames::fromGraphic(g, KtPoint::get(4, 4));
             cache().clearCache();
         }},
        {"sprite lets go, the use count drops the graphic", false,
         [&] {
             // No clearCache() here: destroying the sprite has to be enough to remove the graphic,
             // which the cache size check confirms.
             auto s = make<KtSprite>(0.0, 0.0);
             s->loadGraphic(sheet("a"), true, 4, 4);
             s->animation->set_frameIndex(3);
             s->destroy();
         }},
        {"sprite moves on to another graphic", false,
         [&] {
             // The sprite goes through three graphics, so the frames of the two it left must be
             // released as well as those of the last.
             auto s = make<KtSprite>(0.0, 0.0);
             s->loadGraphic(sheet("a"), true, 4, 4);
             s->loadGraphic(sheet("b"), true, 2, 2);
             s->makeGraphic(3, 3, 0xFF00FF00);
             s->destroy();
             cache().clearCache();
         }},
        {"persistent graphic, removed", false,
         [&] {
             auto g = sheet("a");
             // Persistence lets the graphic outlast clearCache(), which leaves the explicit
             // remove() to drop it.
             g->persist = true;
             KtTileFrames::fromGraphic(g, KtPoint::get(4, 4));
             g->get_imageFrame();
             cache().clearCache();
             cache().remove(g);
         }},
        {"graphic outside the cache, destroyed", false,
         [&] {
             // The last argument keeps the graphic out of the cache, so it has to be destroyed
             // directly.
             auto g = KtGraphic::fromBitmapData(platform::BitmapData::create(4, 4, true, 0), false, std::nullopt,
                                                false);
             g->get_imageFrame();
             KtTileFrames::fromGraphic(g, KtPoint::get(2, 2));
             g->destroy();
         }},
        {"quads: the painted frame copies a sprite draws from", true,
         [&] {
             auto s = make<KtSprite>(10.0, 10.0);
             s->loadGraphic(sheet("a"), true, 4, 4);
             s->set_useFramePixels(true);
             // The colour changes along with the frame (0xFF0001, 0xFF0002, 0xFF0003, 0xFF0000),
             // so the draws can't all share one painted copy. Those copies must be released too.
             for (int frame : {1, 2, 3, 0}) {
                 s->animation->set_frameIndex(frame);
                 s->set_color(0xFF0000u + static_cast<uint32_t>(frame));
                 s->draw();
             }
             s->destroy();
             cache().clearCache();
         }},
    };
    for (const Case& c : cases) {
        // This case stands last in the table, since the loop doesn't switch back from quads.
        if (c.quads) useQuads();
        // Taken after useQuads(), so whatever that sets up isn't counted against the case.
        PoolCounts start;
        // The camera's own buffer graphic stays.
        const size_t cached = cache().size();
        c.makeAndDrop();
        expectBackTo(start, c.name);
        EXPECT_EQ(cache().size(), cached) << c.name;
    }
}

// A frame or collection kept past its graphic's destruction is empty, not
// dangling: copies, clips, paints and the sprite that showed it stay safe,
// and the sprite can take another graphic.
TEST_F(KtGraphicFramesReleaseTest, HoldersOutlivingTheGraphicFindEmptyFrames) {
    PoolCounts start;
    auto g = sheet("a");
    auto tiles = KtTileFrames::fromGraphic(g, KtPoint::get(4, 4));
    KtFramePtr held = tiles->getByIndex(1);
    auto s = make<KtSprite>(10.0, 10.0);
    s->loadGraphic(g, true, 4, 4);
    s->animation->set_frameIndex(1);
    s->draw();
    // Lets go of the test's own reference, so what stays behind is the collection, one frame and
    // the sprite.
    g = nullptr;

    // Destroys the graphic although a sprite shows it.
    cache().remove(s->get_graphic());
    EXPECT_TRUE(tiles->destroyed());
    // The collection itself survives through the local pointer, but it has been emptied.
    EXPECT_EQ(tiles->getByIndex(0), nullptr);
    ASSERT_TRUE(held->destroyed());
    EXPECT_EQ(held->type, KtFrame::EMPTY);

    KtRect* clip = KtRect::get(0, 0, 2, 2);
    // Copies of an empty frame still carry a size point of their own, so they are destroyed here
    // to keep the final count even.
    for (const KtFramePtr& copy : {held->copyTo(), held->clipTo(clip)}) {
        EXPECT_EQ(copy->type, KtFrame::EMPTY);
        EXPECT_EQ(copy->sourceSize->get_x(), 0);
        copy->destroy();
    }
    EXPECT_EQ(clip->width, 2) << "left alone";
    // The rectangle came from the pool and clipTo() didn't take it over, so the test has to return
    // it.
    clip->put();
    auto painted = held->paint();
    ASSERT_TRUE(painted);
    EXPECT_EQ(painted->getPixel32(0, 0), 0u);
    KtMatrix m;
    held->prepareMatrix(m, 0, true, true);
    EXPECT_TRUE(held->paintRotatedAndFlipped(nullptr, nullptr, 90, true));

    // The sprite still works on what it has and moves on cleanly.
    s->animation->set_frameIndex(2);
    s->set_clipRect(nullptr);
    s->set_frame(held);
    EXPECT_EQ(s->drawnFrame()->type, KtFrame::EMPTY);
    s->resetHelpers();
    s->updateHitbox();
    // Forgets the draw made before the graphic was destroyed, so that the next check sees just the
    // empty frame's draw.
    recorder->calls.clear();
    s->draw();
    EXPECT_TRUE(recorder->calls.empty()) << "an empty frame draws nothing";
    s->loadGraphic(sheet("b"), true, 4, 4);
    // An 8 x 8 sheet cut into 4 x 4 tiles gives 2 x 2 = 4 frames.
    EXPECT_EQ(s->get_numFrames(), 4);
    s->draw();
    ASSERT_EQ(recorder->calls.size(), 1u);
    // Pixel (1, 1) of the drawn bitmap matches (1, 1) of the sheet, so the sprite is back on the
    // first tile and not on the index 2 set earlier.
    EXPECT_EQ(recorder->calls[0].pixels->getPixel32(1, 1), gridPixel(1, 1));
    recorder->calls.clear();
    // The sprite, the held frame and the collection must all be let go before the count, since
    // what they keep alive may still have geometry out.
    s->destroy();
    held = nullptr;
    tiles = nullptr;
    cache().clearCache();
    expectBackTo(start, "after the holders let go");
}

// A frame of no size (a grid cut with a zero tile width) paints into one
// transparent pixel instead of asking the platform for an empty bitmap.
TEST_F(KtGraphicFramesReleaseTest, AFrameOfNoSizePaintsNothing) {
    auto tiles = KtTileFrames::fromGraphic(sheet("a"), KtPoint::get(0, 4));
    // Guards the access to index 0: a zero tile width must still yield frames.
    ASSERT_GT(tiles->numFrames(), 0u);
    auto frame = tiles->getByIndex(0);
    EXPECT_EQ(frame->sourceSize->get_x(), 0);
    auto painted = frame->paint(nullptr, nullptr, false, true);
    ASSERT_TRUE(painted);
    EXPECT_EQ(painted->getPixel32(0, 0), 0u);
    // Passing the earlier result back in must return that same bitmap, not a new one.
    EXPECT_EQ(frame->paint(painted, nullptr, false, true), painted) << "the one-pixel bitmap is reused";
    auto s = make<KtSprite>(0.0, 0.0);
    s->set_frames(tiles);
    // Drawing has no expectation of its own; it has to get through a frame without width and not
    // fail.
    s->draw();
    s->destroy();
}
