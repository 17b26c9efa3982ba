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
    EXPECT_EQ(local.destroyed, 1);
    EXPECT_EQ(f.pool.count(), 0u);
    EXPECT_NE(f.pool.get(), &local);
}
