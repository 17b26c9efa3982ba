/*
 * Pins down what a tile block and the bare tilemap base offer before any subclass adds to them.
 * The block tests cover its defaults, its private bitmap and the teardown of an attached sprite.
 * The tilemap tests show that the unimplemented lookups throw and which side effects on the passed
 * point have happened by then.
 */
#include "../SpriteTestSupport.h"

#include "kite/KtError.h"
#include "kite/tile/KtBaseTilemap.h"
#include "kite/tile/KtTileblock.h"

#include <gtest/gtest.h>

using namespace kite;

class KtTileblockTest : public sprite_test::SpriteTest {};

TEST_F(KtTileblockTest, BlockIsATransparentUniqueImmovableBox) {
    auto a = make<KtTileblock>(0, 0, 32, 16);
    auto b = make<KtTileblock>(5, 6, 32, 16);
    EXPECT_EQ(a->get_width(), 32);
    EXPECT_EQ(a->get_height(), 16);
    EXPECT_EQ(b->get_x(), 5);
    EXPECT_EQ(b->get_y(), 6);
    ASSERT_TRUE(a->get_pixels());
    for (auto [x, y] : {std::pair{0, 0}, {31, 15}, {16, 8}}) EXPECT_EQ(a->get_pixels()->getPixel32(x, y), 0u);
    EXPECT_FALSE(a->get_active());
    EXPECT_TRUE(a->get_immovable());
    EXPECT_FALSE(a->get_moves());
    // Two blocks of equal size still get a graphic each, so drawing on one cannot show up on the
    // other.
    EXPECT_NE(a->get_graphic(), b->get_graphic());
    EXPECT_NE(a->get_pixels(), b->get_pixels());
}

TEST_F(KtTileblockTest, DestroyTakesTheAttachedSpriteAlong) {
    auto block = make<KtTileblock>(0, 0, 8, 8);
    auto rider = make<KtSprite>();
    rider->makeGraphic(4, 4);
    // Held here so that its use count can still be read once the rider has let go of it.
    auto graphic = rider->get_graphic();
    block->tileSprite = rider;
    block->destroy();
    EXPECT_FALSE(block->tileSprite);
    EXPECT_EQ(rider->origin, nullptr);  // destroyed
    EXPECT_EQ(graphic->get_useCount(), 0);
}

TEST_F(KtTileblockTest, BareTilemapIsAnImmovableMapWhoseLookupsThrow) {
    auto map = make<KtBaseTilemap>();
    EXPECT_EQ(map->kiteType, KtBasic::TYPE_TILEMAP);
    EXPECT_TRUE(map->get_immovable());
    EXPECT_FALSE(map->get_moves());
    KtPoint p(3, 4);
    try {
        map->overlapsPoint(&p);
        FAIL() << "no throw";
    } catch (const KtError& e) {
        EXPECT_STREQ(e.what(), "getTileIndexByCoords must be implemented");
    }
    // The lookup shifts the caller's own point by the scroll before it throws: 3 - 10 = -7 and 4 -
    // 20 = -16.
    KtG::camera->scroll->set(10, 20);
    EXPECT_THROW(map->overlapsPoint(&p, true), KtError);
    EXPECT_EQ(p.get_x(), -7);
    EXPECT_EQ(p.get_y(), -16);
    try {
        map->overlapsWithCallback(*map, [](KtObject&, KtObject&) { return true; });
        FAIL() << "no throw";
    } catch (const KtError& e) {
        EXPECT_STREQ(e.what(), "overlapsWithCallback must be implemented");
    }
}

TEST_F(KtTileblockTest, WeakPointGoesBackToThePoolEvenWhenTheLookupThrows) {
    auto map = make<KtBaseTilemap>();
    // Counted before the weak point is drawn, so an equal count afterwards means it was returned.
    const size_t before = KtPoint::pool().inUse();
    KtPoint* weak = KtPoint::weak(1, 2);
    EXPECT_THROW(map->overlapsPoint(weak, true), KtError);
    EXPECT_EQ(KtPoint::pool().inUse(), before);
}
