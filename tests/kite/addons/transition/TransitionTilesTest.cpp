#include "kite/addons/transition/TransitionTiles.h"

#include "kite/KtG.h"
#include "kite/KtMake.h"
#include "kite/addons/AddonTestSupport.h"
#include "kite/addons/transition/GraphicTransTile.h"
#include "kite/animation/KtAnimation.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "support/OffscreenGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using kite::KtTransitionSprite;
using kite::TransitionData;
using kite::TransitionDataPtr;
using kite::TransitionStatus;
using kite::TransitionTileData;
using kite::TransitionTiles;
using testing_support::OffscreenGame;

namespace {

constexpr int kTilesW = 1920;
constexpr int kTilesH = 1080;

class TransitionTilesTest : public ::testing::Test {
protected:
    OffscreenGame run{kTilesW, kTilesH, "software", addon_test::emptyState};
    kite::KtPoint direction;

    TransitionDataPtr data(double dx, double dy, double duration = 1.0,
                           std::optional<TransitionTileData> tiles = std::nullopt) {
        direction.set(dx, dy);
        return kite::make<TransitionData>("tiles", 0xFF204060u, duration, &direction, tiles);
    }
    static std::vector<std::shared_ptr<KtTransitionSprite>>& tiles(TransitionTiles& effect) {
        return *effect._grpSprites->_sprites;
    }
    static KtTransitionSprite& at(TransitionTiles& effect, int row, int column, int columns = 60) {
        return *tiles(effect)[static_cast<size_t>(row * columns + column)];
    }
    // Updates the effect as its substate would, one engine step at a time.
    void stepEffect(TransitionTiles& effect, int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            run.step();
            effect.update(kite::KtG::elapsed);
        }
    }
};

// A sheet of its own: n frames of 32 x 32, frame i painted with alpha 10 i.
kite::KtGraphicPtr tileSheet(int frames) {
    auto bitmap = platform::BitmapData::create(32 * frames, 32, true, 0);
    for (int i = 0; i < frames; ++i)
        bitmap->fillRect(platform::Rectangle(32 * i, 0, 32, 32), (static_cast<uint32_t>(i * 10) << 24) | 0xFFFFFF);
    return kite::KtG::bitmap->add(bitmap, false, "sheet" + std::to_string(frames));
}

} // namespace

// The canvas in 32 x 32 tiles of the built-in diamond sheet: 60 columns and
// 34 rows, the last row 8 pixels past the bottom; the default tile data is
// written back into the shared record.
TEST_F(TransitionTilesTest, BuildsTheGridOverTheCanvasFromTheBuiltInSheet) {
    auto record = data(1, 1);
    auto effect = kite::make<TransitionTiles>(record);
    ASSERT_TRUE(record->tileData);
    EXPECT_FALSE(record->tileData->asset);
    EXPECT_EQ(record->tileData->width, 32);
    EXPECT_EQ(record->tileData->height, 32);
    ASSERT_EQ(tiles(*effect).size(), 60u * 34u);
    EXPECT_EQ(effect->group->length, 1);
    EXPECT_EQ(effect->group->members[0], effect->_grpSprites);
    KtTransitionSprite& last = at(*effect, 33, 59);
    EXPECT_EQ(last.get_x(), 59 * 32);
    EXPECT_EQ(last.get_y(), 33 * 32);
    EXPECT_EQ(last.get_y() + 32, kTilesH + 8);

    // One persistent sheet for every tile: the diamond, 17 frames of 32 x 32.
    auto graphic = at(*effect, 0, 0).get_graphic();
    ASSERT_TRUE(graphic);
    EXPECT_EQ(graphic->width, 544);
    EXPECT_EQ(graphic->height, 32);
    EXPECT_TRUE(graphic->persist);
    EXPECT_FALSE(graphic->get_destroyOnNoUse());
    for (const auto& tile : tiles(*effect)) ASSERT_EQ(tile->get_graphic(), graphic);
    EXPECT_EQ(at(*effect, 5, 7).get_numFrames(), 17);
    EXPECT_EQ(at(*effect, 5, 7).get_color(), 0x204060u);

    // The diamond grows from nothing to the full square.
    auto pixels = graphic->get_bitmap();
    EXPECT_EQ(pixels->getPixel32(16, 16) >> 24, 0u);
    EXPECT_EQ(pixels->getPixel32(16 * 32 + 0, 0) >> 24, 0xFFu);
    EXPECT_EQ(pixels->getPixel32(16 * 32 + 31, 31) >> 24, 0xFFu);
    EXPECT_EQ(pixels->getPixel32(8 * 32 + 16, 16) >> 24, 0xFFu);
    EXPECT_EQ(pixels->getPixel32(8 * 32 + 0, 0) >> 24, 0u);
    // A new tile shows its full frame.
    EXPECT_EQ(at(*effect, 0, 0).status, TransitionStatus::FULL);
    EXPECT_EQ(at(*effect, 0, 0).animation->get_frameIndex(), 16);

    kite::KtG::bitmap->clearCache();
    EXPECT_FALSE(graphic->destroyed());
}

struct DelayRow {
    std::string name;
    double dx, dy;
    // Expected of the tiles in rows r and columns c of the 60 x 34 grid:
    // the first tile built is at (firstX, firstY).
    double firstX, firstY;
    double rowDelay, columnDelay;
};

void PrintTo(const DelayRow& row, std::ostream* os) { *os << row.name; }

class TransitionTilesDelayTest : public TransitionTilesTest, public ::testing::WithParamInterface<DelayRow> {};

TEST_P(TransitionTilesDelayTest, DelaysGrowAlongTheDirection) {
    const DelayRow& row = GetParam();
    auto effect = kite::make<TransitionTiles>(data(row.dx, row.dy, 1.0));
    KtTransitionSprite& first = at(*effect, 0, 0);
    EXPECT_EQ(first.get_x(), row.firstX);
    EXPECT_EQ(first.get_y(), row.firstY);
    for (int r : {0, 1, 17, 33})
        for (int c : {0, 1, 30, 59}) {
            EXPECT_NEAR(at(*effect, r, c)._delay, r * row.rowDelay + c * row.columnDelay, 1e-9) << r << "," << c;
        }
}

INSTANTIATE_TEST_SUITE_P(Directions, TransitionTilesDelayTest,
                         ::testing::Values(DelayRow{"diagonal", 1, 1, 0, 0, 1.0 / 60, 1.0 / 60},
                                           DelayRow{"still", 0, 0, 0, 0, 0, 0},
                                           DelayRow{"rightToLeft", -1, 0, kTilesW - 32, 0, 0, 1.0 / 60},
                                           DelayRow{"bottomUp", 0, -1, 0, kTilesH - 32, 1.0 / 60, 0},
                                           DelayRow{"halfSpeedColumns", 0.5, 0, 0, 0, 0, 0.5 / 60}),
                         [](const ::testing::TestParamInfo<DelayRow>& info) { return info.param.name; });

// Each tile waits for its delay, plays its 15 frames at 40 per second and
// ends on its end picture; the effect finishes from the timer the step after
// the last tile ends.
TEST_F(TransitionTilesTest, TilesSweepAndTheEffectFinishesTheStepAfterTheLastTile) {
    auto effect = kite::make<TransitionTiles>(data(1, 0, 0.5));
    int finishedAt = -1;
    effect->finishCallback = [&] { finishedAt = run.steps(); };
    effect->setStatus(TransitionStatus::FULL);
    effect->start(TransitionStatus::OUT);
    EXPECT_EQ(effect->_endStatus, TransitionStatus::EMPTY);
    KtTransitionSprite& firstColumn = at(*effect, 10, 0);
    KtTransitionSprite& lastColumn = at(*effect, 10, 59);
    EXPECT_EQ(firstColumn._newStatus, TransitionStatus::OUT);
    EXPECT_EQ(firstColumn.status, TransitionStatus::FULL);
    EXPECT_NEAR(lastColumn._delay, 59 * 0.5 / 60, 1e-9);

    stepEffect(*effect);
    EXPECT_EQ(firstColumn.status, TransitionStatus::OUT) << "a delay of 0 passes in the first update";
    EXPECT_EQ(firstColumn._newStatus, KtTransitionSprite::NO_STATUS);
    EXPECT_FALSE(firstColumn._starting);
    EXPECT_EQ(firstColumn.animation->get_frameIndex(), 15);
    EXPECT_EQ(lastColumn.status, TransitionStatus::FULL);
    EXPECT_TRUE(lastColumn._starting);

    // "out" runs 15 frames at 40 per second: 0.375 s, over 23 steps.
    stepEffect(*effect, 22);
    EXPECT_EQ(firstColumn.status, TransitionStatus::OUT);
    EXPECT_EQ(firstColumn.animation->get_frameIndex(), 1);
    stepEffect(*effect);
    EXPECT_EQ(firstColumn.status, TransitionStatus::EMPTY);
    EXPECT_EQ(firstColumn.animation->get_frameIndex(), 0);
    EXPECT_TRUE(firstColumn._finished);
    EXPECT_EQ(lastColumn.status, TransitionStatus::FULL);
    EXPECT_EQ(finishedAt, -1);

    int lastEnded = -1;
    for (int i = 0; i < 120 && finishedAt < 0; ++i) {
        stepEffect(*effect);
        if (lastEnded < 0 && lastColumn.status == TransitionStatus::EMPTY) lastEnded = run.steps();
    }
    // The last column waits 59 / 120 s (30 steps), then animates for 23.
    EXPECT_EQ(lastEnded, 30 + 23);
    EXPECT_EQ(finishedAt, lastEnded + 1);
    for (const auto& tile : tiles(*effect)) EXPECT_EQ(tile->status, TransitionStatus::EMPTY);
    EXPECT_FALSE(effect->_started);
}

// Hiding runs "in" from frame 1 up to 15 and ends full.
TEST_F(TransitionTilesTest, HidingGrowsEachTileToTheFullSquare) {
    auto effect = kite::make<TransitionTiles>(data(0, 0, 1.0));
    effect->setStatus(TransitionStatus::EMPTY);
    KtTransitionSprite& tile = at(*effect, 3, 3);
    EXPECT_EQ(tile.animation->get_frameIndex(), 0);
    effect->start(TransitionStatus::IN);
    EXPECT_EQ(effect->_endStatus, TransitionStatus::FULL);
    stepEffect(*effect);
    EXPECT_EQ(tile.status, TransitionStatus::IN);
    EXPECT_EQ(tile.animation->get_frameIndex(), 1);
    stepEffect(*effect, 12);
    EXPECT_GT(tile.animation->get_frameIndex(), 5);
    stepEffect(*effect, 11);
    EXPECT_EQ(tile.status, TransitionStatus::FULL);
    EXPECT_EQ(tile.animation->get_frameIndex(), 16);
}

// A frame rate in the tile data sets the animations' speed, not the delays;
// with no asset, tiles of 64 x 64 use the built-in 32 x 32 frames, 64 apart.
TEST_F(TransitionTilesTest, TileDataSetsSpacingAndFrameRate) {
    auto effect = kite::make<TransitionTiles>(data(1, 0, 1.0, TransitionTileData{std::nullopt, 64, 64, 20}));
    ASSERT_EQ(tiles(*effect).size(), 30u * 17u);
    KtTransitionSprite& second = at(*effect, 0, 1, 30);
    EXPECT_EQ(second.get_x(), 64);
    EXPECT_EQ(second.frameWidth, 32);
    EXPECT_EQ(second.frameHeight, 32);
    EXPECT_NEAR(second._delay, 1.0 / 30, 1e-9);
    EXPECT_EQ(second.animation->getByName("in")->get_frameRate(), 20);
    EXPECT_EQ(second.animation->getByName("out")->get_frameRate(), 20);
    EXPECT_EQ(second.animation->getByName("in")->frames,
              (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(second.animation->getByName("out")->frames.front(), 15);
}

// A tile size of 0 or less is refused with a log line and 32 used.
TEST_F(TransitionTilesTest, TileSizesOfZeroOrLessAreRefused) {
    addon_test::LogLines log;
    log.listen();
    auto effect = kite::make<TransitionTiles>(data(1, 0, 1.0, TransitionTileData{std::nullopt, 0, -5, {}}));
    EXPECT_EQ(log.count("a tile width of 0 is not allowed; using 32"), 1);
    EXPECT_EQ(log.count("a tile height of -5 is not allowed; using 32"), 1);
    EXPECT_EQ(tiles(*effect).size(), 60u * 34u);
}

// Sheets that give no animation still end, at each tile's time: one that
// cannot be loaded gives way to the built-in sheet; one of two frames (no
// "in" or "out") changes at the delay; a frame rate of 0 the same.
TEST_F(TransitionTilesTest, SheetsWithoutAnimationsStillReachTheEnd) {
    addon_test::LogLines log;
    log.listen();
    auto missing =
        kite::make<TransitionTiles>(data(1, 0, 1.0, TransitionTileData{std::string("no/such/sheet.png"), 32, 32, {}}));
    EXPECT_EQ(log.count("the tile sheet could not be loaded; using the built-in sheet"), 1);
    EXPECT_EQ(at(*missing, 0, 0).get_numFrames(), 17);

    auto shortSheet = kite::make<TransitionTiles>(
        data(1, 0, 0.5, TransitionTileData{kite::TransitionTileAsset(tileSheet(2)), 32, 32, {}}));
    EXPECT_EQ(log.count("the tile sheet has 2 frames, too few to animate"), 1);
    auto stillSheet = kite::make<TransitionTiles>(
        data(1, 0, 0.5, TransitionTileData{kite::TransitionTileAsset(tileSheet(17)), 32, 32, 0}));
    for (auto* effect : {shortSheet.get(), stillSheet.get()}) {
        int finishedAt = -1;
        effect->finishCallback = [&] { finishedAt = run.steps(); };
        effect->setStatus(TransitionStatus::EMPTY);
        effect->start(TransitionStatus::IN);
        const int begin = run.steps();
        KtTransitionSprite& last = at(*effect, 0, 59);
        int lastEnded = -1;
        for (int i = 0; i < 60 && finishedAt < 0; ++i) {
            stepEffect(*effect);
            EXPECT_EQ(at(*effect, 0, 0).status, TransitionStatus::FULL);
            if (lastEnded < 0 && last.status == TransitionStatus::FULL) lastEnded = run.steps() - begin;
        }
        // The last column's delay is 59 / 120 s: it changes in step 30.
        EXPECT_EQ(lastEnded, 30);
        EXPECT_EQ(finishedAt - begin, 31);
        EXPECT_EQ(at(*effect, 0, 0).animation->get_frameIndex(), at(*effect, 0, 0).get_numFrames() - 1);
    }
}

TEST_F(TransitionTilesTest, ATileWithoutASheetDrawsNothingAndStillEnds) {
    auto tile = kite::make<KtTransitionSprite>(0.0, 0.0, 0.04, kite::TransitionTileAsset(std::string("missing.png")));
    EXPECT_FALSE(tile->get_graphic());
    EXPECT_EQ(tile->status, TransitionStatus::IN);
    tile->draw();
    EXPECT_FALSE(tile->get_graphic()) << "no default image is loaded";
    tile->setStatus(TransitionStatus::EMPTY);
    tile->start(TransitionStatus::IN);
    for (int i = 0; i < 2; ++i) tile->update(1.0 / 60);
    EXPECT_EQ(tile->status, TransitionStatus::EMPTY);
    tile->update(1.0 / 60);
    EXPECT_EQ(tile->status, TransitionStatus::FULL);

    // Never started: after its delay it shows "empty" with no status.
    auto idle = kite::make<KtTransitionSprite>(0.0, 0.0, 0.0);
    EXPECT_TRUE(idle->_starting);
    idle->update(1.0 / 60);
    EXPECT_EQ(idle->status, KtTransitionSprite::NO_STATUS);
    EXPECT_EQ(idle->animation->get_frameIndex(), 0);
}

// The other two built-in sheets have the same layout.
TEST_F(TransitionTilesTest, TheSquareAndCircleSheetsAreSeventeenFramesToo) {
    for (const auto& image :
         {kite::GraphicTransTileSquare::bitmapDataClass(), kite::GraphicTransTileCircle::bitmapDataClass(),
          kite::GraphicTransTileDiamond::bitmapDataClass()}) {
        auto bitmap = image.make();
        ASSERT_TRUE(bitmap) << image.fullName;
        EXPECT_EQ(bitmap->width(), 544);
        EXPECT_EQ(bitmap->height(), 32);
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y) {
                ASSERT_EQ(bitmap->getPixel32(x, y) >> 24, 0u) << image.fullName;
                ASSERT_EQ(bitmap->getPixel32(16 * 32 + x, y), 0xFFFFFFFFu) << image.fullName;
            }
        // Each frame covers at least as much as the one before.
        for (int frame = 1; frame < 17; ++frame) {
            int covered = 0, before = 0;
            for (int x = 0; x < 32; ++x)
                for (int y = 0; y < 32; ++y) {
                    covered += bitmap->getPixel32(frame * 32 + x, y) >> 24;
                    before += bitmap->getPixel32((frame - 1) * 32 + x, y) >> 24;
                }
            EXPECT_GT(covered, before) << image.fullName << " frame " << frame;
        }
    }
}
