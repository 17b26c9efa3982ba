/*
 * Checks how a tiled backdrop paints copies of one frame into a buffer and where it counts as on
 * screen. The fixture's tests call start(), which builds an offscreen game, and then backdrop(),
 * which caches a tile image and adds the sprite to the running state. They then step the game or
 * call regenGraphic directly, and read the buffer's size, pixels and version. Under the software
 * context the backdrop blits by default; the quads test asks for OpenGL and is skipped where there
 * is none.
 */
#include "kite/addons/display/KtBackdrop.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtMake.h"
#include "kite/addons/AddonTestSupport.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "support/OffscreenGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using kite::BackdropBlitMode;
using kite::KtBackdrop;
using testing_support::OffscreenGame;

namespace {

// An image of w x h pixels cached under key; pixel (x, y) has its own colour.
kite::KtGraphicPtr image(const std::string& key, int w, int h) {
    auto bitmap = platform::BitmapData::create(w, h, true, 0);
    // Red holds x * 2 and green y * 2, so a colour read back tells which source pixel it came
    // from. Keep heights to 128 or less, as a larger y * 2 would spill into red. In wider images
    // the high bits of x * 2 fall into the alpha byte, already 0xFF, so red repeats every 128
    // columns.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bitmap->setPixel32(
                x, y, 0xFF000000u | (static_cast<uint32_t>(x * 2) << 16) | (static_cast<uint32_t>(y * 2) << 8) | 0x80);
    auto graphic = kite::KtG::bitmap->add(bitmap, false, key);
    graphic->persist = true;
    return graphic;
}

// Holds the one offscreen game of a test. run is null until start(), so backdrop(), which adds to
// the game's state, has to come after it.
class KtBackdropTest : public ::testing::Test {
protected:
    std::unique_ptr<OffscreenGame> run;

    void start(const std::string& contextType = "software", int w = 1920, int h = 1080) {
        run = std::make_unique<OffscreenGame>(w, h, contextType, addon_test::emptyState);
    }
    std::shared_ptr<KtBackdrop> backdrop(int w = 100, int h = 100, int axes = KtBackdrop::REPEAT_XY) {
        // The image must be cached before the backdrop is made, because the backdrop is given
        // nothing but the key "tile".
        image("tile", w, h);
        auto made = kite::make<KtBackdrop>(kite::KtGraphicSource(std::string("tile")), axes);
        run->game()._state->add(made);
        return made;
    }
    // Which bitmap the buffer is and how often it was changed.
    static std::pair<const void*, uint64_t> painting(const KtBackdrop& b) {
        // The pointer gives away a replaced bitmap and the version a repaint in place, so both are
        // compared. The buffer must exist already, which is why callers step the game and assert
        // _blitGraphic first.
        const auto& bitmap = b._blitGraphic->get_bitmap();
        return {bitmap.get(), bitmap->version()};
    }
};

} // namespace

TEST_F(KtBackdropTest, StartsRepeatingBothWaysWithoutSpacing) {
    start();
    auto b = backdrop();
    EXPECT_EQ(b->repeatAxes, 0x11);
    EXPECT_EQ(b->spacing->get_x(), 0);
    EXPECT_EQ(b->spacing->get_y(), 0);
    EXPECT_EQ(b->drawBlit, kite::KtG::renderBlit);
    EXPECT_EQ(b->blitMode, BackdropBlitMode::AUTO());
    EXPECT_EQ(b->_blitGraphic, nullptr);
    // Nothing has been painted yet: -1 lies outside the tile counts of real buffers, which start
    // at 1 in the table below.
    EXPECT_EQ(b->_prevDrawParams.tilesX, -1);
    EXPECT_EQ(b->_prevDrawParams.tilesY, -1);
    EXPECT_EQ(b->_prevDrawParams.repeatAxes, 0x11);
    EXPECT_EQ(b->get_x(), 0);
    EXPECT_EQ(b->frameWidth, 100);
    auto spaced = kite::make<KtBackdrop>(std::nullopt, KtBackdrop::REPEAT_X, 10, 4);
    EXPECT_EQ(spaced->repeatAxes, 0x01);
    EXPECT_EQ(spaced->spacing->get_x(), 10);
    EXPECT_EQ(spaced->spacing->get_y(), 4);
    EXPECT_EQ(BackdropBlitMode::MAX_TILES_XY(3, 1).index(), 1);
    EXPECT_EQ(BackdropBlitMode::SPLIT(2).toString(), "SPLIT(2)");

    b->destroy();
    EXPECT_EQ(b->spacing, nullptr);
    EXPECT_EQ(b->_blitOffset, nullptr);
    // Nothing is asserted here; the call just has to return although spacing and _blitOffset are
    // already null.
    b->draw();
}

// modMin gives the lowest value at or above the bound that is whole steps away from the input:
// -384 + 2 * 256 = 128. modMax gives the highest at or below it: 130 + 17 * 100 = 1830. A value
// equal to the bound stays as it is.
TEST(KtBackdropModTest, ModMinAndModMaxMoveByWholeSteps) {
    EXPECT_EQ(KtBackdrop::modMin(-384, 256, 0), 128);
    EXPECT_EQ(KtBackdrop::modMin(130, 100, 0), 30);
    EXPECT_EQ(KtBackdrop::modMin(30, 100, 0), 30);
    EXPECT_EQ(KtBackdrop::modMin(0, 100, 0), 0);
    EXPECT_EQ(KtBackdrop::modMax(130, 100, 1920), 1830);
    EXPECT_EQ(KtBackdrop::modMax(-5, 100, 1920), 1895);
    EXPECT_EQ(KtBackdrop::modMax(1920, 100, 1920), 1920);
}

// One blit mode with the tile counts and buffer size it must give. In axes, 0x01 repeats across
// and 0x10 down; an axis that does not repeat gets one tile.
struct BufferRow {
    std::string name;
    BackdropBlitMode mode;
    int axes;
    int tilesX, tilesY, width, height;
};

// GoogleTest finds this through the type's namespace and prints the row's name instead of its raw
// bytes.
void PrintTo(const BufferRow& row, std::ostream* os) { *os << row.name; }

class KtBackdropBufferTest : public KtBackdropTest, public ::testing::WithParamInterface<BufferRow> {};

// The buffer for a 1920 x 1080 view of a 100 x 100 frame, by blit mode.
TEST_P(KtBackdropBufferTest, BufferSizeFollowsTheBlitMode) {
    // The expected counts fit ceil(view / frame) + 1, the extra tile covering the gap when the
    // first is partly scrolled off: 1920 / 100 gives 20 + 1 = 21 and 1080 / 100 gives 11 + 1 = 12.
    // SPLIT(2) halves the view first: 10 + 1 = 11 and 6 + 1 = 7. The MAX modes cap the counts, and
    // a cap of 0 still leaves one tile.
    const BufferRow& row = GetParam();
    start();
    auto b = backdrop(100, 100, row.axes);
    b->blitMode = row.mode;
    b->set_y(20);
    b->regenGraphic(kite::KtG::camera.get());
    ASSERT_TRUE(b->_blitGraphic);
    EXPECT_EQ(b->_prevDrawParams.tilesX, row.tilesX);
    EXPECT_EQ(b->_prevDrawParams.tilesY, row.tilesY);
    EXPECT_EQ(b->_blitGraphic->width, row.width);
    EXPECT_EQ(b->_blitGraphic->height, row.height);
    // The copies are painted in: the first at the buffer's top-left.
    EXPECT_EQ(b->_blitGraphic->get_bitmap()->getPixel32(0, 0), 0xFF000080u);
    // The last pixel is (99, 99) of the last copy, hence 99 * 2 = 198 in red and green. It would
    // be clear if the copies stopped short of the edge.
    EXPECT_EQ(b->_blitGraphic->get_bitmap()->getPixel32(row.width - 1, row.height - 1),
              0xFF000080u | (198u << 16) | (198u << 8));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, KtBackdropBufferTest,
    ::testing::Values(BufferRow{"auto", BackdropBlitMode::AUTO(), 0x11, 21, 12, 2100, 1200},
                      BufferRow{"maxTiles4", BackdropBlitMode::MAX_TILES(4), 0x11, 4, 4, 400, 400},
                      BufferRow{"maxTiles1", BackdropBlitMode::MAX_TILES(1), 0x11, 1, 1, 100, 100},
                      BufferRow{"maxTilesXY3x1", BackdropBlitMode::MAX_TILES_XY(3, 1), 0x11, 3, 1, 300, 100},
                      BufferRow{"maxTilesXY1x1", BackdropBlitMode::MAX_TILES_XY(1, 1), 0x11, 1, 1, 100, 100},
                      BufferRow{"split2", BackdropBlitMode::SPLIT(2), 0x11, 11, 7, 1100, 700},
                      BufferRow{"split1", BackdropBlitMode::SPLIT(1), 0x11, 21, 12, 2100, 1200},
                      BufferRow{"maxTiles0", BackdropBlitMode::MAX_TILES(0), 0x11, 1, 1, 100, 100},
                      BufferRow{"acrossOnly", BackdropBlitMode::AUTO(), 0x01, 21, 1, 2100, 100},
                      BufferRow{"downOnly", BackdropBlitMode::AUTO(), 0x10, 1, 12, 100, 1200},
                      BufferRow{"noRepeat", BackdropBlitMode::AUTO(), 0x00, 1, 1, 100, 100}),
    [](const ::testing::TestParamInfo<BufferRow>& info) { return info.param.name; });

// The buffer is painted once and again only when what it shows changes:
// not for a move, a scroll or another frame drawn.
TEST_F(KtBackdropTest, TheBufferIsRepaintedOnlyWhenSomethingChanged) {
    start();
    auto b = backdrop();
    ASSERT_TRUE(b->drawBlit);
    run->step();
    ASSERT_TRUE(b->_blitGraphic);
    auto buffer = b->_blitGraphic;
    auto painted = painting(*b);
    run->step(3);
    // A move or a scroll shifts where the buffer is drawn but not what it contains.
    b->set_x(-37);
    kite::KtG::camera->scroll->set(15, 9);
    run->step(2);
    EXPECT_EQ(painting(*b), painted);
    EXPECT_EQ(b->_blitGraphic, buffer);

    // The changes pile up on the same backdrop in this order, so the last one writes to the
    // "other" image loaded just before it. That write sets no flag on the backdrop, which has to
    // notice it by itself.
    auto changes = std::vector<std::pair<std::string, std::function<void()>>>{
        {"scale", [&] { b->scale->set(2, 2); }},
        {"spacing", [&] { b->spacing->set(4, 0); }},
        {"angle", [&] { b->set_angle(10); }},
        {"repeat axes", [&] { b->repeatAxes = 0x01; }},
        {"colour (blitting paints it in)", [&] { b->set_color(0x80FF80); }},
        {"alpha", [&] { b->set_alpha(0.5); }},
        {"flip", [&] { b->set_flipX(true); }},
        {"graphic", [&] { b->loadGraphic(image("other", 50, 40)); }},
        {"pixels of the graphic", [&] { b->get_pixels()->setPixel32(3, 3, 0xFFFFFFFFu); }},
    };
    // The first step must repaint. The second must not, which shows that the new values were
    // remembered for the next comparison.
    for (auto& [what, change] : changes) {
        change();
        run->step();
        EXPECT_NE(painting(*b), painted) << what;
        painted = painting(*b);
        run->step();
        EXPECT_EQ(painting(*b), painted) << what << ", drawn again";
    }
}

TEST_F(KtBackdropTest, WithQuadsTheBufferIgnoresColourAndFlips) {
    start("opengl");
    if (!run->ok()) GTEST_SKIP() << "no OpenGL: " << run->why();
    auto b = backdrop();
    // Set by hand because the default follows KtG::renderBlit, and this test needs the buffer
    // together with quads.
    b->drawBlit = true;
    run->step();
    ASSERT_TRUE(b->_blitGraphic);
    auto painted = painting(*b);
    b->set_color(0x80FF80);
    b->set_flipY(true);
    run->step();
    EXPECT_EQ(painting(*b), painted) << "the quads apply them";
    // Scale alters the painted copies themselves, so it forces a repaint with quads too.
    b->scale->set(0.5, 0.5);
    run->step();
    EXPECT_NE(painting(*b), painted);
}

// A buffer of the platform's largest bitmap or beyond is not made; the
// copies are drawn one by one instead, with one warning.
TEST_F(KtBackdropTest, ABufferTooLargeIsRefusedAndTheCopiesDrawnOneByOne) {
    start();
    addon_test::LogLines log;
    log.listen();
    // The buffer would need ceil(1920 / 5000) + 1 = 2 tiles across and 1080 / 20 + 1 = 55 down,
    // that is 10000 x 1100. Three draws are refused but the warning is logged once.
    auto b = backdrop(5000, 20);
    run->step(3);
    EXPECT_EQ(b->_blitGraphic, nullptr);
    EXPECT_EQ(log.count("KtBackdrop: a buffer of 10000x1100 cannot be made"), 1);
    auto frame = run->frame();
    // Row 50 lies in the third copy down, 50 - 2 * 20 = 10, so green is 20; column 100 is in the
    // first copy, so red is 200.
    EXPECT_EQ(frame->getPixel32(100, 50), 0xFF000080u | (200u << 16) | (20u << 8)) << "still drawn";
}

TEST_F(KtBackdropTest, OnScreenAlongTheAxesItDoesNotRepeat) {
    start("software", 320, 180);
    auto both = backdrop(20, 20, 0x11);
    both->set_x(5000);
    both->set_y(-5000);
    EXPECT_TRUE(both->isOnScreen());
    auto across = backdrop(20, 20, 0x01);
    across->set_x(5000);
    across->set_y(100);
    EXPECT_TRUE(across->isOnScreen());
    // The tile covers rows 170 to 189, and a partial overlap with the 180-pixel view is enough. At
    // 180 or at -20 it merely touches the edge, which does not count.
    across->set_y(170);
    EXPECT_TRUE(across->isOnScreen());
    across->set_y(180);
    EXPECT_FALSE(across->isOnScreen());
    across->set_y(-20);
    EXPECT_FALSE(across->isOnScreen());
    auto down = backdrop(20, 20, 0x10);
    down->set_y(-900);
    down->set_x(319);
    EXPECT_TRUE(down->isOnScreen());
    down->set_x(320);
    EXPECT_FALSE(down->isOnScreen());
    auto none = backdrop(20, 20, 0x00);
    none->set_x(400);
    EXPECT_FALSE(none->isOnScreen());
    none->set_x(10);
    EXPECT_TRUE(none->isOnScreen());
}
