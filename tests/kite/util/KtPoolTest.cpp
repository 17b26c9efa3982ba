/*
 * Puts an object pool through its paces: it builds items through a factory, takes them back on a
 * stack and reuses the newest first. Putting an item back calls its destroy method, yet the object
 * itself stays valid for the next get. Objects the pool did not make are never stacked.
 */
#include "kite/util/KtPool.h"

#include <gtest/gtest.h>

#include <memory>

using kite::KtPool;

namespace {

struct Item : kite::IKtDestroyable {
    explicit Item(int id_) : id(id_) {}
    int id;
    int destroyed = 0;
    void destroy() override { ++destroyed; }
};

// The factory numbers items from 1 and captures this, so a Fixture must not be copied or moved
// while its pool is used.
struct Fixture {
    int made = 0;
    KtPool<Item> pool{[this] { return std::make_unique<Item>(++made); }};
};

} // namespace

TEST(KtPool, EmptyPoolCallsFactoryEveryTime) {
    Fixture f;
    Item* a = f.pool.get();
    Item* b = f.pool.get();
    EXPECT_NE(a, b);
    EXPECT_EQ(f.made, 2);
    EXPECT_EQ(f.pool.count(), 0u);
    EXPECT_EQ(f.pool.inUse(), 2u);
}

TEST(KtPool, LastInFirstOut) {
    Fixture f;
    Item* a = f.pool.get();
    Item* b = f.pool.get();
    f.pool.putUnsafe(a);
    f.pool.putUnsafe(b);
    EXPECT_EQ(a->destroyed, 1);
    EXPECT_EQ(b->destroyed, 1);
    EXPECT_EQ(f.pool.count(), 2u);
    EXPECT_EQ(f.pool.get(), b);
    EXPECT_EQ(f.pool.get(), a);
    EXPECT_EQ(f.made, 2);
    f.pool.get();
    // Both stacked items are out again, so the third get has to call the factory.
    EXPECT_EQ(f.made, 3);
    EXPECT_EQ(f.pool.inUse(), 3u);
}

TEST(KtPool, PutUnsafeOfNullChangesNothing) {
    Fixture f;
    f.pool.putUnsafe(nullptr);
    EXPECT_EQ(f.pool.count(), 0u);
}

TEST(KtPool, ForeignObjectIsDestroyedButNeverHandedOut) {
    Fixture f;
    Item local(99);
    f.pool.putUnsafe(&local);
    // destroy runs on the local item, but stacking it would leave the pool with a pointer into
    // this function's frame.
    EXPECT_EQ(local.destroyed, 1);
    EXPECT_EQ(f.pool.count(), 0u);
    EXPECT_NE(f.pool.get(), &local);
}

namespace {

// A type that carries the pool's mark, as points and rectangles do.
struct MarkedItem : kite::IKtDestroyable, kite::KtPoolMark {
    void destroy() override {}
};

} // namespace

TEST(KtPool, MarkedObjectsAreStackedOnlyByThePoolThatMadeThem) {
    KtPool<MarkedItem> pool{[] { return std::make_unique<MarkedItem>(); }};
    KtPool<MarkedItem> other{[] { return std::make_unique<MarkedItem>(); }};
    MarkedItem local;
    MarkedItem* mine = pool.get();
    MarkedItem* theirs = other.get();
    EXPECT_TRUE(pool.owns(mine));
    EXPECT_FALSE(pool.owns(theirs));
    EXPECT_FALSE(pool.owns(&local));
    EXPECT_FALSE(pool.owns(nullptr));
    pool.putUnsafe(&local);
    pool.putUnsafe(theirs);
    EXPECT_EQ(pool.count(), 0u);
    pool.putUnsafe(mine);
    EXPECT_EQ(pool.count(), 1u);
    EXPECT_EQ(pool.get(), mine);
    // A copy is a caller's object, whoever made the original.
    MarkedItem copy(*mine);
    EXPECT_FALSE(pool.owns(&copy));
}
